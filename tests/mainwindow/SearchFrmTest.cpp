// The detailed search dialog shown without waiting beside the main window: every field shown
// and read back, the ID it saves under, the dates, the keys and a refused save.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/SearchFrm.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/SrchCondTable.h"
#include "model/StockFolderList.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/StoredSearchCondition.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;
using testing_support::ScriptedBoxes;

// Each test runs on a fresh project with three goods, AA1, AB2 and BB3, and drives the search
// dialog through its real edits and buttons. A pass usually fills Srchs, the condition the dialog
// shares with the main window, lets the dialog show it, changes an edit and presses OK. The
// outcome is then read in up to three places: Srchs, the row in 検索条件マスタ and the goods listed in
// the main window's grid. The main window has to be up before the dialog, and OK hides the dialog,
// so tests that loop show it again for the next pass.
class SearchFrm : public MainWindowProject {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the goods go into the project it prepares.
        // BB3's name contains a quote, doubled here for SQL, so that the name searches can look
        // for a text with a quote in it.
        MainWindowProject::SetUp();
        for (const QString& goods : {u"AA1"_s, u"AB2"_s, u"BB3"_s})
            AddStock(goods);
        Exec(u"UPDATE 在庫データ SET 商品名='Tom O''Neil' WHERE 品番='BB3'"_s);
    }
    void TearDown() override
    {
        // The dialog does not block, so a test can end with it still on screen. It is hidden
        // before the base class takes down what it set up; the pointer is tested because it can
        // still be null here.
        if (SearchForm)
            SearchForm->hide();
        MainWindowProject::TearDown();
    }
    void OpenDialog()
    {
        // The dialog works on the main window's condition and list, so that window comes first.
        // Activating the dialog matters for the tests that look at the keyboard focus, since Qt
        // gives focus only inside the active window.
        ShowMainWindow();
        SearchForm->show();
        QApplication::setActiveWindow(SearchForm);
        Settle();
    }
    static QStringList Shown()
    {
        QStringList goods;
        // A hidden grid counts as an empty list, whatever its cells still hold.
        if (MainForm->StockGrid->isHidden())
            return goods;
        // Goods start at row 2; the two rows above are not goods. Sorting afterwards makes the
        // expected lists independent of the order on screen.
        for (int row = 2; row < MainForm->StockGrid->RowCount(); ++row)
            goods << MainForm->StockGrid->GetDispCellStr(row, ColOf(dfGoodsTurn));
        goods.sort();
        return goods;
    }
    QStringList Stored(const QString& id, const QString& columns) const
    {
        const auto rows = Rows(u"SELECT "_s + columns + u" FROM 検索条件マスタ WHERE 検索ID='"_s + id + u"'"_s);
        // Anything but exactly one row comes back as a text such as "<0 rows>", so a missing or
        // doubled condition fails the comparison and the message says how many rows there were.
        return rows.size() == 1 ? rows[0] : QStringList{u"<%1 rows>"_s.arg(rows.size())};
    }

    // Answers to message boxes are queued here before the press that opens the box. The boxes
    // shown add up over a whole test, so a test with several passes compares counts instead of
    // expecting a fixed number.
    ScriptedBoxes boxes_;
};

using Edit = TEdit* TSearchForm::*;

