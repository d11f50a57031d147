// The five small master dialogs, each opened from its real main-window menu item and
// pressed through its real buttons; the master's table, vector and the other forms'
// candidate lists checked afterwards.
#include "controls/XnsSrchItemEdit.h"
#include "foundation/setFolderNameFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/SearchFrm.h"
#include "masters/SmallMasterFrm.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/masters/SmallMasters.h"
#include "movements/DeliveryFrm.h"
#include "platform/vcl/StringList.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

using testing_support::InAnotherCopy;
using testing_support::MainWindowProject;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// Copies the items in the order the box shows them, so the comparison with a master covers the
// order as well as the names.
QStringList ComboItems(const TComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->ItemCount(); ++i)
        items << box->Item(i);
    return items;
}

// What differs between the five dialogs, so that one test body can run for all of them. The menu
// is a pointer to member and the functions look up the forms when called, so the table can be
// built before any form exists.
struct Dialog {
    const char* name;
    QAction* TMainForm::*menu;
    QString table;
    QString column;
    // Reads the master's table into its global vector.
    bool (*load)();
    // The names held in the global vector, without touching the table.
    QStringList (*vector)();
    QStringList (*candidates)(); // a list of another form that follows the master
};

// The field to read is a template argument, because each master's entry type names its column
// differently. NamesOf<typUnitNameMaster, &typUnitNameMaster::単位> gives the units in the order of
// the vector.
template <class Entry, UnicodeString Entry::*Name>
QStringList NamesOf(const std::vector<Entry>& master)
{
    QStringList names;
    for (const Entry& entry : master)
        names << entry.*Name;
    return names;
}

// The positions matter: a test below takes the storage places as entry 0 and the units as entry 3.
const Dialog kDialogs[] = {
    {"storage places", &TMainForm::StockPlaceMasterMenu, u"保管場所マスタ"_s, u"保管場所"_s,
     [] { return Tavrel::GetStockPlaceMasterData(); },
     [] { return NamesOf<typStockPlaceMaster, &typStockPlaceMaster::保管場所>(StockPlaceMaster); },
     [] { return ComboItems(SearchForm->StockPlaceEdit); }},
    {"persons", &TMainForm::ChargePersonMasterMenu, u"担当者マスタ"_s, u"担当者"_s,
     [] { return Tavrel::GetChargePersonMasterData(); },
     [] { return NamesOf<typChargePersonMaster, &typChargePersonMaster::担当者>(ChargePersonMaster); },
     [] { return ComboItems(SearchForm->ChargePersonEdit); }},
    {"destinations", &TMainForm::DelivChargePersonMasterMenu, u"出庫先マスタ"_s, u"出庫先"_s,
     [] { return Tavrel::GetShipmentNameMasterData(); },
     [] { return NamesOf<typShipmentNameMaster, &typShipmentNameMaster::出庫先>(ShipmentNameMaster); },
     [] {
         // This field keeps its candidates in a string list of its own, so ComboItems does not
         // apply.
         const TStringList& items = DeliveryForm->ShipmentNameEdit->Items();
         QStringList names;
         for (int i = 0; i < items.Count(); ++i)
             names << items.Strings(i);
         return names;
     }},
    {"units", &TMainForm::UnitMasterMenu, u"単位マスタ"_s, u"単位"_s, [] { return Tavrel::GetUnitNameMasterData(); },
     [] { return NamesOf<typUnitNameMaster, &typUnitNameMaster::単位>(UnitNameMaster); },
     [] { return ComboItems(SearchForm->UnitEdit); }},
    {"suppliers", &TMainForm::SupplierMasterMenu, u"仕入先マスタ"_s, u"仕入先"_s,
     [] { return Tavrel::GetSupplierMasterData(); },
     [] { return NamesOf<typSupplierMaster, &typSupplierMaster::仕入先>(SupplierMaster); },
     [] { return ComboItems(SearchForm->SupplierEdit); }},
};

