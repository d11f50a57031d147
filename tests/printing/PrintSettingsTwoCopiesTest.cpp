// The list print dialogs while another copy of the program stores print settings of the same
// project: a print writes only what the person changed in the dialog, onto what the store
// holds then.
#include "tests/printing/StockListPrintFixture.h"

#include "mainwindow/MainFrm.h"
#include "model/AnkenRecords.h"
#include "printing/InventoryListPrintFrm.h"
#include "printing/ItemDisplayPrintFrm.h"
#include "printing/StockListPrintFrm.h"
#include "tests/support/AnotherCopySettings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using registry::RegValue;

namespace {

class PrintSettingsTwoCopies : public testing_support::StockListPrintFixture {
public:
    // Opens a dialog from the main window's menu and runs the script on it.
    template <class Form>
    void Open(QAction* menu, std::function<void(Form&)> script)
    {
        modal_.On<Form>(std::move(script));
        menu->trigger();
    }

protected:
    // What the file holds of a value of the project's section (or of one of its subkeys).
    std::optional<QString> Stored(const QString& name, const QString& subkey = {}) const
    {
        const QString key = testing_support::ProjectSettingsKey(Symbol()) + (subkey.isEmpty() ? u""_s : u'\\' + subkey);
        const std::optional<RegValue> value = registry::RegistryStore(registry::CurrentStore().FilePath()).ReadValue(key, name);
        if (!value)
            return std::nullopt;
        return value->kind == registry::ValueKind::DWord ? QString::number(value->dword) : value->text;
    }
    void InAnotherCopy(const QString& name, const QString& text, const QString& subkey = {}) const
    {
        registry::RegistryStore other(registry::CurrentStore().FilePath());
        other.WriteValue(testing_support::ProjectSettingsKey(Symbol()) + (subkey.isEmpty() ? u""_s : u'\\' + subkey),
                         name, RegValue::String(text));
    }
};

// One value the person changes, one only the other copy changes, one both change.
struct Named {
    QString name;
    QString subkey; // empty: the project's section
};
struct DialogCase {
    const char* dialog;
    Named mine, theirs, both;
    QString mineValue;   // as the dialog stores the person's change
    QString theirsShown; // what the dialog stores of the value it did not change, alone
    QString bothValue;   // the person's, as stored
    // Opens the dialog, lets the other copy store while it is open (after it read the store),
    // makes the person's two changes and prints.
    std::function<void(PrintSettingsTwoCopies&, const std::function<void()>&)> print;
};

} // namespace