TEST_F(SearchFrm, EveryTextFieldIsShownAndReadBackUntrimmed)
{
    // One line ties an edit to its member of the condition and its column in the table. The edit
    // is a pointer to member, resolved against SearchForm only when used, so the table itself
    // touches no widget.
    struct Case {
        Edit edit;
        UnicodeString ClsSrchCond::*field;
        QString column;
    };
    const Case cases[] = {
        {&TSearchForm::GoodsTurnEdit, &ClsSrchCond::GoodsTurn, u"品番"_s},
        {&TSearchForm::GoodsIDEdit, &ClsSrchCond::GoodsID, u"商品ID"_s},
        {&TSearchForm::TradeNameEdit, &ClsSrchCond::TradeName, u"商品名"_s},
        {&TSearchForm::PrdExplanEdit, &ClsSrchCond::Explanation, u"商品説明"_s},
        {&TSearchForm::URLEdit, &ClsSrchCond::URL, u"URL"_s},
        {&TSearchForm::NoteEdit, &ClsSrchCond::Remarks, u"備考"_s},
        {&TSearchForm::ExStr1Edit, &ClsSrchCond::Addition1, u"追加１"_s},
        {&TSearchForm::ExStr4Edit, &ClsSrchCond::Addition4, u"追加４"_s},
        {&TSearchForm::ShipmentNameEdit, &ClsSrchCond::ShipmentName, u"出庫先"_s},
    };
    OpenDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        // Starting from an empty condition keeps the text of the field tested before out of this
        // pass.
        Srchs = ClsSrchCond();
        Srchs.*c.field = u"前の値"_s;
        SearchForm->UpdateSrchCondDisp(false);
        // The first text goes from Srchs to the edit. The second, with blanks at both ends and a
        // quote, goes back from the edit to Srchs and the table, and neither the blanks nor the
        // quote may be lost on the way.
        EXPECT_EQ((SearchForm->*c.edit)->Text(), u"前の値"_s);
        (SearchForm->*c.edit)->SetText(u" O'Neil "_s);
        SearchForm->OkBtn->click();
        EXPECT_FALSE(SearchForm->isVisible());
        EXPECT_EQ(Srchs.*c.field, u" O'Neil "_s);
        EXPECT_EQ(Stored(u"NULL_SRCH"_s, c.column), QStringList{u" O'Neil "_s});
        // OK has hidden the dialog, and UpdateSrchCondDisp fills the edits only while it shows, so
        // the next pass needs it visible again.
        SearchForm->show();
    }
    // The combo boxes: typed text and the master's items.
    StockPlaceMaster = {{nsLong(1), u"倉庫A"_s}, {nsLong(2), u"倉庫B"_s}};
    SearchForm->SetStockPlaceList();
    ASSERT_EQ(SearchForm->StockPlaceEdit->ItemCount(), 2);
    // The index counts from 0, so 1 picks 倉庫B. The supplier is typed instead of picked, which
    // covers both ways of filling a combo box, and one OK has to store both.
    SearchForm->StockPlaceEdit->SetItemIndex(1);
    SearchForm->SupplierEdit->SetText(u"山田商店"_s);
    SearchForm->OkBtn->click();
    EXPECT_EQ(Stored(u"NULL_SRCH"_s, u"保管場所, 仕入先"_s), (QStringList{u"倉庫B"_s, u"山田商店"_s}));
    StockPlaceMaster.clear();
}

TEST_F(SearchFrm, NumbersAndMoneyAreShownAndReadBackWithTheFeeAndTransferColumnsCrossed)
{
    struct Case {
        Edit edit;
        nsDouble ClsSrchCond::*field;
        QString column;
    };
    // The crossed pairs are expected behaviour: TransferAmountMin belongs to 手数料下限 and FeeMax to
    // 振込金額上限. Straightening one side to match the names would put amounts into the other column of
    // conditions already stored.
    const Case cases[] = {
        {&TSearchForm::StockingFeeLowerEdit, &ClsSrchCond::PurchaseMin, u"下限_仕入"_s},
        {&TSearchForm::CostUpperEdit, &ClsSrchCond::CostMax, u"上限_原価"_s},
        {&TSearchForm::StockMoneyUpperEdit, &ClsSrchCond::StockAmountMax, u"在庫金額上限"_s},
        // The edit beside the transfer amount's name fills the table's fee column, and back.
        {&TSearchForm::FeeLowerEdit, &ClsSrchCond::TransferAmountMin, u"手数料下限"_s},
        {&TSearchForm::PaymentPriceUpperEdit, &ClsSrchCond::FeeMax, u"振込金額上限"_s},
        {&TSearchForm::GrossProfitLowerEdit, &ClsSrchCond::GrossProfitMin, u"粗利下限"_s},
    };
    OpenDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        Srchs = ClsSrchCond();
        Srchs.*c.field = 1234.567;
        SearchForm->UpdateSrchCondDisp(false);
        // The display cuts after two decimals and does not round: 1234.567 shows as 1234.56, where
        // rounding would give 1234.57. In the other direction the thousands comma is dropped, so
        // "1,500.5" is read as 1500.5.
        EXPECT_EQ((SearchForm->*c.edit)->Text(), u"1234.56"_s);
        (SearchForm->*c.edit)->SetText(u"1,500.5"_s);
        SearchForm->OkBtn->click();
        EXPECT_DOUBLE_EQ((Srchs.*c.field).value, 1500.5);
        EXPECT_EQ(Stored(u"NULL_SRCH"_s, c.column), QStringList{u"1500.5"_s});
        SearchForm->show();
    }
    struct LongCase {
        Edit edit;
        nsLong ClsSrchCond::*field;
        QString typed;
        nsLong read;
    };
    // Whole number fields take only whole numbers. "1.5" is not cut to 1 but leaves the bound
    // unset, the same as an empty edit.
    const LongCase longs[] = {
        {&TSearchForm::SerialNumberLowerEdit, &ClsSrchCond::SerialNumberMin, u"12"_s, nsLong(12)},
        {&TSearchForm::OQUpperEdit, &ClsSrchCond::OrderQuantityMax, u"7"_s, nsLong(7)},
        {&TSearchForm::NumberDeliveryUpperEdit, &ClsSrchCond::ShipmentCountMax, u"1.5"_s, nsLong()},
        {&TSearchForm::StockNumLowerEdit, &ClsSrchCond::PurchaseCountMin, {}, nsLong()},
    };
    for (const LongCase& c : longs) {
        SCOPED_TRACE(c.typed.toStdString());
        Srchs = ClsSrchCond();
        // None of the typed texts reads as 3, so a bound that OK failed to replace would show up
        // as the old number.
        Srchs.*c.field = 3;
        SearchForm->UpdateSrchCondDisp(false);
        EXPECT_EQ((SearchForm->*c.edit)->Text(), u"3"_s);
        (SearchForm->*c.edit)->SetText(c.typed);
        SearchForm->OkBtn->click();
        EXPECT_EQ((Srchs.*c.field).value, c.read.value);
        SearchForm->show();
    }
}