// A test usually calls StartWithTwo, queues the answers to the boxes, registers a script with
// OnDialog and then calls Open, which runs the script while the dialog shows. Afterwards it
// compares the table, the global vector and the candidates, which must agree after a successful
// save.
class SmallMasterFrm : public MainWindowProject {
protected:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        ShowMainWindow();
    }

    // Rows "A" (rank 3) and "B" (rank 7), stored in the other order, loaded into the vector.
    void StartWithTwo(const Dialog& d)
    {
        // The ranks 3 and 7 leave gaps on purpose of the checks: a save renumbers from 1, so "3:A"
        // and "7:B" still in the table show that nothing was written. As B is inserted first, A is
        // the last row stored.
        Exec(u"DELETE FROM %1"_s.arg(d.table));
        Exec(u"INSERT INTO %1 (順位, %2) VALUES (7, 'B')"_s.arg(d.table, d.column));
        Exec(u"INSERT INTO %1 (順位, %2) VALUES (3, 'A')"_s.arg(d.table, d.column));
        // The rows were written behind the program's back, so the global vector has to be read
        // again before a dialog uses it.
        ASSERT_TRUE(d.load());
    }
    QStringList Stored(const Dialog& d) const
    {
        QStringList rows;
        // Gives one "rank:name" text for each row, such as "3:A", in the order of the ranks.
        for (const QStringList& row : Rows(u"SELECT 順位, %1 FROM %2 ORDER BY 順位"_s.arg(d.column, d.table)))
            rows << row.join(u':');
        return rows;
    }
    // The same script for whichever of the five dialogs shows.
    void OnDialog(const std::function<void(TSmallMasterForm&)>& script)
    {
        // Registered under all five form types, as the one that will show depends on the menu item
        // chosen later. The script sees the form through the common base TSmallMasterForm.
        modal_.On<TStockPlaceMasterForm>([script](TStockPlaceMasterForm& f) { script(f); });
        modal_.On<TChargePersonMasterForm>([script](TChargePersonMasterForm& f) { script(f); });
        modal_.On<TDelivShipmentNameMasterForm>([script](TDelivShipmentNameMasterForm& f) { script(f); });
        modal_.On<TUnitMasterForm>([script](TUnitMasterForm& f) { script(f); });
        modal_.On<TSupplierMasterForm>([script](TSupplierMasterForm& f) { script(f); });
    }
    // Prepares the answer to the name dialog. Call it before pressing the add or edit button,
    // because the button shows that dialog and waits for it.
    void Type(const QString& answer)
    {
        modal_.On<TsetFolderNameForm>([answer](TsetFolderNameForm& form) {
            form.FolderNameEdit->SetText(answer);
            form.ShipmentChangeBtn->click();
        });
    }
    // The trigger returns when the dialog has closed, so the checks may follow directly after this
    // call.
    static void Open(const Dialog& d) { (MainForm->*d.menu)->trigger(); }
    // The rows stored ("rank:name"), and the names the list and the input candidates offer.
    void ExpectStoredAndOffered(const Dialog& d, const QStringList& stored) const
    {
        QStringList names;
        // Everything after the first colon is taken, so a name that itself contains a colon stays
        // whole.
        for (const QString& row : stored)
            names << row.section(u':', 1);
        EXPECT_EQ(Stored(d), stored);
        EXPECT_EQ(d.vector(), names);
        EXPECT_EQ(d.candidates(), names);
    }

    ScriptedBoxes boxes_;
    ScriptedModal modal_;
};

