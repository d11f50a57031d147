// The sort setting, opened by the main window's sort button and answered through its real
// lists and buttons.
#include "mainwindow/ChangeRowSetFrm.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/mainwindow/MainWindowProject.h"

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// Outside the column numbers, which start at 0; it is the value that the "(なし)" item carries as
// its data.
constexpr int kNone = -1;

class ChangeRowSetFrm : public MainWindowProject {
protected:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        ShowMainWindow();
    }
    // Picks the column entry (kNone for "(なし)") in key j's list.
    static void Choose(TChangeRowSetForm& form, int key, int entry)
    {
        // The item is found by the column number stored with it, not by its text or position,
        // because two columns may share a display name.
        TComboBox* box = form.CBox[key];
        for (int item = 0; item < box->ItemCount(); ++item)
            if (box->itemData(item).toInt() == entry) {
                box->SetItemIndex(item);
                return;
            }
        // Records the failure without ending the test; the list keeps its former choice.
        ADD_FAILURE() << "entry " << entry << " is not offered";
    }
    // Sort keys are stored under the field name, not the display name, so the expected values are
    // built from it.
    static QString Field(int entry) { return DSets[static_cast<std::size_t>(entry)].GetFieldName(); }

    ScriptedBoxes boxes_;
    ScriptedModal modal_;
};

// A gap after the first key is closed: A, none, B is stored as A, B. A leading none stays, so
// none, A keeps A as the second key. Equal columns are refused when the second list is set; with
// it at none the check is not run, and A, none, A is stored as A, A.
TEST_F(ChangeRowSetFrm, KeysAreCheckedOnlyAmongChosenColumnsAndAGapIsClosed)
{
    const int A = dfGoodsTurn;
    const int B = dfTradeName;
    struct Case {
        const char* name;
        int chosen[3];
        bool refused;
        int stored[3];
    };
    const Case cases[] = {
        {"A, none, B", {A, kNone, B}, false, {A, B, kNone}},
        {"none, A", {kNone, A, kNone}, false, {kNone, A, kNone}},
        {"A, A", {A, A, kNone}, true, {}},
        {"A, B, A", {A, B, A}, true, {}},
        {"second none: no check", {A, kNone, A}, false, {A, A, kNone}},
        {"first and third none around A", {kNone, A, kNone}, false, {kNone, A, kNone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from empty keys, so that a value found afterwards was written by this
        // case.
        SortStockList = SortStru{};
        if (c.refused)
            boxes_.Answer(vcl::IDOK);
        modal_.On<TChangeRowSetForm>([&](TChangeRowSetForm& form) {
            for (int j = 0; j < 3; ++j)
                Choose(form, j, c.chosen[j]);
            // Just the first key is set to descending, which shows that each key keeps its own
            // direction.
            form.RBtnDesc[0]->click();
            form.SettingBtn->click();
            // A refusal leaves the form open, so it has to be closed by Cancel.
            if (c.refused)
                form.CancelBtn->click();
        });
        MainForm->SortStockBtn->click();
        if (c.refused) {
            EXPECT_EQ(boxes_.Last().text, u"同一の項目は指定できません"_s);
            // A direction of 0 marks an unused key, so all three at 0 show that the refused choice
            // was not stored.
            for (const SortKeyStru& key : SortStockList.Keys)
                EXPECT_EQ(key.Vect, 0);
            continue;
        }
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(j);
            const bool set = c.stored[j] != kNone;
            EXPECT_EQ(SortStockList.Keys[j].FldName, set ? Field(c.stored[j]) : QString());
            // Descending is -1 and ascending 1. In none, A the first key was clicked to descending
            // but has no column, so it is stored as 0, and A in second place gets 1.
            EXPECT_EQ(SortStockList.Keys[j].Vect, !set ? 0 : (j == 0 ? -1 : 1));
        }
    }
}

// The check for equal keys compares columns, not the texts shown, so two columns both called 経費
// are accepted together and stored under their own fields.
TEST_F(ChangeRowSetFrm, ColumnsSharingADisplayNameAreTwoKeysAndAnUnnamedOneShowsItsField)
{
    DSets[dfExpense1].SetDispName(u"経費");
    DSets[dfExpense2].SetDispName(u"経費");
    DSets[dfRemarks].SetDispName(u"");
    QStringList offered;
    modal_.On<TChangeRowSetForm>([&](TChangeRowSetForm& form) {
        for (int item = 0; item < form.CBox[0]->ItemCount(); ++item)
            offered << form.CBox[0]->Item(item);
        Choose(form, 0, dfExpense1);
        Choose(form, 1, dfExpense2);
        form.SettingBtn->click();
    });
    MainForm->SortStockBtn->click();
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(offered.first(), u"(なし)"_s);
    EXPECT_TRUE(offered.contains(Field(dfRemarks)));
    EXPECT_EQ(SortStockList.Keys[0].FldName, Field(dfExpense1));
    EXPECT_EQ(SortStockList.Keys[1].FldName, Field(dfExpense2));
}

TEST_F(ChangeRowSetFrm, TheStockMinusOrderPointSortIsShownAndCancelChangesNothing)
{
    SortStockList = SortStru{};
    SortStockList.Keys[0] = {-1, Field(dfTradeName)};
    // -1 belongs to the button RBtn_LV2 and 1 to RBtn_LV1, as the two showings below check.
    RateInf.LV_SORT_VECT = -1;
    modal_.On<TChangeRowSetForm>([&](TChangeRowSetForm& form) {
        EXPECT_TRUE(form.RBtn_LV2->Checked());
        EXPECT_TRUE(form.RBtnDesc[0]->Checked());
        EXPECT_EQ(form.CBox[0]->Text(), DSets[dfTradeName].GetDispName());
        EXPECT_EQ(form.CBox[1]->Text(), u"(なし)"_s);
        // Both a direction and a column are changed before Cancel, so the unchanged globals show
        // that nothing is written until the setting button is pressed.
        form.RBtn_LV1->click();
        Choose(form, 0, dfGoodsTurn);
        form.CancelBtn->click();
    });
    MainForm->SortStockBtn->click();
    EXPECT_EQ(RateInf.LV_SORT_VECT, -1);
    EXPECT_EQ(SortStockList.Keys[0].FldName, Field(dfTradeName));

    // The second showing changes the direction alone. That the first key is still the trade name
    // shows that the form is filled from the stored setting again, without the column chosen
    // before the cancel.
    modal_.On<TChangeRowSetForm>([&](TChangeRowSetForm& form) {
        form.RBtn_LV1->click();
        form.SettingBtn->click();
    });
    MainForm->SortStockBtn->click();
    EXPECT_EQ(RateInf.LV_SORT_VECT, 1);
    EXPECT_EQ(SortStockList.Keys[0].FldName, Field(dfTradeName));
}

} // namespace