TEST_F(SearchFrm, RadioGroupsShowAndReadTheTwoFlags)
{
    struct Case {
        nsLong value;
        TRadioButton* TSearchForm::*check;
        TRadioButton* TSearchForm::*orderPoint;
    };
    // An unset flag is a choice of its own, with its own button in both groups: unset, 1 and 0
    // stand for three different searches.
    const Case cases[] = {
        {nsLong(), &TSearchForm::CheckOutRBtn, &TSearchForm::OPCheckOutRBtn},
        {nsLong(1), &TSearchForm::CheckYesRBtn, &TSearchForm::OPLessRBtn},
        {nsLong(0), &TSearchForm::CheckNoRBtn, &TSearchForm::OPGreaterRBtn},
    };
    OpenDialog();
    for (const Case& shown : cases) {
        // Every shown value is combined with every picked one, nine passes in all, including a
        // click on the button that is already checked.
        for (const Case& picked : cases) {
            const auto text = [](const nsLong& v) { return v.IsNull() ? std::string("unset") : std::to_string(v.value); };
            SCOPED_TRACE(text(shown.value) + " then " + text(picked.value));
            // The row has to match the shown flags before each pass. Say the last pass saved 0 and
            // this one shows 1 and picks 1: nothing was changed in the dialog, so without storing
            // 1 first the row would keep 0 and Srchs would read 0 back.
            Srchs = ClsSrchCond();
            Srchs.Inventory = shown.value;
            Srchs.OrderPointCheck = shown.value;
            // The dialog shows the stored condition: a save writes what the person changed of it.
            testing_support::StoreSearchCondition(u"NULL_SRCH"_s);
            SearchForm->UpdateSrchCondDisp(false);
            EXPECT_TRUE((SearchForm->*shown.check)->Checked());
            EXPECT_TRUE((SearchForm->*shown.orderPoint)->Checked());
            (SearchForm->*picked.check)->click();
            (SearchForm->*picked.orderPoint)->click();
            SearchForm->OkBtn->click();
            EXPECT_EQ(Srchs.Inventory.value, picked.value.value);
            EXPECT_EQ(Srchs.OrderPointCheck.value, picked.value.value);
            SearchForm->show();
        }
    }
}

TEST_F(SearchFrm, LabelsTakeTheColumnsDisplayNames)
{
    OpenDialog();
    // Captions are taken from the column tables when the display is refreshed, so the new names
    // must be set before UpdateSrchCondDisp. Entry 28 of DSets feeds FeeLbl and entry 3 of OSets
    // feeds ShipmentNameLbl; the other two labels checked below belong to columns not renamed
    // here.
    DSets[28].SetDispName(u"入金額");
    OSets[3].SetDispName(u"お客様");
    SearchForm->UpdateSrchCondDisp(false);
    EXPECT_EQ(SearchForm->FeeLbl->Caption(), u"入金額"_s);
    EXPECT_EQ(SearchForm->ShipmentNameLbl->Caption(), u"お客様"_s);
    EXPECT_EQ(SearchForm->UnitLbl->Caption(), u"単位"_s);
    EXPECT_EQ(SearchForm->GoodsTurnLbl->Caption(), DSets[2].GetDispName());
}