// The list goes from A, B to A, B, C by the add, to B, A, C by the move down and to B, A2, C by
// the rename. The save then gives the ranks 1 to 3 in that order.
TEST_F(SmallMasterFrm, EditsSavedRenumberTheMasterAndRefreshTheCandidates)
{
    for (const Dialog& d : kDialogs) {
        SCOPED_TRACE(d.name);
        StartWithTwo(d);
        QStringList shown;
        // Starts at a value that is neither a row nor -1 for no selection, so a script that did
        // not run cannot pass the check.
        int selectedAfterDown = -2;
        // The answer must be waiting before the dialog opens, as OkBtn asks its question inside
        // the script.
        boxes_.Answer(vcl::IDYES);
        OnDialog([&](TSmallMasterForm& form) {
            const std::vector<UnicodeString> items = form.Items();
            shown = QStringList(items.begin(), items.end());
            Type(u"C"_s);
            form.AddBtn->click();
            form.ListBox->SetItemIndex(0);
            form.DownBtn->click();
            // The selection moves down with A, so the rename that follows acts on A without
            // selecting it again.
            selectedAfterDown = form.ListBox->ItemIndex();
            Type(u"A2"_s);
            form.EditBtn->click();
            form.ListBox->SetItemIndex(0);
            form.UpBtn->click(); // the top item stays
            form.OkBtn->click();
        });
        Open(d);
        EXPECT_EQ(shown, (QStringList{u"A"_s, u"B"_s}));
        EXPECT_EQ(selectedAfterDown, 1);
        EXPECT_EQ(boxes_.Last().text, d.column + u"マスタを更新します、よろしいですか。"_s);
        EXPECT_EQ(Stored(d), (QStringList{u"1:B"_s, u"2:A2"_s, u"3:C"_s}));
        EXPECT_EQ(d.vector(), (QStringList{u"B"_s, u"A2"_s, u"C"_s}));
        EXPECT_EQ(d.candidates(), (QStringList{u"B"_s, u"A2"_s, u"C"_s}));
    }
}

TEST_F(SmallMasterFrm, EmptiedCancelledAndRefusedLists)
{
    // SaveRefused and SaveAnsweredNo both leave the dialog open and the master as it was, but the
    // first gets past the question and fails in the database.
    enum class End { SaveEmpty, Cancel, SaveRefused, SaveAnsweredNo };
    const struct {
        const char* name;
        End end;
        QStringList stored;
        QStringList vector;
    } cases[] = {
        {"every item deleted and saved", End::SaveEmpty, {}, {}},
        {"changes cancelled", End::Cancel, {u"3:A"_s, u"7:B"_s}, {u"A"_s, u"B"_s}},
        {"rewrite refused by the engine", End::SaveRefused, {u"3:A"_s, u"7:B"_s}, {u"A"_s, u"B"_s}},
        {"save question answered No", End::SaveAnsweredNo, {u"3:A"_s, u"7:B"_s}, {u"A"_s, u"B"_s}},
    };
    for (const Dialog& d : kDialogs) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(d.name) + ": " + c.name);
            StartWithTwo(d);
            // The candidates start from the stored master.
            SearchForm->SetStockPlaceList();
            SearchForm->SetMasterData();
            DeliveryForm->SetMasterData();
            // Taken after the lists are filled again. StartWithTwo renews just the table and the
            // vector, so after the case that saves an empty master the candidates would still be
            // empty here.
            const QStringList candidatesBefore = d.candidates();
            // The save has to delete the two removed rows, and the trigger makes the database
            // abort that.
            if (c.end == End::SaveRefused)
                Exec(u"CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s.arg(d.table));
            bool stayedOpen = false;
            OnDialog([&](TSmallMasterForm& form) {
                form.ListBox->SetItemIndex(0);
                form.DeleteBtn->click();
                // After the first deletion B has moved up to row 0, so the same index selects the
                // remaining row.
                form.ListBox->SetItemIndex(0);
                form.DeleteBtn->click();
                form.DeleteBtn->click(); // nothing selected: nothing happens
                if (c.end == End::Cancel) {
                    form.CancelBtn->click();
                    return;
                }
                // The answers are queued in the order of the boxes: first the save question, then
                // for a refused rewrite the error box.
                boxes_.Answer(c.end == End::SaveAnsweredNo ? vcl::IDNO : vcl::IDYES);
                if (c.end == End::SaveRefused)
                    boxes_.Answer(vcl::IDOK);
                // Cleared so that the result read after the click comes from this click and from
                // nothing earlier.
                form.SetModalResult(mrNone);
                form.OkBtn->click();
                // A dialog that did not accept must still be closed by the script, or Open would
                // not return.
                stayedOpen = form.ModalResult() != mrOk;
                if (stayedOpen)
                    form.CancelBtn->click();
            });
            Open(d);
            if (c.end == End::SaveRefused) {
                // Dropped before the next case, whose StartWithTwo deletes all rows of the same
                // table and would be refused too.
                Exec(u"DROP TRIGGER refuse"_s);
                EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
            }
            EXPECT_EQ(stayedOpen, c.end == End::SaveRefused || c.end == End::SaveAnsweredNo);
            EXPECT_EQ(Stored(d), c.stored);
            EXPECT_EQ(d.vector(), c.vector);
            // An emptied master empties the candidates of the other form; with the other endings
            // they stay what they were.
            EXPECT_EQ(d.candidates(), c.end == End::SaveEmpty ? QStringList() : candidatesBefore);
        }
    }
}

