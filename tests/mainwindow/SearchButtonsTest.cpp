// The search buttons, their menu, the 検索 menu and the quick search, pressed on a project
// open with its main window.
#include "controls/XnsGrid.h"
#include "foundation/setFolderNameFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/SearchFrm.h"
#include "model/Globals.h"
#include "model/SrchCondName.h"
#include "model/SrchCondTable.h"
#include "platform/vcl/TickCount.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/StoredSearchCondition.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// Runs the search buttons, their popup menu and the quick search against a real project holding
// three goods, then checks the list, the pressed button and the stored condition rows. Conditions
// travel through the global Srchs: storing one overwrites it, and a button press loads its own
// again. A popup command works on the button last right-clicked, so RightClick comes before the
// menu action. Dialog scripts are queued in modal_ before the command that opens the dialog,
// because the command returns only once the dialog is done. Message boxes go to boxes_, where a
// test can also check that none appeared.
class SearchButtons : public MainWindowProject {
protected:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        // The numbers are chosen so that prefixes tell conditions apart: "A" finds AA1 and AB2,
        // "AA", "AB" and "B" find one each, and no condition finds all three. Expected lists
        // throughout the tests rest on this.
        for (const QString& goods : {u"AA1"_s, u"AB2"_s, u"BB3"_s})
            AddStock(goods);
    }
    void TearDown() override
    {
        // The dialog and the popup are hidden before the base tears the window down, so neither
        // stays open into the next test. The null checks cover a test that ended before the window
        // was shown.
        if (SearchForm)
            SearchForm->hide();
        if (MainForm && MainForm->SrchBtnPopupMenu)
            MainForm->SrchBtnPopupMenu->hide();
        MainWindowProject::TearDown();
    }
    // Stores a condition whose goods number starts with the text.
    static void StoreGoodsTurn(const QString& id, const QString& goodsTurn)
    {
        // Srchs is reset first so that no field of an earlier condition is stored along with this
        // one. It keeps the new condition afterwards, so a test that needs another one current has
        // to press a button or load it.
        Srchs = ClsSrchCond();
        Srchs.GoodsTurn = goodsTurn;
        testing_support::StoreSearchCondition(id);
    }
    // The goods numbers the list shows, top to bottom.
    static QStringList Shown()
    {
        QStringList goods;
        // A hidden grid counts as an empty list, whatever rows it still holds; this is how a
        // search without a hit compares equal to {}.
        if (MainForm->StockGrid->isHidden())
            return goods;
        // Goods start at grid row 2; the rows above are not goods.
        for (int row = 2; row < MainForm->StockGrid->RowCount(); ++row)
            goods << MainForm->StockGrid->GetDispCellStr(row, ColOf(dfGoodsTurn));
        // Sorted by text, so expected lists are written in goods number order and do not depend on
        // how the grid is sorted.
        goods.sort();
        return goods;
    }
    QString StoredGoodsTurn(const QString& id) const
    {
        // The row count is part of the answer: no row gives "<0 rows>" and a duplicate gives "<2
        // rows>", so neither can pass for a single row whose 品番 is empty. The ID goes into the SQL
        // as it stands and must hold no quote.
        const auto rows = Rows(u"SELECT 品番 FROM 検索条件マスタ WHERE 検索ID='"_s + id + u"'"_s);
        return rows.size() == 1 ? rows[0][0] : u"<%1 rows>"_s.arg(rows.size());
    }
    static void RightClick(QWidget* button)
    {
        // The event is sent straight to the button and handled before sendEvent returns, so the
        // popup's state can be checked on the next line.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &event);
    }

    // The second button renamed through its menu, the save refused: the one box says so.
    void RenameTheSecondButtonRefused()
    {
        // The right click decides which button the rename applies to. The caller must already have
        // set up the file so that the save fails.
        RightClick(MainForm->OrgSrchBtn02);
        modal_.On<TsetFolderNameForm>([](TsetFolderNameForm& form) {
            form.FolderNameEdit->SetText(u"新しい名前"_s);
            form.ShipmentChangeBtn->click();
        });
        boxes_.Answer(vcl::IDOK);
        MainForm->SrchCondNameChangeMenu->trigger();
        // Exactly one box in the whole test so far. A failed ASSERT here leaves only this helper;
        // the calling test goes on with its own checks.
        ASSERT_EQ(boxes_.Shown().size(), 1u);
        EXPECT_EQ(boxes_.Last().text, u"検索条件の名称を保存できませんでした。"_s);
    }

    ScriptedBoxes boxes_;
    ScriptedModal modal_;
};