TEST_F(PrintSettingsTwoCopies, APrintWritesOnlyWhatThePersonChangedOntoWhatAnotherCopyStored)
{
    AddStock(u"0123457"_s); // a code every barcode type shows
    ShowMainWindow();
    const DialogCase cases[] = {
        {"在庫一覧印刷", {u"STOCKLIST_PAPERSIZE"_s, {}}, {u"商品名"_s, u"SPRINTITEMS"_s}, {u"STOCKLIST_ROW_HEIGHT"_s, {}},
         u"2"_s, u"1,"_s, u"30"_s,
         [](PrintSettingsTwoCopies& t, const std::function<void()>& other) {
             t.Open<TStockListPrintForm>(MainForm->StockListPrintMenu, [&](TStockListPrintForm& f) {
                 other();
                 f.PaperSizeRGroup->Buttons(2)->click();
                 f.RowHeightEdit->SetText(u"30"_s);
                 f.StockListPrintBtn->click();
             });
         }},
        {"棚卸表", {u"INVENTORYLIST_PAPERSIZE"_s, {}}, {u"INVENTORYLIST_FONTSIZE"_s, {}},
         {u"INVENTORYLIST_ROW_HEIGHT"_s, {}}, u"2"_s, u"9"_s, u"30"_s,
         [](PrintSettingsTwoCopies& t, const std::function<void()>& other) {
             t.Open<TInventoryListPrintForm>(MainForm->InventoryListPrintMenu, [&](TInventoryListPrintForm& f) {
                 other();
                 f.PaperSizeRGroup->Buttons(2)->click();
                 f.RowHeightEdit->SetText(u"30"_s);
                 f.StockListPrintBtn->click();
             });
         }},
        {"現品票", {u"ITEMDISPLAY_LABEL_TITLE"_s, {}}, {u"ITEMDISPLAY_LABEL_ROW2_TITLE"_s, {}},
         {u"ITEMDISPLAY_COLNUM"_s, {}}, u"荷札"_s, u"商品名"_s, u"3"_s,
         [](PrintSettingsTwoCopies& t, const std::function<void()>& other) {
             t.Open<TItemDisplayPrintForm>(MainForm->ItemDisplayMenu, [&](TItemDisplayPrintForm& f) {
                 other();
                 f.Title1Edit->SetText(u"荷札"_s);
                 f.ColNumEdit->SetText(u"3"_s);
                 f.StockListPrintBtn->click();
             });
         }},
    };
    for (const DialogCase& c : cases) {
        for (const bool another : {true, false}) {
            SCOPED_TRACE(std::string(c.dialog) + (another ? " beside another copy" : " alone"));
            // Each round starts from a project whose settings were never stored: registered anew.
            static_cast<void>(registry::CurrentStore().DeleteKey(testing_support::ProjectSettingsKey(Symbol())));
            ClsAnkenData registered;
            registered.symbol = Symbol();
            registered.DIR = ProjectFolder();
            ASSERT_TRUE(Tavrel::RefAnken(&registered));
            const int previews = previews_;
            c.print(*this, [&] {
                if (!another)
                    return;
                InAnotherCopy(c.theirs.name, u"他方の値"_s, c.theirs.subkey);
                InAnotherCopy(c.both.name, u"7"_s, c.both.subkey);
            });
            EXPECT_EQ(previews_, previews + 1) << "printed";
            EXPECT_EQ(Stored(c.mine.name, c.mine.subkey), c.mineValue) << "the person's change";
            // Both changed it: this copy's save comes later and wins.
            EXPECT_EQ(Stored(c.both.name, c.both.subkey), c.bothValue);
            const std::optional<QString> theirs = Stored(c.theirs.name, c.theirs.subkey);
            if (another)
                EXPECT_EQ(theirs, u"他方の値"_s) << "a value the dialog did not change keeps the other copy's";
            else
                EXPECT_TRUE(theirs && theirs->startsWith(c.theirsShown)) << "alone, the dialog stores it as before";
        }
    }
}

// The stock list's column lines: a line the dialog read for a column the list no longer has
// goes with its print, a line another copy stored meanwhile stays, and the columns the person
// left alone keep what the other copy stored of them.
TEST_F(PrintSettingsTwoCopies, TheColumnListLosesOnlyTheLinesThisDialogReadForColumnsItNoLongerHas)
{
    AddStock(u"A1"_s);
    ShowMainWindow();
    InAnotherCopy(u"廃止した列"_s, u"1,10"_s, u"SPRINTITEMS"_s);
    InAnotherCopy(u"品番"_s, u"1,50"_s, u"SPRINTITEMS"_s);
    Open<TStockListPrintForm>(MainForm->StockListPrintMenu, [&](TStockListPrintForm& f) {
        InAnotherCopy(u"別の版の列"_s, u"1,20"_s, u"SPRINTITEMS"_s);
        InAnotherCopy(u"品番"_s, u"0,60"_s, u"SPRINTITEMS"_s);
        f.StockListPrintBtn->click();
    });
    EXPECT_EQ(Stored(u"廃止した列"_s, u"SPRINTITEMS"_s), std::nullopt);
    EXPECT_EQ(Stored(u"別の版の列"_s, u"SPRINTITEMS"_s), u"1,20"_s);
    EXPECT_EQ(Stored(u"品番"_s, u"SPRINTITEMS"_s), u"0,60"_s);
}