// A name the store cannot hold (it keeps CP932) would be stored with "?" in place of each
// such character: the save is refused before its question, the character named.
TEST_F(SmallMasterFrm, ANameTheStoreCannotHoldIsRefusedBeforeTheQuestion)
{
    for (const Dialog& d : kDialogs) {
        SCOPED_TRACE(d.name);
        StartWithTwo(d);
        bool stayedOpen = false;
        // The euro sign has no place in CP932, while the letters before it do, so the message must
        // name that one character.
        Type(u"Caf\u20AC"_s);
        OnDialog([&](TSmallMasterForm& form) {
            form.AddBtn->click();
            // The one answer queued is for the error box; none is prepared for the save question,
            // which must not come.
            boxes_.Answer(vcl::IDOK);
            form.SetModalResult(mrNone);
            form.OkBtn->click();
            stayedOpen = form.ModalResult() != mrOk;
            form.CancelBtn->click();
        });
        // Counted before the dialog opens, so exactly one more box means the error alone was
        // shown.
        const size_t before = boxes_.Shown().size();
        Open(d);
        ASSERT_EQ(boxes_.Shown().size(), before + 1) << "no question after the refusal";
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
        // Just the end of the text is compared: the character found and the advice to replace it.
        EXPECT_TRUE(boxes_.Last().text.endsWith(u"]の「\u20AC」は保存できない文字です。\n別の文字に置き換えてください。"_s))
            << boxes_.Last().text.toStdString();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(Stored(d), (QStringList{u"3:A"_s, u"7:B"_s}));
    }
}

// A name with characters the store holds as look-alikes ("〜" as "～") is stored as the store
// gives it back, and the master's vector and the other forms' candidates hold it so.
TEST_F(SmallMasterFrm, ANameWithLookAlikesIsHeldAsTheStoreGivesItBack)
{
    for (const Dialog& d : kDialogs) {
        SCOPED_TRACE(d.name);
        StartWithTwo(d);
        boxes_.Answer(vcl::IDYES);
        // Three of the characters change in the store: the wave dash to a full-width tilde, the
        // minus sign to a full-width hyphen-minus and the double vertical line to the parallel
        // sign. The digits stay.
        Type(u"1〜2−‖"_s);
        OnDialog([&](TSmallMasterForm& form) {
            form.AddBtn->click();
            form.OkBtn->click();
        });
        Open(d);
        EXPECT_EQ(boxes_.Last().text, d.column + u"マスタを更新します、よろしいですか。"_s);
        // A and B were not edited, yet their ranks go from 3 and 7 to 1 and 2, because a save
        // numbers the whole list.
        EXPECT_EQ(Stored(d), (QStringList{u"1:A"_s, u"2:B"_s, u"3:1～2－∥"_s}));
        // If the typed name were kept in memory instead of the stored one, the vector would differ
        // from the table until the next load.
        EXPECT_EQ(d.vector(), (QStringList{u"A"_s, u"B"_s, u"1～2－∥"_s}));
        EXPECT_EQ(d.candidates(), (QStringList{u"A"_s, u"B"_s, u"1～2－∥"_s}));
    }
}

