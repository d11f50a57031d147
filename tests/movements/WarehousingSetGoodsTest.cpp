// Set goods through the real form and its dialogs: components picked and counted, a new
// set composed by collecting its components, the negative-stock question per component,
// the picker's search and the composition tree.
#include "tests/movements/SetGoodsDialogs.h"
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/nsDAO.h"
#include "platform/dao/Database.h"
#include "model/Globals.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/ScriptedModal.h"

#include <QTreeWidget>

#include <deque>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

// Adds to the project fixture short queries that return text, and helpers that enter a new set
// with its components straight into the form. The tests then press the real button and compare
// database rows, boxes and the in-memory lists.
class SetGoods : public WarehousingProject {
protected:
    QString One(const QString& sql) const
    {
        const auto rows = Rows(sql);
        return rows.empty() ? u"<none>"_s : rows.front().join(u'|');
    }
    size_t Count(const QString& sql) const { return Rows(sql).size(); }
    // Warehousing mode with a new set S of trade name セット and a quantity.
    void EnterNewSet(const QString& quantity)
    {
        // The mode is entered first and the fields are filled afterwards. The quantity is typed
        // key by key, not set, so the field handles it as a person's input.
        form_->CallWarehousingManage();
        form_->GoodsTurnEdit->SetText(u"S"_s);
        form_->TradeNameEdit->SetText(u"セット"_s);
        form_->NStockEdit->Clear();
        Type(form_->NStockEdit, quantity);
    }
    void AddComponent(const QString& goods, const QString& count)
    {
        // The list given as parent owns the new item. The columns are goods number, trade name and
        // count; the name stays blank because these tests don't need it.
        new QTreeWidgetItem(form_->SetListView, {goods, {}, count});
    }
    // The texts of a tree, depth first, each indented by its depth, with its picture.
    static QStringList TreeTexts(const QTreeWidget& tree)
    {
        QStringList out;
        // The walker calls itself for the children, so it needs a named std::function; a lambda
        // held by auto could not refer to itself.
        std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
            // One space per level, then the text and the picture number: a component P1 directly
            // under the root reads " P1:部品1(2.5) #1".
            out << QString(depth, u' ') + item->text(0) + u" #"_s
                       + QString::number(item->data(0, TDiagramForm::ImageRole).toInt());
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            walk(tree.topLevelItem(i), 0);
        return out;
    }

    SetGoodsDialogs dialogs_;
};

// Follows the whole path through the dialogs. Four sets with 2 of P1 and 0.5 of P2 each ship 4 × 2
// = 8 and 4 × 0.5 = 2, both as kind 7, and the set comes in as 4 of kind 5.
TEST_F(SetGoods, ComponentsPickedAndCountedComposeANewSetByCollecting)
{
    AddStock(u"P1"_s, u"部品1"_s, u"10"_s);
    AddStock(u"P2"_s, u"部品2"_s, u"10"_s);
    // Both dialog handlers read the front pair: the picker takes the goods number, the count
    // dialog takes the count and then removes the pair. Removing it in the picker would hand the
    // count dialog the wrong entry.
    std::deque<std::pair<QString, QString>> picks{{u"P1"_s, u"2"_s}, {u"P2"_s, u"0.5"_s}};
    testing_support::ScriptedModal modal;
    modal.On<TAddSetForm>([&picks](TAddSetForm& f) {
        f.GoodsTurnEdit->SetText(picks.front().first);
        f.GoodsTurnSrchBtn->click();
        // The goods number must find exactly one row, because the next line takes the first.
        ASSERT_EQ(f.StockListView->topLevelItemCount(), 1);
        f.StockListView->setCurrentItem(f.StockListView->topLevelItem(0));
        f.AddBtn->click();
    });
    modal.On<TCellNumForm>([&picks](TCellNumForm& f) {
        f.CellNumEdit->SetText(picks.front().second);
        picks.pop_front();
        f.SetBtn->click();
    });
    // The way the set is composed is asked in a dialog of its own; collecting is the choice that
    // ships the components.
    modal.On<TSetMethodForm>([](TSetMethodForm& f) { f.CollectBtn->click(); });

    EnterNewSet(u"4"_s);
    form_->AddSetBtn->click();
    form_->AddSetBtn->click();
    ASSERT_EQ(form_->SetListView->topLevelItemCount(), 2);
    EXPECT_EQ(form_->SetListView->topLevelItem(1)->text(1), u"部品2"_s);
    EXPECT_EQ(form_->SetListView->topLevelItem(1)->text(2), u"0.5"_s);
    // One answer is enough: 10 - 8 and 10 - 2 both stay above zero, so no shortage question
    // follows.
    boxes_->Answer(vcl::IDYES);
    form_->WarehousingManagementBtn->click();

    EXPECT_EQ(One(u"SELECT 出庫数, 種別 FROM 販売データ WHERE 品番='P1'"_s), u"8|7"_s);
    EXPECT_EQ(One(u"SELECT 出庫数, 種別 FROM 販売データ WHERE 品番='P2'"_s), u"2|7"_s);
    EXPECT_EQ(One(u"SELECT 入庫数, 種別 FROM 入庫履歴 WHERE 品番='S'"_s), u"4|5"_s);
    EXPECT_EQ(One(u"SELECT 群体 FROM 在庫データ WHERE 品番='S'"_s), u"1"_s);
    EXPECT_EQ(Count(u"SELECT 子品番 FROM 群体マスタ WHERE 親品番='S'"_s), 2u);
    EXPECT_EQ(refreshes_, 1);
}

