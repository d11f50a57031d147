// Another copy of the program stores options and the project record of the project this
// copy shows in its main window: each command of this copy that stores the options (and the
// close, which stores the record too) writes only what this copy changed, onto what the other
// copy stored; of one value both changed, the later store wins.
#include "foundation/TextConversions.h"
#include "mainwindow/ChangeRowSetFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/OptionFrm.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "printing/CompanyInfoFrm.h"
#include "tests/support/AnotherCopySettings.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>

#include <functional>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

class ProjectOptionsTwoCopies;

// One command of this copy that stores the options, the value it changes and what is then
// stored for it.
struct OptionsRoad {
    const char* id;
    const char* name;
    std::function<void(ProjectOptionsTwoCopies&)> press;
    QString mine;
    QString mineStored;
    bool closes = false;
};

void PrintTo(const OptionsRoad& road, std::ostream* out) { *out << road.name; }

class ProjectOptionsTwoCopies : public MainWindowProject, public ::testing::WithParamInterface<OptionsRoad> {
public:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        AddStock(u"A"_s, u"予定価格"_s, u"30"_s);
        AddStock(u"B"_s, u"予定価格"_s, u"20"_s);
        ShowColumns({dfGoodsTurn, dfTradeName, dfPlannedPrice});
        ShowMainWindow();
    }

    using MainWindowProject::ClickCell;
    using MainWindowProject::ColOf;
    using MainWindowProject::RowOf;
    using MainWindowProject::SelectRows;

    ScriptedBoxes boxes_;
    ScriptedModal modal_;
};

// What the other copy stores while this copy's window is open: a new tax rate (10 to 8), a
// company name, the project's name, its last backup time and the goods number selected there.
const std::map<QString, QString>& OtherCopysValues()
{
    static const std::map<QString, QString> values{
        {u"RATE01"_s, u"8"_s},
        {u"COMPANY_COMPANYNAME"_s, u"乙商会"_s},
        {u"NAME"_s, u"乙の本店"_s},
        {u"LAST_BKTIME"_s, Tavrel::ChangeDoubleToString(46100.5)},
        {u"SELECT_GOODSTURN"_s, u"OTHER"_s},
    };
    return values;
}

QString StoredText(const QString& name)
{
    const std::optional<registry::RegValue> value = testing_support::StoredSetting(u"MWT"_s, name);
    if (!value)
        return u"<none>"_s;
    return value->kind == registry::ValueKind::DWord ? QString::number(static_cast<qint32>(value->dword)) : value->text;
}

TEST_P(ProjectOptionsTwoCopies, WhatTheOtherCopyStoredStaysAndThisCopysChangeIsStored)
{
    const OptionsRoad& road = GetParam();
    ASSERT_EQ(RateInf.RATE01, u"10"_s);
    for (const auto& [name, text] : OtherCopysValues())
        testing_support::InAnotherCopysSettings(Symbol(), name, text);

    road.press(*this);

    EXPECT_EQ(StoredText(road.mine), road.mineStored) << "this copy's own change";
    for (const auto& [name, text] : OtherCopysValues()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(StoredText(name), name == road.mine ? road.mineStored : text);
    }
    // From then on this copy works with what the other copy stored.
    EXPECT_EQ(RateInf.RATE01, road.mine == u"RATE01"_s ? road.mineStored : u"8"_s);
    EXPECT_EQ(RateInf.COMPANY_COMPANYNAME, road.mine == u"COMPANY_COMPANYNAME"_s ? road.mineStored : u"乙商会"_s);
    if (road.closes) {
        EXPECT_FALSE(MainForm->isVisible());
        ASSERT_TRUE(SelectAnken);
        EXPECT_EQ(SelectAnken->NAME, u"乙の本店"_s);
        EXPECT_EQ(SelectAnken->LAST_BKTIME, 46100.5);
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

void ChooseFirstSortKey(TChangeRowSetForm& form, int entry)
{
    TComboBox* box = form.CBox[0];
    for (int item = 0; item < box->ItemCount(); ++item)
        if (box->itemData(item).toInt() == entry) {
            box->SetItemIndex(item);
            return;
        }
    ADD_FAILURE() << "entry " << entry << " is not offered";
}

void RunOptionDialog(ProjectOptionsTwoCopies& test, const std::function<void(TOptionForm&)>& fill)
{
    test.modal_.On<TOptionForm>([&](TOptionForm& form) {
        fill(form);
        form.OkBtn->click();
    });
    MainForm->OptionMenu->trigger();
}

const OptionsRoad kOptionsRoads[] = {
    {"SortButton", "the sort button",
     [](ProjectOptionsTwoCopies& test) {
         test.modal_.On<TChangeRowSetForm>([](TChangeRowSetForm& form) {
             ChooseFirstSortKey(form, dfTradeName);
             form.SettingBtn->click();
         });
         MainForm->SortStockBtn->click();
     },
     u"SORTFLD_00"_s, u"商品名"_s},
    {"HeaderClick", "a click on a column header",
     [](ProjectOptionsTwoCopies&) { ProjectOptionsTwoCopies::ClickCell(ProjectOptionsTwoCopies::ColOf(dfPlannedPrice), 0); },
     u"GRID_SORTFLD"_s, u"予定価格"_s},
    {"CompanyForm", "the company form, both copies changing the company name: the later store wins",
     [](ProjectOptionsTwoCopies& test) {
         test.modal_.On<TCompanyInfoForm>([](TCompanyInfoForm& form) {
             EXPECT_EQ(form.CompanyNameEdit->Text(), QString()) << "the window shows what this copy read";
             form.CompanyNameEdit->SetText(u"甲商会"_s);
             form.ResistBtn->click();
         });
         MainForm->CompanyInfoMenu->trigger();
     },
     u"COMPANY_COMPANYNAME"_s, u"甲商会"_s},
    {"OptionDialog", "the option dialog",
     [](ProjectOptionsTwoCopies& test) { RunOptionDialog(test, [](TOptionForm& form) { form.FeeEdit->SetText(u"5"_s); }); },
     u"RATE02"_s, u"5"_s},
    {"OptionDialogSameOption", "the option dialog, both copies changing the tax rate: the later store wins",
     [](ProjectOptionsTwoCopies& test) {
         RunOptionDialog(test, [](TOptionForm& form) {
             EXPECT_EQ(form.StockingTaxRatioEdit->Text(), u"10"_s);
             form.StockingTaxRatioEdit->SetText(u"9"_s);
         });
     },
     u"RATE01"_s, u"9"_s},
    {"Close", "closing the main window, both copies changing the goods number selected: the later store wins",
     [](ProjectOptionsTwoCopies&) {
         const int row = ProjectOptionsTwoCopies::RowOf(u"B"_s);
         ProjectOptionsTwoCopies::SelectRows(row, row);
         MainForm->EndBtn->click();
     },
     u"SELECT_GOODSTURN"_s, u"B"_s, true},
};

INSTANTIATE_TEST_SUITE_P(Roads, ProjectOptionsTwoCopies, ::testing::ValuesIn(kOptionsRoads),
                         [](const ::testing::TestParamInfo<OptionsRoad>& info) { return std::string(info.param.id); });

} // namespace