// Two separate checks that each need one dialog alone: a unit name of 20 characters must come back
// uncut, and the check box of the storage places must reach the saved options.
TEST_F(SmallMasterFrm, ALongUnitIsStoredWholeAndTheStoragePlaceOptionAtOnce)
{
    const Dialog& unit = kDialogs[3];
    StartWithTwo(unit);
    const QString longName = u"あいうえおかきくけこさしすせそたちつてと"_s; // 20 characters
    boxes_.Answer(vcl::IDYES);
    OnDialog([&](TSmallMasterForm& form) {
        Type(longName);
        form.AddBtn->click();
        form.OkBtn->click();
    });
    Open(unit);
    EXPECT_EQ(Stored(unit), (QStringList{u"1:A"_s, u"2:B"_s, u"3:"_s + longName}));
    EXPECT_EQ(unit.vector().last(), longName);

    const Dialog& place = kDialogs[0];
    StartWithTwo(place);
    // Set to false first, so that the one click turns the option on whatever the template holds.
    RateInf.ISSTOCKPLACESETTING = false;
    boxes_.Answer(vcl::IDYES);
    OnDialog([&](TSmallMasterForm& form) {
        // The check box is a pointer of the common base and may be absent in a dialog, so it is
        // tested before use.
        ASSERT_NE(form.SettingChkBox, nullptr);
        form.SettingChkBox->click();
        form.OkBtn->click();
    });
    Open(place);
    EXPECT_TRUE(RateInf.ISSTOCKPLACESETTING);
    // The value in memory is spoiled and the options are read again, so the true that follows can
    // come from nothing but the stored options.
    RateInf.ISSTOCKPLACESETTING = false;
    Tavrel::GetTVCondtion();
    EXPECT_TRUE(RateInf.ISSTOCKPLACESETTING) << "saved with the options at once";
}