TEST_F(SetGoods, ASetComposedFromStockKeepsTheStockValue)
{
    // Components A4 (原価 220) and A5 (原価 165), 10 of each; the set S is 1 × A4 + 2 × A5, 3
    // composed. The components give up 3 × 220 + 6 × 165 = 660 + 990 = 1,650 of stock value
    // (A4 7 × 220 = 1,540, A5 4 × 165 = 660). With 原価 left empty the set gets their cost for
    // one set, 220 + 2 × 165 = 550, proposed before the question: 3 × 550 = 1,650, and the
    // whole stock stays worth 2,200 + 1,650 = 3,850. A cost typed for the set is kept: 600,
    // worth 1,800.
    struct Case {
        const char* name;
        QString typedCost; // empty: left empty
        QString cost;
        double setValue;
    } const cases[] = {
        {"cost left empty", {}, u"550"_s, 1650},
        {"cost typed", u"600"_s, u"600"_s, 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedModal modal;
        modal.On<TSetMethodForm>([](TSetMethodForm& f) { f.CollectBtn->click(); });
        // Both cases use the same goods numbers, so the rows of the case before are removed,
        // history and shipments included.
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        Exec(u"DELETE FROM 販売データ"_s);
        Exec(u"DELETE FROM 群体マスタ"_s);
        AddStock(u"A4"_s, u"部品4"_s, u"10"_s);
        AddStock(u"A5"_s, u"部品5"_s, u"10"_s);
        Exec(u"UPDATE 在庫データ SET 原価=220 WHERE 品番='A4'"_s);
        Exec(u"UPDATE 在庫データ SET 原価=165 WHERE 品番='A5'"_s);
        // The costs were written by SQL after AddStock had read the list; without another read the
        // form would not know them.
        ReloadStock();
        EnterNewSet(u"3"_s);
        form_->CostEdit->SetText(c.typedCost);
        AddComponent(u"A4"_s, u"1"_s);
        AddComponent(u"A5"_s, u"2"_s);
        QString costAsked;
        // The cost is read while the question is on screen. A value filled in only during the
        // later write would leave costAsked different from the expected cost.
        boxes_->AnswerAfter([&costAsked, this] { costAsked = form_->CostEdit->Text(); }, vcl::IDYES);
        form_->WarehousingManagementBtn->click();
        EXPECT_EQ(costAsked, c.cost) << "the cost shown while the question is asked";
        EXPECT_EQ(One(u"SELECT 入庫数, 種別 FROM 入庫履歴 WHERE 品番='S'"_s), u"3|5"_s);
        const auto set = Rows(u"SELECT 原価, 在庫数, 在庫金額 FROM 在庫データ WHERE 品番='S'"_s);
        ASSERT_EQ(set.size(), 1u);
        // Compared as numbers, so that the way the database writes out a figure does not matter.
        EXPECT_EQ(set[0][0].toDouble(), c.cost.toDouble());
        EXPECT_EQ(set[0][1].toDouble(), 3.0);
        EXPECT_EQ(set[0][2].toDouble(), c.setValue);
        EXPECT_EQ(One(u"SELECT 在庫数, 在庫金額 FROM 在庫データ WHERE 品番='A4'"_s), u"7|1540"_s);
        EXPECT_EQ(One(u"SELECT 在庫数, 在庫金額 FROM 在庫データ WHERE 品番='A5'"_s), u"4|660"_s);
        // What the components keep is 3,850 - 1,650 = 2,200. Adding the set gives 3,850 with the
        // derived cost and 2,200 + 1,800 = 4,000 with the typed one.
        EXPECT_EQ(Rows(u"SELECT SUM(在庫金額) FROM 在庫データ"_s)[0][0].toDouble(), 3850.0 - 1650.0 + c.setValue);
    }
}

TEST_F(SetGoods, EachComponentAsksOnlyWhenItsStockIsSetAndFallsShort)
{
    struct Case {
        const char* name;
        QString stock;
        QString need;
        bool asks;
    };
    // A warehousing without a quantity leaves the stock unset.
    const Case cases[] = {{"unset", {}, u"5"_s, false}, {"exactly", u"3"_s, u"3"_s, false}, {"short", u"3"_s, u"3.5"_s, true}};
    // P2 stays for all three cases. With 100 in stock and 1 needed each time it is never short, so
    // a second box can only be about P1.
    AddStock(u"P2"_s, u"部品2"_s, u"100"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 販売データ"_s);
        Exec(u"DELETE FROM 在庫データ WHERE 品番 IN ('P1', 'S')"_s);
        Exec(u"DELETE FROM 入庫履歴 WHERE 品番 IN ('P1', 'S')"_s);
        AddStock(u"P1"_s, u"部品1"_s, c.stock);
        if (c.stock.isEmpty()) {
            // AddStock writes no history row for an empty stock, so one without a quantity is
            // added here. The assertion below makes sure the list still reads the count as null
            // and not as 0.
            Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別) VALUES ('W-P1', 'P1', NULL, '2024/01/01', '090000', 0)"_s);
            ReloadStock();
            ASSERT_TRUE(Stock.GetStockDataFromGoodsTurn(u"P1"_s)->在庫数.IsNull());
        }
        testing_support::ScriptedModal modal;
        modal.On<TSetMethodForm>([](TSetMethodForm& f) { f.CollectBtn->click(); });
        EnterNewSet(u"1"_s);
        AddComponent(u"P1"_s, c.need);
        AddComponent(u"P2"_s, u"1"_s);
        // The boxes of earlier cases stay in the list, so the case counts from here.
        const size_t before = boxes_->Shown().size();
        // The first Yes is for the warehousing question; the shortage question needs a second
        // answer only where it is expected, since TearDown reports leftovers.
        boxes_->Answer(vcl::IDYES);
        if (c.asks)
            boxes_->Answer(vcl::IDYES);
        form_->WarehousingManagementBtn->click();
        EXPECT_EQ(boxes_->Shown().size() - before, c.asks ? 2u : 1u);
        if (c.asks) {
            EXPECT_EQ(boxes_->Last().text, u"品番[P1]の在庫数が0未満になります。\n処理を続行しますか。"_s);
        }
        // The full need is shipped in each case, even where the stock is unset or falls below
        // zero.
        EXPECT_EQ(One(u"SELECT 出庫数 FROM 販売データ WHERE 品番='P1'"_s), c.need);
    }
}