TEST_F(SearchButtons, EachButtonShowsItsOwnConditionAndTheAllSearchTheGeneralOne)
{
    // The two conditions exclude each other: "B" finds only BB3 and "AA" only AA1, so a button
    // that loaded the wrong one shows at once.
    StoreGoodsTurn(u"NULL_SRCH"_s, u"B"_s);
    StoreGoodsTurn(SrchGUID[u"OrgSrchBtn01"_s], u"AA"_s);
    ShowMainWindow();
    struct Case {
        TSpeedButton* TMainForm::*button;
        QString id;
        QStringList shown;
    };
    const Case cases[] = {
        {&TMainForm::OrgSrchBtn01, SrchGUID[u"OrgSrchBtn01"_s], {u"AA1"_s}},
        {&TMainForm::AllSrchBtn, u"NULL_SRCH"_s, {u"BB3"_s}},
        // A button never edited has no row: the whole folder.
        {&TMainForm::OrgSrchBtn03, SrchGUID[u"OrgSrchBtn03"_s], {u"AA1"_s, u"AB2"_s, u"BB3"_s}},
        // The button already down: its condition loaded and shown again.
        {&TMainForm::OrgSrchBtn03, SrchGUID[u"OrgSrchBtn03"_s], {u"AA1"_s, u"AB2"_s, u"BB3"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        (MainForm->*c.button)->click();
        // Three things have to agree after a press: the button that is down, the ID that searches
        // are stored under, and the list.
        EXPECT_TRUE((MainForm->*c.button)->Down());
        EXPECT_EQ(MainForm->GetActiveSrchID(), c.id);
        EXPECT_EQ(Shown(), c.shown);
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(SearchButtons, NamesShowOnTheButtonsAndOnTheSearchMenuWhenItOpens)
{
    // Stored before the window is shown, because the captions are checked right after it opens. A
    // button without a name shows its position counted from 1, so OrgSrchBtn01 reads "2".
    ASSERT_TRUE(Tavrel::SetSrchCondName(SrchGUID[u"OrgSrchBtn00"_s], u"入荷分"_s));
    ShowMainWindow();
    EXPECT_EQ(MainForm->OrgSrchBtn00->Caption(), u"入荷分"_s);
    EXPECT_EQ(MainForm->OrgSrchBtn01->Caption(), u"2"_s);

    // Renaming button 2 through its menu: the dialog proposes its caption.
    RightClick(MainForm->OrgSrchBtn01);
    ASSERT_TRUE(MainForm->SrchBtnPopupMenu->isVisible());
    EXPECT_EQ(MainForm->SrchBtnPopupComponent(), MainForm->OrgSrchBtn01);
    QString proposed;
    modal_.On<TsetFolderNameForm>([&](TsetFolderNameForm& form) {
        proposed = form.FolderNameEdit->Text();
        EXPECT_EQ(form.Caption(), u"検索条件名称入力"_s);
        EXPECT_EQ(form.FolderNameEdit->MaxLength(), 32);
        // The blanks around the name are to be dropped, and the apostrophe must come through the
        // SQL that stores and reads it.
        form.FolderNameEdit->SetText(u"  O'Neil様  "_s);
        form.ShipmentChangeBtn->click();
    });
    MainForm->SrchCondNameChangeMenu->trigger();
    EXPECT_EQ(proposed, u"2"_s);
    EXPECT_EQ(MainForm->OrgSrchBtn01->Caption(), u"O'Neil様"_s);
    EXPECT_EQ(Tavrel::GetSrchCondName(SrchGUID[u"OrgSrchBtn01"_s]), u"O'Neil様"_s);

    // The menu items take the names only when the menu opens.
    EXPECT_EQ(MainForm->OrgSrchBtn01_Menu->text(), u"2"_s);
    // The signal is emitted by hand, which runs the menu's refresh without opening it. Before
    // that, the item still reads "2" although its button is already renamed.
    emit MainForm->SearchMenu->aboutToShow();
    const QStringList expected{u"入荷分"_s, u"O'Neil様"_s, u"3"_s, u"4"_s};
    const QAction* items[] = {MainForm->OrgSrchBtn00_Menu, MainForm->OrgSrchBtn01_Menu, MainForm->OrgSrchBtn02_Menu,
                              MainForm->OrgSrchBtn03_Menu};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[i]->text(), expected[i]);
}

TEST_F(SearchButtons, ARenameTheFileRefusesKeepsTheStoredCaptionAndSaysSo)
{
    ShowMainWindow();
    // Created after the window is open, so only the rename meets it. The button has no stored row
    // here, so saving its name needs an INSERT, which the trigger aborts.
    Exec(u"CREATE TRIGGER NoName BEFORE INSERT ON 検索条件マスタ BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    RenameTheSecondButtonRefused();
    EXPECT_EQ(MainForm->OrgSrchBtn02->Caption(), u"3"_s);
}

// A rename that cannot read whether the button's condition is stored adds no second row
// for it: nothing is written, and the box says so. The conditions stand behind a view that
// fails every read and passes every added row on.
TEST_F(SearchButtons, ARenameThatCannotReadTheConditionsWritesNothingAndSaysSo)
{
    const QString id = SrchGUID[u"OrgSrchBtn02"_s];
    StoreGoodsTurn(id, u"AB"_s);
    ShowMainWindow();
    Exec(u"ALTER TABLE 検索条件マスタ RENAME TO 検索条件マスタ_rows"_s);
    // abs() of the smallest 64-bit integer overflows, which SQLite reports as an error, so every
    // SELECT on the view fails. The value is written as a subtraction because its digits alone do
    // not fit an integer literal.
    Exec(u"CREATE VIEW 検索条件マスタ AS SELECT * FROM 検索条件マスタ_rows WHERE abs(-9223372036854775807 - 1)"_s);
    // Without this trigger an INSERT into the view would fail by itself. With it, a rename that
    // took the failed read for "not stored" would succeed in adding a second row, and the check
    // below would find it.
    Exec(u"CREATE TRIGGER PassOn INSTEAD OF INSERT ON 検索条件マスタ BEGIN "
         u"INSERT INTO 検索条件マスタ_rows (検索ID, 検索名称１５２１) VALUES (NEW.検索ID, NEW.検索名称１５２１); END"_s);
    RenameTheSecondButtonRefused();
    EXPECT_EQ(MainForm->OrgSrchBtn02->Caption(), u"3"_s);
    // Read from the renamed table, since reads through the view fail.
    EXPECT_EQ(Rows(u"SELECT 品番, 検索名称１５２１ FROM 検索条件マスタ_rows WHERE 検索ID='"_s + id + u"'"_s),
              (std::vector<QStringList>{{u"AB"_s, QString()}}))
        << "one row, as it was";
}

TEST_F(SearchButtons, ALongPressOpensTheMenuOnlyWhenReleasedOnTheButton)
{
    ShowMainWindow();
    const testing_support::ScopedSeam<std::optional<std::uint32_t>> ticks{vcl::SetTickCountForTesting, std::nullopt};
    struct Case {
        const char* name;
        std::uint32_t held;
        QPoint release;
        bool opens;
    };
    const QSize size = MainForm->OrgSrchBtn02->size();
    // The limits are pinned from both sides: 2001 ms opens the menu and 2000 does not. The point
    // (width, height) lies one pixel beyond the last one drawn and still counts as on the button.
    const Case cases[] = {
        {"held past two seconds, inside", 2001, {5, 5}, true},
        {"held past two seconds, on the far edge", 2001, {size.width(), size.height()}, true},
        {"held exactly two seconds", 2000, {5, 5}, false},
        {"held past two seconds, released outside", 2500, {size.width() + 30, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden first, so that a menu left open by the previous case cannot pass for one opened
        // by this one.
        MainForm->SrchBtnPopupMenu->hide();
        // The clock is set by hand, so no real time passes: the press happens at 5000 and the
        // release at, say, 7001. It must be set before each mouse event, as the hold is the
        // difference between the two.
        vcl::SetTickCountForTesting(5000);
        QTest::mousePress(MainForm->OrgSrchBtn02, Qt::LeftButton, {}, QPoint(5, 5));
        vcl::SetTickCountForTesting(5000 + c.held);
        QTest::mouseRelease(MainForm->OrgSrchBtn02, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(MainForm->SrchBtnPopupMenu->isVisible(), c.opens);
        if (c.opens) {
            EXPECT_EQ(MainForm->SrchBtnPopupComponent(), MainForm->OrgSrchBtn02);
        }
    }
    MainForm->SrchBtnPopupMenu->hide();
    // The all-search button has no such menu, so a right click on it opens nothing.
    RightClick(MainForm->AllSrchBtn);
    EXPECT_FALSE(MainForm->SrchBtnPopupMenu->isVisible());
}

TEST_F(SearchButtons, EditingAnotherButtonsConditionSavesItThereAndKeepsTheListOfThePressedOne)
{
    StoreGoodsTurn(SrchGUID[u"OrgSrchBtn00"_s], u"AB"_s);
    ShowMainWindow();
    MainForm->OrgSrchBtn00->click();
    ASSERT_EQ(Shown(), QStringList{u"AB2"_s});

    RightClick(MainForm->OrgSrchBtn02);
    QString okCaption;
    modal_.On<TSearchForm>([&](TSearchForm& form) {
        // Taken while the dialog is open for the button, because the caption is back to 検索 at the
        // next showing.
        okCaption = form.OkBtn->Caption();
        form.GoodsTurnEdit->SetText(u"BB"_s);
        form.OkBtn->click();
    });
    MainForm->SrchCondChangeMenu->trigger();
    EXPECT_EQ(okCaption, u"保存"_s);
    // The edit goes to the button whose menu was used, while the pressed button keeps its
    // condition "AB", its down state and its list.
    EXPECT_EQ(StoredGoodsTurn(SrchGUID[u"OrgSrchBtn02"_s]), u"BB"_s);
    EXPECT_EQ(StoredGoodsTurn(SrchGUID[u"OrgSrchBtn00"_s]), u"AB"_s);
    EXPECT_TRUE(MainForm->OrgSrchBtn00->Down());
    EXPECT_EQ(Shown(), QStringList{u"AB2"_s});
    // Back in search mode for the next opening.
    EXPECT_FALSE(SearchForm->SaveToGivenID);
    // An ID left here, or SaveToGivenID left on, would carry this button's saving mode into the
    // next ordinary search.
    EXPECT_TRUE(SearchForm->GivenSrchID.isEmpty());
    SearchForm->show();
    EXPECT_EQ(SearchForm->OkBtn->Caption(), u"検索"_s);
}

TEST_F(SearchButtons, ChangingAButtonsConditionWhileTheDialogIsOpenShowsItModallyForThatButtonOnly)
{
    StoreGoodsTurn(u"NULL_SRCH"_s, u"A"_s);
    ShowMainWindow();
    MainForm->AllSrchBtn->click();
    // The dialog displays what Srchs holds, so the general condition is loaded into it before the
    // dialog is shown.
    Srchs = ClsSrchCond();
    ASSERT_TRUE(Tavrel::GetSrchCondTblFromDB(u"NULL_SRCH"_s));
    SearchForm->show();
    SearchForm->TradeNameEdit->SetText(u"未保存の入力"_s);

    RightClick(MainForm->OrgSrchBtn03);
    QString shownGoodsTurn;
    modal_.On<TSearchForm>([&](TSearchForm& form) {
        // The popup command reuses the form that is already open. Button 4 has no stored row, so
        // an empty 品番 proves its own condition was loaded; the general one would show "A".
        shownGoodsTurn = form.GoodsTurnEdit->Text();
        EXPECT_TRUE(form.TradeNameEdit->Text().isEmpty()) << "the open showing's edits are dropped";
        form.GoodsTurnEdit->SetText(u"BB"_s);
        form.OkBtn->click();
    });
    MainForm->SrchCondChangeMenu->trigger();
    EXPECT_EQ(shownGoodsTurn, QString()) << "the button's own condition, not the general one";
    EXPECT_EQ(StoredGoodsTurn(SrchGUID[u"OrgSrchBtn03"_s]), u"BB"_s);
    EXPECT_FALSE(SearchForm->isVisible());
    EXPECT_FALSE(SearchForm->SaveToGivenID);

    // The next search from the dialog saves under the pressed button again.
    SearchForm->show();
    // The all-search button is still the pressed one, so "AA" has to land under NULL_SRCH and
    // leave the "BB" just saved for button 4 alone.
    SearchForm->GoodsTurnEdit->SetText(u"AA"_s);
    SearchForm->OkBtn->click();
    EXPECT_EQ(StoredGoodsTurn(u"NULL_SRCH"_s), u"AA"_s);
    EXPECT_EQ(StoredGoodsTurn(SrchGUID[u"OrgSrchBtn03"_s]), u"BB"_s);
    EXPECT_EQ(Shown(), QStringList{u"AA1"_s});
}

// A 検索条件変更 closed without saving leaves the current condition as it was: the dialog opened
// next shows the condition of the list (the pressed button's, or the quick search's), and its
// 検索 stores that under the pressed button.
TEST_F(SearchButtons, AConditionChangeClosedWithoutSavingLeavesTheListsConditionForTheNextSearch)
{
    ShowMainWindow();
    const QString first = SrchGUID[u"OrgSrchBtn00"_s];
    const QString third = SrchGUID[u"OrgSrchBtn02"_s];
    const struct {
        const char* name;
        QString storedFirst;   // 品番 stored under button 1 before
        QString quickGoods;    // 品番 of a quick search run before the menu; empty: none
        TSpeedButton* TMainForm::*menuOf;
        bool closeBox;         // closed by its close box, else by 閉じる
    } cases[] = {
        {"another button, 閉じる", u"AB"_s, {}, &TMainForm::OrgSrchBtn02, false},
        {"another button, the close box", u"AB"_s, {}, &TMainForm::OrgSrchBtn02, true},
        {"another button after the quick search", u"A"_s, u"AB"_s, &TMainForm::OrgSrchBtn02, false},
        {"control: the pressed button's own menu", u"AB"_s, {}, &TMainForm::OrgSrchBtn00, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreGoodsTurn(first, c.storedFirst);
        StoreGoodsTurn(third, u"BB"_s);
        // The quick search fields keep their text between searches, so the text of an earlier case
        // is removed.
        MainForm->GoodsTurnEdit->Clear();
        // Storing the two conditions left "BB" in Srchs; the press loads button 1's condition
        // again and makes it the list's.
        MainForm->OrgSrchBtn00->click();
        // In the case with a quick search, button 1 stores "A", which lists AA1 and AB2, and the
        // quick search narrows that to AB2. The list's condition then differs from the stored one,
        // and it is the list's that must survive the cancelled change.
        if (!c.quickGoods.isEmpty()) {
            MainForm->GoodsTurnEdit->SetText(c.quickGoods);
            MainForm->QuickSrchBtn->click();
        }
        ASSERT_EQ(Shown(), QStringList{u"AB2"_s});

        RightClick(MainForm->*c.menuOf);
        modal_.On<TSearchForm>([&c](TSearchForm& form) {
            if (c.closeBox)
                form.Close();
            else
                form.CancelBtn->click();
        });
        MainForm->SrchCondChangeMenu->trigger();
        EXPECT_EQ(Shown(), QStringList{u"AB2"_s}) << "the list as it was";

        SearchForm->show(); // from the folder panel, button 1 still down
        // Read before the press of 検索, so the stored value can be compared with what the dialog
        // really showed.
        const QString shownGoods = SearchForm->GoodsTurnEdit->Text();
        SearchForm->OkBtn->click();
        EXPECT_EQ(shownGoods, u"AB"_s) << "the condition of the list";
        // After the quick search case this row changes from "A" to "AB"; in the other cases it is
        // stored again unchanged.
        EXPECT_EQ(StoredGoodsTurn(first), u"AB"_s) << "what the dialog showed, under the pressed button";
        EXPECT_EQ(StoredGoodsTurn(third), u"BB"_s);
        EXPECT_TRUE(MainForm->OrgSrchBtn00->Down());
        EXPECT_EQ(Shown(), QStringList{u"AB2"_s});
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

// A rename that replaced a button's copied rows stores no condition, as the copies read: the
// dialog's 検索 stores what it shows and the list searches by it.
TEST_F(SearchButtons, SearchAfterARenameThatReplacedCopiedRowsStoresWhatTheDialogShows)
{
    const QString id = SrchGUID[u"OrgSrchBtn00"_s];
    ShowMainWindow();
    const QStringList all{u"AA1"_s, u"AB2"_s, u"BB3"_s};
    const struct {
        const char* name;
        QString typedName; // 商品名 typed into the dialog; null: nothing typed
        bool rename;
        QStringList shownAfter;
    } cases[] = {
        {"nothing typed", {}, true, all},
        {"商品名 typed", u"BB3"_s, true, {u"BB3"_s}},
        {"control: no rename, nothing typed", {}, false, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 検索条件マスタ"_s);
        // Two rows under one ID make the condition ambiguous, and it is read as none: all three
        // goods are listed, not those starting with A or B.
        Exec(u"INSERT INTO 検索条件マスタ (検索ID, 品番) VALUES ('%1', 'A')"_s.arg(id));
        Exec(u"INSERT INTO 検索条件マスタ (検索ID, 品番) VALUES ('%1', 'B')"_s.arg(id));
        MainForm->OrgSrchBtn00->click();
        ASSERT_EQ(Shown(), all) << "two rows read as no condition";

        if (c.rename) {
            RightClick(MainForm->OrgSrchBtn00);
            modal_.On<TsetFolderNameForm>([](TsetFolderNameForm& form) {
                form.FolderNameEdit->SetText(u"入荷分"_s);
                form.ShipmentChangeBtn->click();
            });
            MainForm->SrchCondNameChangeMenu->trigger();
            ASSERT_EQ(MainForm->OrgSrchBtn00->Caption(), u"入荷分"_s);
            // An empty answer also proves that the two rows have become one; two would read "<2
            // rows>".
            EXPECT_EQ(StoredGoodsTurn(id), QString()) << "one row of ID and name";
            EXPECT_EQ(Shown(), all);
        }

        SearchForm->show(); // from the folder panel
        const QString shownGoods = SearchForm->GoodsTurnEdit->Text();
        EXPECT_EQ(shownGoods, QString());
        if (!c.typedName.isNull())
            SearchForm->TradeNameEdit->SetText(c.typedName);
        SearchForm->OkBtn->click();
        // In the control case the two rows are still there at this point, so the save itself must
        // leave a single row for this to match.
        EXPECT_EQ(StoredGoodsTurn(id), shownGoods) << "the 品番 the dialog showed at the press";
        EXPECT_EQ(Shown(), c.shownAfter) << "the list searches by it";
        if (c.rename) {
            // Saving the condition must not wipe the name that the rename put in the same row.
            EXPECT_EQ(Tavrel::GetSrchCondName(id), u"入荷分"_s);
        }
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(SearchButtons, TheQuickSearchNarrowsTheGeneralConditionForOneRefresh)
{
    Exec(u"UPDATE 在庫データ SET 商品名='Tom O''Neil' WHERE 品番='BB3'"_s);
    ShowMainWindow();
    // Compared before and after the searches, to show that no typed text changed the stock table
    // through the SQL.
    const auto stockRows = [this] { return Rows(u"SELECT * FROM 在庫データ ORDER BY 品番"_s); };
    const auto before = stockRows();
    struct Case {
        QString typedGoods;
        QString typedName;
        QString goodsShown;
        QStringList shown;
    };
    // Goods numbers are typed key by key, so the field turns "ab" into "AB". In the names a quote
    // is plain text: "O'Neil" finds BB3, and the text shaped like an SQL condition finds nothing
    // instead of everything.
    const Case cases[] = {
        {u"ab"_s, {}, u"AB"_s, {u"AB2"_s}},
        {{}, u"O'Neil"_s, {}, {u"BB3"_s}},
        {{}, u"x' OR 'a'='a"_s, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedName.toStdString());
        MainForm->GoodsTurnEdit->Clear();
        MainForm->TradeNameEdit->Clear();
        QTest::keyClicks(MainForm->GoodsTurnEdit, c.typedGoods);
        MainForm->TradeNameEdit->SetText(c.typedName);
        EXPECT_EQ(MainForm->GoodsTurnEdit->Text(), c.goodsShown);
        // Return is pressed in whichever field holds the text; in either one it starts the quick
        // search.
        QTest::keyClick(c.typedName.isEmpty() ? MainForm->GoodsTurnEdit : MainForm->TradeNameEdit, Qt::Key_Return);
        EXPECT_EQ(Shown(), c.shown);
    }
    EXPECT_EQ(stockRows(), before);
    // Nothing was stored; the next refresh without the quick search shows the whole folder
    // again, the edits keeping their texts.
    EXPECT_EQ(StoredGoodsTurn(u"NULL_SRCH"_s), u"<0 rows>"_s);
    MainForm->AllSrchBtn->click();
    EXPECT_EQ(Shown(), (QStringList{u"AA1"_s, u"AB2"_s, u"BB3"_s}));
    EXPECT_EQ(MainForm->TradeNameEdit->Text(), u"x' OR 'a'='a"_s);
}

TEST_F(SearchButtons, InAVirtualFolderTheAllSearchItemPressesTheButtonButTheFolderConditionRules)
{
    // The condition is stored under the folder's own ID. No general condition exists, so a search
    // by that one would list all three goods.
    StoreGoodsTurn(u"{VIRTUAL-1}"_s, u"BB"_s);
    ShowMainWindow();
    MainForm->OrgSrchBtn01->click();
    SelectNewFolder(5, u"{VIRTUAL-1}"_s);
    // The refresh applies the new folder: the search buttons and the quick search become disabled.
    MainForm->DispLatestInfo(false, false);
    for (QWidget* control : std::initializer_list<QWidget*>{MainForm->OrgSrchBtn00, MainForm->AllSrchBtn,
                                                            MainForm->GoodsTurnEdit, MainForm->QuickSrchBtn})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // The menu item works although its button is disabled, and it moves the down state away from
    // button 2. The list still follows the folder's "BB", so only BB3 is shown.
    MainForm->AllSearchMenu->trigger();
    EXPECT_TRUE(MainForm->AllSrchBtn->Down());
    EXPECT_FALSE(MainForm->OrgSrchBtn01->Down());
    EXPECT_EQ(Shown(), QStringList{u"BB3"_s});
}

} // namespace