// Another copy of the program changes the master, on its own connection, after this copy
// opened the project (before the dialog shows) or while the dialog shows; this copy then
// changes its list and saves. What the other stored and this copy did not change stays; a row
// the other renamed is no longer the row this copy showed: this copy neither deletes nor
// renames it, and a new name this copy gave that row is stored as a name of its own.
TEST_F(SmallMasterFrm, AnotherCopysChangesStayBesideThisCopysSave)
{
    // The moment decides where X ends up. Added before the dialog shows, X is in the list and C
    // goes behind it: A, B, X, C. Added while it shows, X is unknown to the list and follows C: A,
    // B, C, X.
    enum class When { BeforeShown, WhileShown };
    enum class Act { Add, DeleteTop, RenameTop, RenameBottom, MoveBottomUp, Nothing };
    // A row added by the other copy with a rank between two shown ones need not stay between them:
    // X at 5 between A at 3 and B at 7 ends behind both when this copy moves B up, giving B, A, X.
    // With nothing changed here, X at 1 stays in front.
    const struct {
        const char* name;
        const char* other; // %1 the table, %2 its name column; empty: this copy alone
        When when;
        std::vector<Act> acts; // the names added here are "C"; renamed ones take a "2"
        QStringList stored;
    } cases[] = {
        {"this copy alone adds, renames and moves", "", When::WhileShown,
         {Act::Add, Act::RenameTop, Act::MoveBottomUp}, {u"1:B"_s, u"2:A2"_s, u"3:C"_s}},
        {"this copy alone deletes", "", When::WhileShown, {Act::DeleteTop}, {u"1:B"_s}},
        {"the other added X after the opening; this copy adds", "INSERT INTO %1 (順位, %2) VALUES (8, 'X')",
         When::BeforeShown, {Act::Add}, {u"1:A"_s, u"2:B"_s, u"3:X"_s, u"4:C"_s}},
        {"the other added X while shown; this copy adds", "INSERT INTO %1 (順位, %2) VALUES (8, 'X')", When::WhileShown,
         {Act::Add}, {u"1:A"_s, u"2:B"_s, u"3:C"_s, u"4:X"_s}},
        {"the other added X while shown; this copy deletes", "INSERT INTO %1 (順位, %2) VALUES (8, 'X')",
         When::WhileShown, {Act::DeleteTop}, {u"1:B"_s, u"2:X"_s}},
        {"the other added X while shown; this copy renames", "INSERT INTO %1 (順位, %2) VALUES (8, 'X')",
         When::WhileShown, {Act::RenameTop}, {u"1:A2"_s, u"2:B"_s, u"3:X"_s}},
        {"the other added X between while shown; this copy moves", "INSERT INTO %1 (順位, %2) VALUES (5, 'X')",
         When::WhileShown, {Act::MoveBottomUp}, {u"1:B"_s, u"2:A"_s, u"3:X"_s}},
        {"the other added X while shown; this copy saves unchanged", "INSERT INTO %1 (順位, %2) VALUES (1, 'X')",
         When::WhileShown, {Act::Nothing}, {u"1:X"_s, u"2:A"_s, u"3:B"_s}},
        {"the other renamed A to Y; this copy renames B", "UPDATE %1 SET %2 = 'Y' WHERE %2 = 'A'", When::WhileShown,
         {Act::RenameBottom}, {u"1:Y"_s, u"2:B2"_s}},
        {"both renamed A: the other's row stays and this copy's name is stored anew",
         "UPDATE %1 SET %2 = 'Y' WHERE %2 = 'A'", When::WhileShown, {Act::RenameTop},
         {u"1:A2"_s, u"2:Y"_s, u"3:B"_s}},
        {"the other deleted A; this copy moves B up", "DELETE FROM %1 WHERE %2 = 'A'", When::WhileShown,
         {Act::MoveBottomUp}, {u"1:B"_s}},
        {"the other deleted B; this copy renames it: the later save wins", "DELETE FROM %1 WHERE %2 = 'B'",
         When::WhileShown, {Act::RenameBottom}, {u"1:A"_s, u"2:B2"_s}},
        {"the other renamed A; this copy deletes it: the other's row stays", "UPDATE %1 SET %2 = 'Y' WHERE %2 = 'A'",
         When::WhileShown, {Act::DeleteTop}, {u"1:Y"_s, u"2:B"_s}},
    };
    for (const Dialog& d : kDialogs) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(d.name) + ": " + c.name);
            StartWithTwo(d);
            // Both places are filled in one call, and a %2 that occurs twice, as in the UPDATE, is
            // replaced both times. An empty statement stays empty and means that no other copy
            // takes part.
            const QString other = *c.other ? QString::fromUtf8(c.other).arg(d.table, d.column) : QString();
            // At this point the vector is loaded but the dialog is not yet open, so the change
            // lies between the two.
            if (c.when == When::BeforeShown && !other.isEmpty())
                InAnotherCopy(other);
            boxes_.Answer(vcl::IDYES);
            OnDialog([&](TSmallMasterForm& form) {
                // The script runs with the dialog already filled, so its list still shows the rows
                // from before this change.
                if (c.when == When::WhileShown && !other.isEmpty())
                    InAnotherCopy(other);
                for (const Act act : c.acts) {
                    switch (act) {
                    case Act::Add:
                        Type(u"C"_s);
                        form.AddBtn->click();
                        break;
                    case Act::DeleteTop:
                        form.ListBox->SetItemIndex(0);
                        form.DeleteBtn->click();
                        break;
                    case Act::RenameTop:
                    case Act::RenameBottom: {
                        // B is looked up by its name, as its row depends on what the script did
                        // before.
                        const int index = act == Act::RenameTop ? 0 : form.ListBox->IndexOf(u"B"_s);
                        form.ListBox->SetItemIndex(index);
                        // The answer is built from the selected row, so A becomes A2 and B becomes
                        // B2.
                        Type(form.ListBox->Item(index) + u"2"_s);
                        form.EditBtn->click();
                        break;
                    }
                    case Act::MoveBottomUp:
                        // After an Add the last row is C, so the row to move is found by name and
                        // not taken from the end.
                        form.ListBox->SetItemIndex(form.ListBox->IndexOf(u"B"_s));
                        form.UpBtn->click();
                        break;
                    case Act::Nothing:
                        break;
                    }
                }
                form.OkBtn->click();
            });
            Open(d);
            // The table, the vector and the candidates must all show the merged result, including
            // the rows that came from the other copy.
            ExpectStoredAndOffered(d, c.stored);
        }
    }
}