// The question is a person's to answer: no transaction is open while it is shown, so another
// copy on the same project is never held up by it.
TEST_F(SetGoods, TheShortageQuestionIsAskedBeforeTheTransactionBegins)
{
    AddStock(u"P2"_s, u"部品2"_s, u"100"_s);
    // The depth is checked with both answers, as Yes goes on to write and No stops. P1 has 1 and
    // needs 2, so it is short both times.
    for (const int answer : {vcl::IDYES, vcl::IDNO}) {
        SCOPED_TRACE(answer);
        Exec(u"DELETE FROM 販売データ"_s);
        Exec(u"DELETE FROM 在庫データ WHERE 品番 IN ('P1', 'S')"_s);
        Exec(u"DELETE FROM 入庫履歴 WHERE 品番 IN ('P1', 'S')"_s);
        AddStock(u"P1"_s, u"部品1"_s, u"1"_s);
        testing_support::ScriptedModal modal;
        modal.On<TSetMethodForm>([](TSetMethodForm& f) { f.CollectBtn->click(); });
        EnterNewSet(u"1"_s);
        AddComponent(u"P1"_s, u"2"_s);
        AddComponent(u"P2"_s, u"1"_s);
        // Starts at -1, a value the test does not expect, so a question that never came can't pass
        // for a depth of 0.
        int depthWhileAsked = -1;
        boxes_->Answer(vcl::IDYES).AnswerAfter([&] { depthWhileAsked = DB.GetDataBase()->TransactionDepth(); }, answer);
        // No brings up one more box, the notice that the work is stopped, and it needs an answer
        // too.
        if (answer == vcl::IDNO)
            boxes_->Answer(vcl::IDOK);
        form_->WarehousingManagementBtn->click();
        EXPECT_EQ(depthWhileAsked, 0);
        EXPECT_EQ(Count(u"SELECT 品番 FROM 在庫データ WHERE 品番='S'"_s), answer == vcl::IDYES ? 1u : 0u);
        EXPECT_EQ(One(u"SELECT 出庫数 FROM 販売データ WHERE 品番='P1'"_s), answer == vcl::IDYES ? u"2"_s : u"<none>"_s);
    }
}