TEST_F(SearchFrm, OkSavesUnderTheVirtualFolderThePressedButtonOrTheAllSearch)
{
    ShowMainWindow();
    struct Case {
        const char* name;
        TSpeedButton* TMainForm::*button;
        QString virtualId;
        QString savedUnder;
        QStringList shown;
    };
    // The third case presses a button as well and still expects {V-7}: a selected virtual folder
    // takes precedence over the pressed button. Button names count from 00, so "button 2" is
    // OrgSrchBtn01.
    const Case cases[] = {
        {"button 2", &TMainForm::OrgSrchBtn01, {}, SrchGUID[u"OrgSrchBtn01"_s], {u"AB2"_s}},
        {"all search", &TMainForm::AllSrchBtn, {}, u"NULL_SRCH"_s, {u"AB2"_s}},
        {"virtual folder", &TMainForm::OrgSrchBtn02, u"{V-7}"_s, u"{V-7}"_s, {u"AB2"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (MainForm->*c.button)->click();
        if (!c.virtualId.isEmpty()) {
            // The folder is selected after the button press, so the button's ID is already the
            // current one when the virtual folder has to replace it.
            SelectNewFolder(7, c.virtualId);
            MainForm->DispLatestInfo(false, false);
        }
        SearchForm->show();
        SearchForm->GoodsTurnEdit->SetText(u"AB"_s);
        SearchForm->OkBtn->click();
        EXPECT_EQ(Stored(c.savedUnder, u"品番"_s), QStringList{u"AB"_s});
        EXPECT_EQ(Srchs.SrchID, c.savedUnder);
        EXPECT_EQ(Shown(), c.shown);
        // The table is emptied so that each case saves with no condition left over from the one
        // before.
        Exec(u"DELETE FROM 検索条件マスタ"_s);
    }
}

// A virtual folder's condition changed by another copy of the program, on its own connection,
// while this copy's dialog shows it: this copy's save writes only the fields the person
// changed, and the condition it searches with is the row as stored.
TEST_F(SearchFrm, ASaveWritesOnlyTheFieldsThePersonChanged)
{
    ShowMainWindow();
    // In the last case both copies touch 品番: the row goes from AB to the other copy's BB and then
    // to AA, because this copy saves last. In the two cases before it the other copy's field was
    // not touched here, so its value, or its clearing, has to survive.
    const struct {
        const char* name;
        QString other; // the other copy's change while the dialog shows
        QStringList stored; // 品番, 商品名, 備考 afterwards
    } cases[] = {
        {"this copy alone", {}, {u"AA"_s, u""_s, u""_s}},
        {"the other set 商品名", u"UPDATE 検索条件マスタ SET 商品名='他' WHERE 検索ID='{V-7}'"_s, {u"AA"_s, u"他"_s, u""_s}},
        {"the other cleared 備考 this copy left", u"UPDATE 検索条件マスタ SET 備考=NULL WHERE 検索ID='{V-7}'"_s,
         {u"AA"_s, u""_s, u""_s}},
        {"both changed 品番: the later wins", u"UPDATE 検索条件マスタ SET 品番='BB' WHERE 検索ID='{V-7}'"_s,
         {u"AA"_s, u""_s, u""_s}},
    };
    MainForm->OrgSrchBtn02->click();
    SelectNewFolder(7, u"{V-7}"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 検索条件マスタ WHERE 検索ID='{V-7}'"_s);
        Exec(u"INSERT INTO 検索条件マスタ (検索ID, 品番) VALUES ('{V-7}', 'AB')"_s);
        // Only the case that clears 備考 needs a text there to clear. It must be in the row before
        // the condition is read, so that the dialog shows 元 while the other copy removes it.
        if (c.other.contains(u"備考"_s))
            Exec(u"UPDATE 検索条件マスタ SET 備考='元' WHERE 検索ID='{V-7}'"_s);
        MainForm->SrchNowSelectSrchBtn(); // reads the folder's condition
        SearchForm->show();
        // The dialog must really show AB first: the save recognises the person's change by AA
        // differing from it.
        ASSERT_EQ(SearchForm->GoodsTurnEdit->Text(), u"AB"_s);
        // The other copy writes only after the dialog has taken its values. Earlier, its change
        // would simply be part of the condition shown and nothing would compete.
        if (!c.other.isEmpty())
            testing_support::InAnotherCopy(c.other);
        SearchForm->GoodsTurnEdit->SetText(u"AA"_s);
        SearchForm->OkBtn->click();
        // IFNULL makes a cleared column and an empty text compare alike.
        const QStringList row = Stored(u"{V-7}"_s, u"品番, IFNULL(商品名,''), IFNULL(備考,'')"_s);
        EXPECT_EQ(row, c.stored);
        // Srchs must hold the merged row and not just the dialog's fields: in the second case
        // TradeName becomes 他, a text this dialog never showed.
        EXPECT_EQ(Srchs.GoodsTurn, c.stored[0]);
        EXPECT_EQ(Srchs.TradeName, c.stored[1]);
        EXPECT_EQ(Srchs.Remarks, c.stored[2]);
    }
}

// 検索 stores under the ID it saves to exactly the condition the dialog shows at the press, and
// the list searches by it: also a goods number the quick search put into the dialog, and a
// condition left in the dialog when another search button was pressed while it stayed open.
// Another copy's change to a field the dialog shows as the store held it when shown stays.
TEST_F(SearchFrm, SearchStoresAndListsExactlyTheConditionTheDialogShows)
{
    ShowMainWindow();
    // The mark on AB2 and BB3 makes a 備考 condition visible in the list: 品番 A alone finds AA1 and
    // AB2, and together with 印 only AB2.
    Exec(u"UPDATE 在庫データ SET 備考='印' WHERE 品番 IN ('AB2','BB3')"_s);
    const QString button1 = SrchGUID[u"OrgSrchBtn00"_s];
    const QString button2 = SrchGUID[u"OrgSrchBtn01"_s];
    // The loop's NULL_SRCH row starts without 品番, yet these cases expect AB stored with nothing
    // typed. A save that looked only for edits changed since the dialog opened would miss it.
    const auto quickSearch = [](const QString& goods) {
        MainForm->AllSrchBtn->click();
        MainForm->GoodsTurnEdit->SetText(goods);
        MainForm->QuickSrchBtn->click();
    };
    const auto openFromPanel = [] { SearchForm->show(); };
    // The order counts: select the folder, read its condition, then press the button. That button
    // brings up the dialog itself, so no show() follows.
    const auto inVirtualFolder = [] {
        SelectNewFolder(7, u"{V-7}"_s);
        MainForm->SrchNowSelectSrchBtn(); // the folder's condition, as the panel reads it
        MainForm->VirtualFolderCondBtn->click();
    };
    const struct {
        const char* name;
        std::function<void()> road; // brings the dialog up as the person does
        QString typed;              // 品番 typed into the dialog; null: nothing typed
        QString savedUnder;
        QString other; // another copy's change once the dialog shows, before the press
        QString otherNote; // the 備考 the other copy stored
        QStringList listed;
    } cases[] = {
        {"the quick search's goods number", [&] { quickSearch(u"AB"_s); openFromPanel(); }, {}, u"NULL_SRCH"_s, {}, {},
         {u"AB2"_s}},
        {"the quick search's goods number, another copy setting 備考 meanwhile",
         [&] { quickSearch(u"AB"_s); openFromPanel(); }, {}, u"NULL_SRCH"_s,
         u"UPDATE 検索条件マスタ SET 備考='印' WHERE 検索ID='NULL_SRCH'"_s, u"印"_s, {u"AB2"_s}},
        {"another button pressed with the dialog open, nothing typed",
         [&] { MainForm->OrgSrchBtn00->click(); openFromPanel(); MainForm->OrgSrchBtn01->click(); }, {}, button2, {}, {},
         {u"AA1"_s, u"AB2"_s}},
        {"another button pressed with the dialog open, 品番 typed",
         [&] { MainForm->OrgSrchBtn00->click(); openFromPanel(); MainForm->OrgSrchBtn01->click(); }, u"AB"_s, button2, {},
         {}, {u"AB2"_s}},
        {"another button pressed with the dialog open, another copy setting its 備考 meanwhile",
         [&] { MainForm->OrgSrchBtn00->click(); openFromPanel(); MainForm->OrgSrchBtn01->click(); }, u"AB"_s, button2,
         u"UPDATE 検索条件マスタ SET 備考='印' WHERE 検索ID='%1'"_s.arg(button2), u"印"_s, {u"AB2"_s}},
        // Controls: the same roads alone.
        {"one button alone, 品番 typed", [&] { MainForm->OrgSrchBtn00->click(); openFromPanel(); }, u"AB"_s, button1, {},
         {}, {u"AB2"_s}},
        {"the all search alone, 品番 typed", [&] { MainForm->AllSrchBtn->click(); openFromPanel(); }, u"AB"_s,
         u"NULL_SRCH"_s, {}, {}, {u"AB2"_s}},
        {"a virtual folder's condition, nothing typed", inVirtualFolder, {}, u"{V-7}"_s, {}, {}, {u"AA1"_s, u"AB2"_s}},
        {"a virtual folder's condition, 品番 typed", inVirtualFolder, u"AB"_s, u"{V-7}"_s, {}, {}, {u"AB2"_s}},
        {"a virtual folder's condition after a quick search", [&] { quickSearch(u"BB"_s); inVirtualFolder(); }, {},
         u"{V-7}"_s, {}, {}, {u"AA1"_s, u"AB2"_s}},
        {"a virtual folder's condition, another copy setting 備考 meanwhile", inVirtualFolder, {}, u"{V-7}"_s,
         u"UPDATE 検索条件マスタ SET 備考='印' WHERE 検索ID='{V-7}'"_s, u"印"_s, {u"AB2"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 検索条件マスタ"_s);
        Exec(u"INSERT INTO 検索条件マスタ (検索ID) VALUES ('NULL_SRCH')"_s);
        Exec(u"INSERT INTO 検索条件マスタ (検索ID, 品番) VALUES ('%1', 'A')"_s.arg(button1));
        // Button 2's own condition would find BB3 through "Tom O'Neil". When the dialog was opened
        // for button 1 and still shows A, OK must store A with an empty name under button 2, and
        // the list must be AA1 and AB2, without BB3.
        Exec(u"INSERT INTO 検索条件マスタ (検索ID, 商品名) VALUES ('%1', 'Tom')"_s.arg(button2));
        Exec(u"INSERT INTO 検索条件マスタ (検索ID, 品番) VALUES ('{V-7}', 'A')"_s);
        // All cases share one main window, so the folder, the quick search edit and the list
        // return to a common start. The list is refreshed last, once the rows and the folder are
        // in place.
        SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(Tavrel::kRootFolderID));
        MainForm->GoodsTurnEdit->SetText({});
        MainForm->DispLatestInfo(false, false);

        c.road();
        ASSERT_TRUE(SearchForm->isVisible());
        // Testing for null and not for empty leaves room for a case that types an empty text to
        // clear 品番.
        if (!c.typed.isNull())
            SearchForm->GoodsTurnEdit->SetText(c.typed);
        if (!c.other.isEmpty())
            testing_support::InAnotherCopy(c.other);
        // The texts are taken right before the press, after typing and after the other copy's
        // change, because this state of the dialog is what OK has to store.
        const QStringList shown{SearchForm->GoodsTurnEdit->Text(), SearchForm->TradeNameEdit->Text(),
                                SearchForm->NoteEdit->Text()};
        ASSERT_TRUE(shown[2].isEmpty()) << "the other copy's 備考 is one the dialog does not show";
        SearchForm->OkBtn->click();
        EXPECT_FALSE(SearchForm->isVisible());
        // 品番 and 商品名 must come from the dialog, 備考 from the other copy. Where no other copy wrote,
        // otherNote is a null QString, which Qt treats as equal to the empty text from IFNULL.
        const QStringList expected{shown[0], shown[1], c.otherNote};
        EXPECT_EQ(Stored(c.savedUnder, u"IFNULL(品番,''), IFNULL(商品名,''), IFNULL(備考,'')"_s), expected);
        EXPECT_EQ((QStringList{Srchs.GoodsTurn, Srchs.TradeName, Srchs.Remarks}), expected);
        EXPECT_EQ(Shown(), c.listed);
    }
    // The last case leaves the virtual folder selected, so the root folder is put back.
    SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(Tavrel::kRootFolderID));
}

// After 検索 the quick search's two edits show the goods number and trade name of the condition
// the list is now filtered by, never a goods number of an earlier quick search.
TEST_F(SearchFrm, AfterSearchTheQuickSearchShowsTheConditionListed)
{
    ShowMainWindow();
    const QString button1 = SrchGUID[u"OrgSrchBtn00"_s];
    const auto quickSearch = [](const QString& goods, const QString& name) {
        MainForm->AllSrchBtn->click();
        MainForm->GoodsTurnEdit->SetText(goods);
        MainForm->TradeNameEdit->SetText(name);
        MainForm->QuickSrchBtn->click();
    };
    // In the second case the quick search leaves AB and Tom in the two edits and button 1's
    // condition is then searched. Both edits have to change: the number to A, and the name to
    // empty because that condition has none.
    const struct {
        const char* name;
        std::function<void()> road; // the person's steps up to the dialog, shown
        QString typed;              // 品番 typed into the dialog; null: nothing typed
        QStringList boxes;          // the quick search's goods number and trade name after 検索
        QStringList listed;
    } cases[] = {
        {"a quick search, then another goods number typed in the dialog",
         [&] { quickSearch(u"AB"_s, {}); SearchForm->show(); }, u"BB"_s, {u"BB"_s, {}}, {u"BB3"_s}},
        {"a quick search, then a button's condition searched in the dialog",
         [&] { quickSearch(u"AB"_s, u"Tom"_s); MainForm->OrgSrchBtn00->click(); SearchForm->show(); }, {},
         {u"A"_s, {}}, {u"AA1"_s, u"AB2"_s}},
        // Controls: the quick search's condition searched as it stands, and the quick search alone.
        {"a quick search, then searched in the dialog as shown", [&] { quickSearch(u"AB"_s, {}); SearchForm->show(); },
         {}, {u"AB"_s, {}}, {u"AB2"_s}},
        {"the quick search alone", [&] { quickSearch(u"AB"_s, {}); }, {}, {u"AB"_s, {}}, {u"AB2"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are rebuilt for each case since OK writes to them: the first case leaves BB
        // under NULL_SRCH.
        Exec(u"DELETE FROM 検索条件マスタ"_s);
        Exec(u"INSERT INTO 検索条件マスタ (検索ID) VALUES ('NULL_SRCH')"_s);
        Exec(u"INSERT INTO 検索条件マスタ (検索ID, 品番) VALUES ('%1', 'A')"_s.arg(button1));
        c.road();
        // The last case never opens the dialog, so there is no OK to press and the quick search's
        // own result is checked.
        if (SearchForm->isVisible()) {
            if (!c.typed.isNull())
                SearchForm->GoodsTurnEdit->SetText(c.typed);
            SearchForm->OkBtn->click();
            EXPECT_FALSE(SearchForm->isVisible());
        }
        EXPECT_EQ(Shown(), c.listed);
        EXPECT_EQ((QStringList{MainForm->GoodsTurnEdit->Text(), MainForm->TradeNameEdit->Text()}), c.boxes);
    }
}

TEST_F(SearchFrm, FollowsFolderChangesOnlyWhileShowing)
{
    OpenDialog();
    Srchs = ClsSrchCond();
    Srchs.TradeName = u"一つ目"_s;
    SearchForm->UpdateSrchCondDisp(false);
    EXPECT_EQ(SearchForm->TradeNameEdit->Text(), u"一つ目"_s);
    SearchForm->CancelBtn->click();
    EXPECT_FALSE(SearchForm->isVisible());
    EXPECT_EQ(Srchs.TradeName, u"一つ目"_s) << "closing keeps the condition";
    // The change is made while the dialog is hidden, so the refresh has to leave the edits alone
    // and the old text stays. Showing the dialog then fills them from Srchs.
    Srchs.TradeName = u"二つ目"_s;
    SearchForm->UpdateSrchCondDisp(false);
    EXPECT_EQ(SearchForm->TradeNameEdit->Text(), u"一つ目"_s);
    SearchForm->show();
    EXPECT_EQ(SearchForm->TradeNameEdit->Text(), u"二つ目"_s);
}

TEST_F(SearchFrm, DatesAreWrittenAsStoredAndAnImpossibleOneIsRefused)
{
    struct Case {
        QString typed;
        QString stored;
        bool refused;
    };
    // 20160230 has a plausible month and day but no such date exists, so checking each part's
    // range is not enough.
    const Case cases[] = {
        {u"20160105"_s, u"2016/01/05"_s, false},
        {u"2016.1.5"_s, u"2016/01/05"_s, false},
        {u"2016/01/05"_s, u"2016/01/05"_s, false},
        {u"2016/13/40"_s, {}, true},
        {u"20160230"_s, {}, true},
        {{}, {}, false},
    };
    OpenDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const size_t boxes = boxes_.Shown().size();
        // The answer has to be queued before the press, because the box opens inside click().
        if (c.refused)
            boxes_.Answer(vcl::IDOK);
        SearchForm->SalesDayUpperEdit->SetText(c.typed);
        SearchForm->OkBtn->click();
        // A refused date does not fall back to the last good one: 2016/13/40 follows a pass that
        // stored 2016/01/05, and the condition is still expected to be empty.
        EXPECT_EQ(Srchs.SalesDateMax, c.stored);
        ASSERT_EQ(boxes_.Shown().size(), boxes + (c.refused ? 1 : 0));
        if (c.refused) {
            EXPECT_EQ(boxes_.Last().text, u"日付の入力に誤りがあります"_s);
        }
        SearchForm->show();
    }
    // Leaving the edit writes it back at once.
    QApplication::setActiveWindow(SearchForm);
    // No OK is pressed here. Moving the focus to the next edit alone turns 2016.12.1 into
    // 2016/12/01, and for that the dialog must be the active window.
    SearchForm->StockingDayLowerEdit->SetFocus();
    QTest::keyClicks(SearchForm->StockingDayLowerEdit, u"2016.12.1"_s);
    SearchForm->StockingDayUpperEdit->SetFocus();
    EXPECT_EQ(SearchForm->StockingDayLowerEdit->Text(), u"2016/12/01"_s);
}

TEST_F(SearchFrm, UpDownEnterAndCtrlAMoveAsTheRowsStand)
{
    OpenDialog();
    struct Case {
        const char* name;
        Edit from;
        int key;
        // The target is a function returning a QWidget because it can be an edit or a radio
        // button, and it is looked up only when the case is checked.
        QWidget* (*expected)();
    };
    const auto self = [](Edit e) { return static_cast<QWidget*>(SearchForm->*e); };
    const Case cases[] = {
        {"down to the next row", &TSearchForm::GoodsTurnEdit, Qt::Key_Down, [] { return static_cast<QWidget*>(SearchForm->TradeNameEdit); }},
        {"up to the row above", &TSearchForm::TradeNameEdit, Qt::Key_Up, [] { return static_cast<QWidget*>(SearchForm->GoodsTurnEdit); }},
        {"up stops in the goods number", &TSearchForm::GoodsTurnEdit, Qt::Key_Up, [] { return static_cast<QWidget*>(SearchForm->GoodsTurnEdit); }},
        {"up from the top of the ranges", &TSearchForm::StockNumLowerEdit, Qt::Key_Up, [] { return static_cast<QWidget*>(SearchForm->StockNumLowerEdit); }},
        {"up from the serial number into the radio group above", &TSearchForm::SerialNumberLowerEdit, Qt::Key_Up, [] { return static_cast<QWidget*>(SearchForm->OPGreaterRBtn); }},
        {"down from the serial number's upper bound", &TSearchForm::SerialNumberUpperEdit, Qt::Key_Down, [] { return static_cast<QWidget*>(SearchForm->GoodsIDEdit); }},
        {"down from the last free text to the supplier", &TSearchForm::ExStr4Edit, Qt::Key_Down, [] { return static_cast<QWidget*>(SearchForm->SupplierEdit); }},
        {"down stops in the last range", &TSearchForm::GrossProfitUpperEdit, Qt::Key_Down, [] { return static_cast<QWidget*>(SearchForm->GrossProfitUpperEdit); }},
        {"enter does nothing", &TSearchForm::NoteEdit, Qt::Key_Return, [] { return static_cast<QWidget*>(SearchForm->NoteEdit); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        self(c.from)->setFocus();
        QTest::keyClick(self(c.from), static_cast<Qt::Key>(c.key));
        // Enter must neither close the dialog nor move on, so visibility is checked along with the
        // focus.
        EXPECT_TRUE(SearchForm->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), c.expected());
    }
    SearchForm->NoteEdit->SetText(u"全部選ぶ"_s);
    SearchForm->NoteEdit->setFocus();
    // With the caret after the second character, selecting from there would give 2; the expected 4
    // is the whole text. The text check then shows that Ctrl+A typed nothing.
    SearchForm->NoteEdit->SetSelStart(2);
    QTest::keyClick(SearchForm->NoteEdit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(SearchForm->NoteEdit->SelLength(), 4);
    EXPECT_EQ(SearchForm->NoteEdit->Text(), u"全部選ぶ"_s);
}

TEST_F(SearchFrm, ClearEmptiesEverythingAndAnEmptyConditionShowsTheWholeFolder)
{
    Srchs = ClsSrchCond();
    Srchs.GoodsTurn = u"AA"_s;
    // The condition is stored before the main window opens, so the list is filtered to AA1 from
    // the start and the later full list proves that clearing had an effect.
    testing_support::StoreSearchCondition(u"NULL_SRCH"_s);
    OpenDialog();
    ASSERT_EQ(Shown(), QStringList{u"AA1"_s});
    // A flag is picked first so that clearing has a radio group to set back, not only edits.
    SearchForm->CheckYesRBtn->click();
    SearchForm->ClearSrchCondBtn->click();
    EXPECT_TRUE(SearchForm->GoodsTurnEdit->Text().isEmpty());
    EXPECT_TRUE(SearchForm->CheckOutRBtn->Checked());
    EXPECT_EQ(Srchs.GoodsTurn, u"AA"_s) << "only OK changes the condition";
    SearchForm->OkBtn->click();
    EXPECT_TRUE(Tavrel::GetSrchCondVoid());
    EXPECT_EQ(Shown(), (QStringList{u"AA1"_s, u"AB2"_s, u"BB3"_s}));
}

TEST_F(SearchFrm, TypedQuotesFindWhatTheyMeanAndChangeNoRow)
{
    OpenDialog();
    // The whole table is compared, in a fixed order, so a change to any column of the goods would
    // be noticed.
    const auto before = Rows(u"SELECT * FROM 在庫データ ORDER BY 品番"_s);
    struct Case {
        QString typed;
        QStringList shown;
    };
    // O'Neil must match inside "Tom O'Neil" and find BB3. The second text is a condition that
    // holds for every row if its quotes end the SQL text; taken literally it matches no name, so
    // the list must be empty.
    const Case cases[] = {{u"O'Neil"_s, {u"BB3"_s}}, {u"x' OR 'a'='a"_s, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        SearchForm->show();
        SearchForm->TradeNameEdit->SetText(c.typed);
        SearchForm->OkBtn->click();
        EXPECT_EQ(Shown(), c.shown);
    }
    EXPECT_EQ(Rows(u"SELECT * FROM 在庫データ ORDER BY 品番"_s), before);
    EXPECT_TRUE(boxes_.Shown().size() <= 2u);
}

TEST_F(SearchFrm, ARefusedSaveKeepsTheDialogTheInputAndTheList)
{
    Srchs = ClsSrchCond();
    Srchs.GoodsTurn = u"AA"_s;
    testing_support::StoreSearchCondition(u"NULL_SRCH"_s);
    OpenDialog();
    ASSERT_EQ(Shown(), QStringList{u"AA1"_s});
    // The trigger stops updates only, so the NULL_SRCH row has to exist already for the save to
    // run into it. ABORT undoes the statement, which leaves AA in the row.
    Exec(u"CREATE TRIGGER NoSave BEFORE UPDATE ON 検索条件マスタ BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    SearchForm->GoodsTurnEdit->SetText(u"BB"_s);
    boxes_.Answer(vcl::IDOK);
    SearchForm->OkBtn->click();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, u"検索条件を保存できませんでした。"_s);
    EXPECT_TRUE(SearchForm->isVisible());
    EXPECT_EQ(SearchForm->GoodsTurnEdit->Text(), u"BB"_s);
    // The dialog keeps the typed BB for another try, while Srchs, the row and the list all stay at
    // AA. Taking BB into Srchs before the save succeeds would leave the condition in use different
    // from the stored one.
    EXPECT_EQ(Srchs.GoodsTurn, u"AA"_s);
    EXPECT_EQ(Stored(u"NULL_SRCH"_s, u"品番"_s), QStringList{u"AA"_s});
    EXPECT_EQ(Shown(), QStringList{u"AA1"_s});
}

} // namespace