// The engine gives the number of a deleted last row to the next name added. Another copy
// deletes "A" (stored last) in one save and adds "丁" in another, which takes A's number, while
// this copy still shows "A"; this copy then deletes or renames "A". A row is this copy's only
// while it still holds the name shown in it, compared exactly: "丁", or an "a" another copy
// made of "A", is left alone.
TEST_F(SmallMasterFrm, ARowNumberGivenAgainToAnotherNameIsLeftAlone)
{
    enum class Act { DeleteA, RenameA };
    // Kept as two statements so that they run one after the other as separate changes; the insert
    // can take A's number because A is already gone by then.
    const QStringList givenAgain{u"DELETE FROM %1 WHERE %2 = 'A'"_s, u"INSERT INTO %1 (順位, %2) VALUES (8, '丁')"_s};
    const struct {
        const char* name;
        QStringList other; // %1 the table, %2 its name column; empty: this copy alone
        Act act;
        QStringList stored;
    } cases[] = {
        {"this copy alone deletes A", {}, Act::DeleteA, {u"1:B"_s}},
        {"this copy alone renames A", {}, Act::RenameA, {u"1:A2"_s, u"2:B"_s}},
        {"A's number given to 丁; this copy deletes A", givenAgain, Act::DeleteA, {u"1:B"_s, u"2:丁"_s}},
        {"A's number given to 丁; this copy renames A", givenAgain, Act::RenameA, {u"1:A2"_s, u"2:B"_s, u"3:丁"_s}},
        {"the other made A into a; this copy deletes A", {u"UPDATE %1 SET %2 = 'a' WHERE %2 = 'A'"_s}, Act::DeleteA,
         {u"1:a"_s, u"2:B"_s}},
    };
    for (const Dialog& d : kDialogs) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(d.name) + ": " + c.name);
            StartWithTwo(d);
            // The cases need this: the number of a deleted row is given out again when it was the
            // highest. Were B stored last, 丁 would get a new number and the cases would prove
            // nothing.
            ASSERT_EQ(Rows(u"SELECT %1 FROM %2 ORDER BY rowid DESC"_s.arg(d.column, d.table)).front(), QStringList{u"A"_s})
                << "A is the last row stored";
            boxes_.Answer(vcl::IDYES);
            OnDialog([&](TSmallMasterForm& form) {
                // Runs nothing for the cases without another copy.
                for (const QString& sql : c.other)
                    InAnotherCopy(sql.arg(d.table, d.column));
                // The list was filled before the other copy's change, so it still shows A,
                // although the table may not hold it any more.
                form.ListBox->SetItemIndex(form.ListBox->IndexOf(u"A"_s));
                if (c.act == Act::DeleteA) {
                    form.DeleteBtn->click();
                } else {
                    // The new name is prepared before EditBtn shows the name dialog.
                    Type(u"A2"_s);
                    form.EditBtn->click();
                }
                form.OkBtn->click();
            });
            Open(d);
            // With 丁 at rank 8 behind B at 7, deleting A gives "1:B" and "2:丁"; the vector and the
            // candidates must hold 丁 as well, though the dialog never showed it.
            ExpectStoredAndOffered(d, c.stored);
        }
    }
}

} // namespace