// P1 is covered (10 - 1 = 9) and P2 is short (1 - 5 = -4). The No given for P2 must leave nothing
// behind for P1 either, in the tables or in memory.
TEST_F(SetGoods, NoAtTheSecondComponentUndoesTheFirst)
{
    AddStock(u"P1"_s, u"部品1"_s, u"10"_s);
    AddStock(u"P2"_s, u"部品2"_s, u"1"_s);
    testing_support::ScriptedModal modal;
    modal.On<TSetMethodForm>([](TSetMethodForm& f) { f.CollectBtn->click(); });
    EnterNewSet(u"1"_s);
    AddComponent(u"P1"_s, u"1"_s);
    AddComponent(u"P2"_s, u"5"_s);
    // In order: the warehousing question, P2's shortage, the notice of the stop.
    boxes_->Answer(vcl::IDYES).Answer(vcl::IDNO).Answer(vcl::IDOK);
    const std::size_t salesBefore = Sales.size();
    form_->WarehousingManagementBtn->click();
    EXPECT_EQ(boxes_->Last().text, u"「いいえ」を選択しましたので、処理を中止します。"_s);
    EXPECT_EQ(Count(u"SELECT ID FROM 販売データ"_s), 0u);
    EXPECT_EQ(Count(u"SELECT 品番 FROM 在庫データ WHERE 品番='S'"_s), 0u);
    // Asked before any write: the list is as it was.
    EXPECT_EQ(Sales.size(), salesBefore);
    // The form stays in warehousing mode, so the inputs can be corrected and sent again.
    EXPECT_EQ(form_->ManageMode, 2);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"P1"_s)->在庫数.value, 10.0);
}

// The shortage questions are asked on the counts read before the commit: a component another
// copy takes short between them and the commit, which the person was not asked about, is
// asked about after the rollback, and a No refuses as it does before the commit.
TEST_F(SetGoods, AComponentTakenShortByAnotherCopyIsAskedAboutAgain)
{
    const QString p1Question = u"品番[P1]の在庫数が0未満になります。\n処理を続行しますか。"_s;
    struct Case {
        const char* name;
        bool otherShips; // 10 of P1 while P2's question is up
        int p1Answer;    // when P1 is asked about
        bool stored;
    } const cases[] = {
        {"this copy alone", false, vcl::IDYES, true},
        {"another copy takes P1 short, yes", true, vcl::IDYES, true},
        {"another copy takes P1 short, no", true, vcl::IDNO, false}, // last: the form keeps its inputs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 販売データ"_s);
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        AddStock(u"P1"_s, u"部品1"_s, u"10"_s);
        AddStock(u"P2"_s, u"部品2"_s, u"1"_s);
        testing_support::ScriptedModal modal;
        modal.On<TSetMethodForm>([](TSetMethodForm& f) { f.CollectBtn->click(); });
        EnterNewSet(u"1"_s);
        AddComponent(u"P1"_s, u"1"_s);
        AddComponent(u"P2"_s, u"2"_s);
        // Taken before the answers are queued, so TimesShown looks at this case's boxes alone.
        const size_t before = boxes_->Shown().size();
        boxes_->Answer(vcl::IDYES); // 入庫してもよろしいですか
        AnswerShortagesWhileAnotherCopyShipsP1(c.otherShips, 10, c.p1Answer);
        form_->WarehousingManagementBtn->click();
        EXPECT_EQ(TimesShown(p1Question, before), c.otherShips ? 1 : 0);
        // Checked per case, so that a leftover answer is reported here and is not used up by the
        // next case.
        EXPECT_EQ(boxes_->Pending(), 0u);
        if (!c.stored) {
            EXPECT_EQ(boxes_->Last().text, u"「いいえ」を選択しましたので、処理を中止します。"_s);
        }
        EXPECT_EQ(Count(u"SELECT 品番 FROM 在庫データ WHERE 品番='S'"_s), c.stored ? 1u : 0u);
        // Kind 7 picks the component shipments. The other copy's shipment of P1 has kind 2 and
        // must not be counted as this form's.
        EXPECT_EQ(One(u"SELECT 出庫数 FROM 販売データ WHERE 品番='P1' AND 種別=7"_s), c.stored ? u"1"_s : u"<none>"_s);
        EXPECT_EQ(One(u"SELECT 出庫数 FROM 販売データ WHERE 品番='P2' AND 種別=7"_s), c.stored ? u"2"_s : u"<none>"_s);
    }
}

// The typed text is looked for anywhere in the goods number and taken literally: A finds BA as
// well as A1, a quote does not break the query, and * finds X*Y but not XY.
TEST_F(SetGoods, ThePickerFindsTheTypedTextAsItStandsTheTrashIncluded)
{
    for (const QString& goods : {u"BA"_s, u"A1"_s, u"ZZ"_s, u"X*Y"_s, u"XY"_s})
        AddStock(goods, u"品"_s);
    // The doubled quote stores the goods number A'B. The AddStock below reads the list again, so
    // this row is in it as well.
    Exec(u"INSERT INTO 在庫データ (品番, 商品名) VALUES ('A''B', '品')"_s);
    // Folder 999999 is the trash here; the search for A is expected to list this item with the
    // others.
    AddStock(u"TA"_s, u"捨てた"_s, {}, {}, 999999);
    struct Case {
        QString typed;
        QStringList found;
    };
    // The expected order is by character code: the quote comes before the digit 1, so A'B stands
    // ahead of A1.
    const Case cases[] = {{u"A"_s, {u"A'B"_s, u"A1"_s, u"BA"_s, u"TA"_s}},
                          {u"A'"_s, {u"A'B"_s}},
                          {u"*"_s, {u"X*Y"_s}}};
    // The dialog is driven directly, without being opened through the form, and the same one
    // serves every search; each search has to replace the rows of the one before.
    TAddSetForm& f = dialogs_.addSet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        f.GoodsTurnEdit->SetText(c.typed);
        f.GoodsTurnSrchBtn->click();
        QStringList found;
        // The goods number is read from the item's user data, not from a displayed column.
        for (int i = 0; i < f.StockListView->topLevelItemCount(); ++i)
            found << f.StockListView->topLevelItem(i)->data(0, Qt::UserRole).toString();
        EXPECT_EQ(found, c.found);
    }
    // The answer is queued before the click because the notice appears during it. None of the
    // goods numbers contains Q.
    boxes_->Answer(vcl::IDOK);
    f.GoodsTurnEdit->SetText(u"Q"_s);
    f.GoodsTurnSrchBtn->click();
    EXPECT_EQ(boxes_->Last().text, u"検索に該当する在庫情報は一件もありません。\n検索品番を確認してください。"_s);
}

// Blank, unreadable, zero and negative counts each bring a box and leave the dialog open. A comma
// between thousands is accepted, so 1,500.5 passes.
TEST_F(SetGoods, TheCountDialogTakesOnlyAPositiveNumber)
{
    struct Case {
        QString typed;
        QString message; // empty: accepted
    };
    const Case cases[] = {{u" "_s, u"個数を入力してください"_s},
                          {u"1.2.3"_s, u"個数の数値への変換が出来ません。\n不正な文字が入力されていないかチェックして下さい。"_s},
                          {u"0"_s, u"個数は０より大きい、整数または実数を入力してください。"_s},
                          {u"-2"_s, u"個数は０より大きい、整数または実数を入力してください。"_s},
                          {u"1,500.5"_s, {}}};
    TCellNumForm& f = dialogs_.cellNum;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const size_t before = boxes_->Shown().size();
        if (!c.message.isEmpty())
            boxes_->Answer(vcl::IDOK);
        // One dialog serves all cases, so the result is cleared first; an old mrOk would otherwise
        // hide a refusal or stand in for an acceptance.
        f.SetModalResult(mrNone);
        f.CellNumEdit->SetText(c.typed);
        f.SetBtn->click();
        if (c.message.isEmpty()) {
            // An accepted count must close the dialog without showing anything.
            EXPECT_EQ(boxes_->Shown().size(), before);
            EXPECT_EQ(f.ModalResult(), mrOk);
        } else {
            EXPECT_EQ(boxes_->Last().text, c.message);
            EXPECT_EQ(f.ModalResult(), mrNone);
        }
    }
}

// S holds P1, GONE and B, and B holds S and P1. GONE has no stock row and S would repeat inside
// itself, so both come out as error entries, while P1 after the loop is still listed.
TEST_F(SetGoods, TheTreeMarksMissingComponentsAndStopsAtALoop)
{
    AddStock(u"P1"_s, u"部品1"_s, u"5"_s);
    AddStock(u"S"_s, u"セット"_s, u"1"_s);
    AddStock(u"B"_s, u"中の組"_s, u"1"_s);
    // The flag is what makes S and B sets; the composition rows below only say what they contain.
    Exec(u"UPDATE 在庫データ SET 群体=1 WHERE 品番 IN ('S', 'B')"_s);
    Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'P1', 2.5, 0)"_s);
    Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'GONE', 1, 1)"_s);
    Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'B', 1, 2)"_s);
    // B contains S again: a set that contains itself through another.
    Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('B', 'S', 1, 0)"_s);
    Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('B', 'P1', 1, 1)"_s);
    ReloadStock();
    form_->StockReferenceManagement(u"S"_s);
    // A click on a disabled button does nothing, and the test would then fail later with an empty
    // list.
    ASSERT_TRUE(form_->DiagramBtn->isEnabled());
    QStringList texts;
    testing_support::ScriptedModal modal;
    modal.On<TDiagramForm>([&texts](TDiagramForm& f) {
        // The texts are copied while the dialog is open, as the tree belongs to it.
        texts = TreeTexts(*f.DiagramTree);
        f.CloseBtn->click();
    });
    form_->DiagramBtn->click();
    // Picture 0 marks a set, 1 a plain component and 2 an error. The second S carries the error
    // picture and has no children, which is where the descent ends.
    EXPECT_EQ(texts, (QStringList{u"S:セット(1) #0"_s, u" P1:部品1(2.5) #1"_s, u" GONE:エラー #2"_s,
                                  u" B:中の組(1) #0"_s, u"  S:エラー #2"_s, u"  P1:部品1(1) #1"_s}));
}

} // namespace
} // namespace warehousing_testing
