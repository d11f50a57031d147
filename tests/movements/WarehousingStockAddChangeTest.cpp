// Stock add and stock change through the real form: validations, questions, the rows they
// write and what they leave alone, read back from the project database.
#include "tests/movements/SetGoodsDialogs.h"
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/ScriptedModal.h"

#include <QApplication>
#include <QTreeWidget>

#include <functional>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

// Extends the project fixture with a ready-made set, entry into add mode, and records of two more
// calls the form makes to the main window: rows appended to the list and the selected row updated.
class StockAddChange : public WarehousingProject {
protected:
    void SetUp() override
    {
        WarehousingProject::SetUp();
        // Starts from the links the base fixture has just installed and fills in two more, so the
        // command states and selection counts are still recorded. A fresh object would lose them.
        Tavrel::MovementsLinks links = Tavrel::GetMovementsLinks();
        links.UpdateGridWarehousing = [this](std::vector<ClsStockData>& records) {
            for (const ClsStockData& r : records)
                appended_.push_back(r.品番);
        };
        links.UpdateSelRowStockData = [this] { ++selRowUpdates_; };
        links_.emplace(Tavrel::SetMovementsLinks, links);
    }
    void TearDown() override
    {
        // Laid over the base fixture's links, so it is taken off before the base removes its own.
        links_.reset();
        WarehousingProject::TearDown();
    }

    // A set S of P1 (count 2) and P2 (count 0.5), each component with a stock of 10.
    void AddSet()
    {
        AddStock(u"P1"_s, u"部品1"_s, u"10"_s);
        AddStock(u"P2"_s, u"部品2"_s, u"10"_s);
        AddStock(u"S"_s, u"セット"_s, u"3"_s);
        // Set by SQL after the rows were made, so AddSet reads the list again at its end; until
        // then S counts as an ordinary item in memory.
        Exec(u"UPDATE 在庫データ SET 群体=1 WHERE 品番='S'"_s);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'P1', 2, 0)"_s);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'P2', 0.5, 1)"_s);
        ReloadStock();
    }
    QString One(const QString& sql) const
    {
        const auto rows = Rows(sql);
        return rows.empty() ? u"<none>"_s : rows.front().join(u'|');
    }
    size_t Count(const QString& sql) const { return Rows(sql).size(); }
    void EnterAdd(const QString& goods, const QString& added)
    {
        // False asks for an ordinary add, which waits for input; true adds at once, as the
        // continuous add test shows.
        form_->StockAddManagement(goods, false);
        ASSERT_EQ(form_->ManageMode, 4);
        // The field is emptied first, since typed keys would be added to whatever the mode put
        // there.
        form_->NStockEdit->Clear();
        Type(form_->NStockEdit, added);
    }

    SetGoodsDialogs dialogs_;
    std::vector<QString> appended_;
    int selRowUpdates_ = 0;
    std::optional<testing_support::ScopedSeam<Tavrel::MovementsLinks>> links_;
};

// The new price of 80 belongs to the history row alone. The stock row keeps its price 50 and count
// 10 and takes over just the date, while the stock becomes 10 + 5 = 15.
TEST_F(StockAddChange, AnAddWritesOneWarehousingRowAndThePurchaseDateOnly)
{
    AddStock(u"A"_s, u"品物"_s, u"10"_s);
    Exec(u"UPDATE 在庫データ SET 仕入=50, 仕入個数=10, 仕入日='2024/01/01' WHERE 品番='A'"_s);
    ReloadStock();
    EnterAdd(u"A"_s, u"5"_s);
    form_->StockingFeeEdit->SetText(u"80"_s);
    form_->StockingDayEdit->SetText(u"2024/02/11"_s);
    boxes_->Answer(vcl::IDYES);
    form_->AddStockBtn->click();
    EXPECT_EQ(boxes_->Last().text, u"品番[A]の在庫追加してもよろしいですか"_s);

    // W-A is the row AddStock made; leaving it out makes One return the row the add wrote.
    EXPECT_EQ(One(u"SELECT 入庫数, 仕入, 日付, 種別 FROM 入庫履歴 WHERE 品番='A' AND ID<>'W-A'"_s), u"5|80|2024/02/11|0"_s);
    EXPECT_EQ(One(u"SELECT 仕入日, 仕入, 仕入個数, 在庫数 FROM 在庫データ WHERE 品番='A'"_s), u"2024/02/11|50|10|15"_s);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_s)->在庫数.value, 15.0);
    EXPECT_EQ(refreshes_, 1);
    EXPECT_EQ(selRowShows_, 1);
}

// Four sets added by collecting ship 4 × 2 = 8 of P1 and 4 × 0.5 = 2 of P2 and are recorded as
// kind 5. Added as they are, they ship nothing and are recorded as kind 0.
TEST_F(StockAddChange, ASetAddedByCollectingShipsItsComponentsAndAsItIsDoesNot)
{
    struct Case {
        const char* name;
        bool collect;
        size_t componentRows;
        int kind;
    };
    for (const Case& c : {Case{"collect", true, 2, 5}, Case{"as it is", false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 販売データ"_s);
        // Removes what the case before added and keeps the W- rows of AddStock, which carry the
        // starting counts.
        Exec(u"DELETE FROM 入庫履歴 WHERE ID NOT LIKE 'W-*'"_s);
        // The set is made in the first case and used again in the second, as a second AddSet would
        // insert the same goods numbers twice.
        if (!Stock.GetStockDataFromGoodsTurn(u"S"_s))
            AddSet();
        testing_support::ScriptedModal modal;
        modal.On<TSetMethodForm>([&c](TSetMethodForm& f) { (c.collect ? f.CollectBtn : f.AsItIsBtn)->click(); });
        EnterAdd(u"S"_s, u"4"_s);
        boxes_->Answer(vcl::IDYES);
        form_->AddStockBtn->click();
        // The dialog has to come up once in both cases; the kind of add is chosen there and not on
        // the form.
        EXPECT_EQ(modal.Shown().size(), 1u);
        EXPECT_EQ(Count(u"SELECT 品番 FROM 販売データ WHERE 種別=7"_s), c.componentRows);
        EXPECT_EQ(One(u"SELECT 入庫数, 種別 FROM 入庫履歴 WHERE 品番='S' AND ID<>'W-S'"_s),
                  u"4|%1"_s.arg(c.kind));
        if (c.collect) {
            EXPECT_EQ(One(u"SELECT 出庫数 FROM 販売データ WHERE 品番='P1'"_s), u"8"_s);
            EXPECT_EQ(One(u"SELECT 出庫数 FROM 販売データ WHERE 品番='P2'"_s), u"2"_s);
        }
    }
}

// A set added by collecting asks about its components' shortages on the counts read before
// the commit: a component another copy takes short between them and the commit, which the
// person was not asked about, is asked about after the rollback; a No refuses as before.
TEST_F(StockAddChange, ACollectedComponentTakenShortByAnotherCopyIsAskedAboutAgain)
{
    // The text is compared whole, so P2's question, which differs only in the goods number, is not
    // counted.
    const QString p1Question = u"品番[P1]の在庫数が0未満になります。\n処理を続行しますか。"_s;
    struct Case {
        const char* name;
        bool otherShips; // 5 of P1 while P2's question is up
        int p1Answer;    // when P1 is asked about
        bool stored;
    } const cases[] = {
        {"this copy alone", false, vcl::IDYES, true},
        {"another copy takes P1 short, yes", true, vcl::IDYES, true},
        {"another copy takes P1 short, no", true, vcl::IDNO, false}, // last: the form keeps its inputs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting state is rebuilt for each case, because the shipments of the other copy and
        // of the form change the counts.
        for (const QString& table : {u"群体マスタ"_s, u"入庫履歴"_s, u"販売データ"_s, u"在庫データ"_s})
            Exec(u"DELETE FROM "_s + table);
        AddSet();
        // P2 short for 4 sets (2 needed): asked about before the commit.
        Exec(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) VALUES ('P2', 'S-P2', 9, '2026/01/01', '090000', 2)"_s);
        // Lowered along with the shipment of 9 above, 10 - 9 = 1, so the row and its history
        // agree. Four sets need 2 of P2, which leaves -1 and brings up the first shortage
        // question.
        Exec(u"UPDATE 在庫データ SET 在庫数 = 1 WHERE 品番 = 'P2'"_s);
        ReloadStock();
        testing_support::ScriptedModal modal;
        modal.On<TSetMethodForm>([](TSetMethodForm& f) { f.CollectBtn->click(); });
        EnterAdd(u"S"_s, u"4"_s);
        const size_t before = boxes_->Shown().size();
        boxes_->Answer(vcl::IDYES); // 在庫追加してもよろしいですか
        // P1 covers the need at first (10 - 8 = 2). After the other copy ships 5 it no longer does
        // (5 - 8 = -3), and its question follows.
        AnswerShortagesWhileAnotherCopyShipsP1(c.otherShips, 5, c.p1Answer);
        form_->AddStockBtn->click();
        EXPECT_EQ(TimesShown(p1Question, before), c.otherShips ? 1 : 0);
        EXPECT_EQ(boxes_->Pending(), 0u);
        if (!c.stored) {
            EXPECT_EQ(boxes_->Last().text, u"「いいえ」を選択しましたので、処理を中止します。"_s);
        }
        // Kind 5 counts just the add made here, not the row AddSet left for S.
        EXPECT_EQ(Count(u"SELECT ID FROM 入庫履歴 WHERE 品番='S' AND 種別=5"_s), c.stored ? 1u : 0u);
        EXPECT_EQ(One(u"SELECT 出庫数 FROM 販売データ WHERE 品番='P1' AND 種別=7"_s), c.stored ? u"8"_s : u"<none>"_s);
        EXPECT_EQ(One(u"SELECT 出庫数 FROM 販売データ WHERE 品番='P2' AND 種別=7"_s), c.stored ? u"2"_s : u"<none>"_s);
    }
}

// With true the add happens inside the call, with a quantity of 1 and no button. The item goes to
// the main window through the append link, and no refresh is asked for.
TEST_F(StockAddChange, AContinuousAddOfAnUnlistedGoodsNumberIsAppendedWithoutAReload)
{
    AddStock(u"A"_s, u"品物"_s, u"2"_s);
    form_->StockAddManagement(u"A"_s, true);
    EXPECT_EQ(appended_, std::vector<QString>{u"A"_s});
    EXPECT_EQ(refreshes_, 0);
    EXPECT_EQ(One(u"SELECT 入庫数 FROM 入庫履歴 WHERE 品番='A' AND ID<>'W-A'"_s), u"1"_s);
    EXPECT_TRUE(boxes_->Shown().empty()) << "a continuous add asks nothing";
}

// Each case spoils one input of an otherwise valid add. The add must stop with that input's
// message, put the focus on the field named, stay in add mode and write nothing.
TEST_F(StockAddChange, AddValidationsStopInOrderWithTheirMessageAndFocus)
{
    AddStock(u"A"_s, u"品物"_s, u"10"_s);
    auto& f = *form_;
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString message;
        QWidget* focus;
    };
    // In the quantity case the focus leaves the field before it is blanked, so the exit rule runs
    // on the 5 that was typed and not on the blank. The focus check then shows that the refusal
    // brought the focus back.
    const Case cases[] = {
        {"goods number", [&] { f.GoodsTurnEdit->SetText(u" "_s); }, u"品番が入力されていません"_s, f.GoodsTurnEdit},
        {"in its own set", [&] { new QTreeWidgetItem(f.SetListView, {u"A"_s, u"x"_s, u"1"_s}); },
         u"セット商品構成の中で同じ品番は設定できません"_s, f.GoodsTurnEdit},
        {"quantity", [&] { Leave(); f.NStockEdit->SetText(u" "_s); }, u"[仕入個数]を入力してください。"_s, f.NStockEdit},
        {"trade name", [&] { f.TradeNameEdit->SetText({}); }, u"商品名が入力されていません"_s, f.TradeNameEdit},
        {"date", [&] { f.StockingDayEdit->SetText({}); }, u"仕入日が入力されていません"_s, f.StockingDayEdit},
        {"stock", [&] { f.StockNumEdit->SetText({}); }, u"在庫数が無効です。"_s, f.StockNumEdit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entering the mode again fills the fields afresh, so the input spoiled by the case before
        // does not stop this one.
        EnterAdd(u"A"_s, u"5"_s);
        c.spoil();
        boxes_->Answer(vcl::IDOK);
        f.AddStockBtn->click();
        EXPECT_EQ(boxes_->Last().text, c.message);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_EQ(f.ManageMode, 4);
        // The one row is the starting history of A.
        EXPECT_EQ(Count(u"SELECT ID FROM 入庫履歴"_s), 1u);
        // The component added by the second case would otherwise trip the own-set check in the
        // cases after it.
        f.SetListView->clear();
    }
}

// The trigger refuses just the update of the stock count of S, so the failure comes inside the
// add's writes, and whatever was written before it has to be undone, component shipments included.
TEST_F(StockAddChange, AFailedSumsWriteLeavesNoHistoryRowAndNoComponentShipment)
{
    AddSet();
    Exec(u"CREATE TRIGGER refuse_set_sums BEFORE UPDATE OF 在庫数 ON 在庫データ WHEN NEW.品番='S' "
         u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    testing_support::ScriptedModal modal;
    modal.On<TSetMethodForm>([](TSetMethodForm& f) { f.CollectBtn->click(); });
    EnterAdd(u"S"_s, u"1"_s);
    const QString entered = form_->NStockEdit->Text();
    // Yes to the question, then OK to the failure box.
    boxes_->Answer(vcl::IDYES).Answer(vcl::IDOK);
    form_->AddStockBtn->click();
    EXPECT_EQ(boxes_->Last().text, u"在庫追加に失敗しました。"_s);
    // The three are W-P1, W-P2 and W-S from AddSet.
    EXPECT_EQ(Count(u"SELECT ID FROM 入庫履歴"_s), 3u) << "only the rows made before";
    EXPECT_EQ(Count(u"SELECT ID FROM 販売データ"_s), 0u);
    // The shipments are also held in memory, where a database rollback does not reach, so that
    // list is checked separately.
    EXPECT_TRUE(std::none_of(Sales.begin(), Sales.end(), [](const ClsSalesData& s) { return s.Kind == skComponent; }));
    EXPECT_TRUE(form_->WarehousingHistory.empty());
    EXPECT_EQ(form_->ManageMode, 4);
    // The quantity stays in the field, so the add can be tried again without typing it anew.
    EXPECT_EQ(form_->NStockEdit->Text(), entered);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"P1"_s)->在庫数.value, 10.0);
}

// ---- stock change

TEST_F(StockAddChange, ANewGoodsNumberMovesShipmentsHistoryAndItsOwnSetRows)
{
    AddSet();
    // One shipment of S, so that there is a row in each of the three tables that has to follow the
    // new number.
    Exec(u"INSERT INTO 販売データ (ID, 品番, 出庫数, 販売日, 種別) VALUES ('X1', 'S', 1, '2024/01/02', 2)"_s);
    form_->StockChangeManagement(u"S"_s);
    form_->GoodsTurnEdit->SetText(u"S2"_s);
    boxes_->Answer(vcl::IDYES);
    form_->ChangeStockBtn->click();
    EXPECT_EQ(boxes_->Last().text, u"品番[S2]の在庫情報変更してもよろしいですか"_s);
    for (const QString& table : {u"在庫データ"_s, u"販売データ"_s, u"入庫履歴"_s}) {
        SCOPED_TRACE(table.toStdString());
        // None under the old number and exactly one under the new: the rows were moved, not
        // copied.
        EXPECT_EQ(Count(u"SELECT 品番 FROM %1 WHERE 品番='S'"_s.arg(table)), 0u);
        EXPECT_EQ(Count(u"SELECT 品番 FROM %1 WHERE 品番='S2'"_s.arg(table)), 1u);
    }
    // Both component rows hang on the parent number, and would be orphaned if they kept S.
    EXPECT_EQ(Count(u"SELECT 子品番 FROM 群体マスタ WHERE 親品番='S2'"_s), 2u);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"S"_s), nullptr);
    ASSERT_NE(form_->CurrentStock, nullptr);
    // The form's current row must be the entry now held by the list, not one kept from before the
    // change.
    EXPECT_EQ(form_->CurrentStock, Stock.GetStockDataFromGoodsTurn(u"S2"_s));
    EXPECT_EQ(selRowUpdates_, 1);
}

// The number is refused whether its holder is a live item (C) or sits in the trash folder 999999
// (T). A keeps its number, and the focus returns to the field to be corrected.
TEST_F(StockAddChange, ANumberInUseIsRefusedInTheTrashToo)
{
    AddStock(u"A"_s, u"品物"_s, u"1"_s);
    AddStock(u"C"_s, u"別"_s);
    AddStock(u"T"_s, u"捨てた"_s, {}, {}, 999999);
    for (const QString& taken : {u"C"_s, u"T"_s}) {
        SCOPED_TRACE(taken.toStdString());
        form_->StockChangeManagement(u"A"_s);
        form_->GoodsTurnEdit->SetText(taken);
        boxes_->Answer(vcl::IDOK);
        form_->ChangeStockBtn->click();
        EXPECT_EQ(boxes_->Last().text,
                  u"品番[%1]は既に登録済みです。\n\n以前同じ品番を使用して在庫削除した場合はごみ箱に残っている場合があります。"_s.arg(taken));
        EXPECT_EQ(QApplication::focusWidget(), form_->GoodsTurnEdit);
        EXPECT_EQ(Count(u"SELECT 品番 FROM 在庫データ WHERE 品番='A'"_s), 1u);
    }
}

// While the person reads the question, another copy of the program stores the new number:
// the change checks it again under the write lock and refuses it, so that no two items share
// one number and one history.
TEST_F(StockAddChange, ANumberAnotherCopyStoredAtTheQuestionIsRefused)
{
    AddStock(u"A"_s, u"品物"_s, u"4"_s);
    Exec(u"INSERT INTO 販売データ (ID, 品番, 出庫数, 販売日, 種別) VALUES ('X1', 'A', 1, '2024/01/02', 2)"_s);
    // A second connection to the same project file plays the other copy. It is opened before the
    // question, so that only the insert happens while the question is up.
    nsDAODataBase other;
    ASSERT_TRUE(other.Init());
    ASSERT_TRUE(other.GetDataBaseFromPath(DataBasePath(), false, false, Tavrel::GetProjectDBPassword()));
    form_->StockChangeManagement(u"A"_s);
    form_->GoodsTurnEdit->SetText(u"B"_s);
    // The number B is still free when the button is pressed and taken by the time Yes is given, so
    // a check made before the question alone would let it through.
    boxes_->AnswerAfter([&] { EXPECT_TRUE(other.Execute(u"INSERT INTO 在庫データ (品番, 商品名) VALUES ('B', '他の品')"_s)); },
                        vcl::IDYES)
        .Answer(vcl::IDOK);
    form_->ChangeStockBtn->click();
    // The question and the refusal, and no further box.
    ASSERT_EQ(boxes_->Shown().size(), 2u);
    EXPECT_EQ(boxes_->Last().text,
              u"品番[B]は既に登録済みです。\n\n以前同じ品番を使用して在庫削除した場合はごみ箱に残っている場合があります。"_s);
    EXPECT_EQ(Rows(u"SELECT 品番, 商品名 FROM 在庫データ ORDER BY 品番"_s),
              (std::vector<QStringList>{{u"A"_s, u"品物"_s}, {u"B"_s, u"他の品"_s}}));
    for (const QString& table : {u"販売データ"_s, u"入庫履歴"_s}) {
        SCOPED_TRACE(table.toStdString());
        // A has one shipment and one history row from the start; both must still be under A and
        // none under B.
        EXPECT_EQ(Count(u"SELECT 品番 FROM %1 WHERE 品番='A'"_s.arg(table)), 1u) << "nothing merged";
        EXPECT_EQ(Count(u"SELECT 品番 FROM %1 WHERE 品番='B'"_s.arg(table)), 0u);
    }
    EXPECT_EQ(form_->ManageMode, 3);
    EXPECT_EQ(QApplication::focusWidget(), form_->GoodsTurnEdit);
    // The form stays on A in change mode, as the row itself was not renamed.
    EXPECT_EQ(form_->CurrentStock, Stock.GetStockDataFromGoodsTurn(u"A"_s));
}

// Taking every component out of the list and storing the change clears the set flag and removes
// the composition rows.
TEST_F(StockAddChange, AnEmptiedSetListMakesAnOrdinaryItem)
{
    AddSet();
    form_->StockChangeManagement(u"S"_s);
    ASSERT_EQ(form_->SetListView->topLevelItemCount(), 2);
    form_->SetListView->setCurrentItem(form_->SetListView->topLevelItem(0));
    form_->DeleteSetBtn->click();
    // After the first removal the remaining component has moved up to index 0, so the same index
    // is used twice.
    form_->SetListView->setCurrentItem(form_->SetListView->topLevelItem(0));
    form_->DeleteSetBtn->click();
    boxes_->Answer(vcl::IDYES);
    form_->ChangeStockBtn->click();
    EXPECT_EQ(One(u"SELECT 群体 FROM 在庫データ WHERE 品番='S'"_s), u"0"_s);
    EXPECT_EQ(Count(u"SELECT 子品番 FROM 群体マスタ WHERE 親品番='S'"_s), 0u);
}

// Composition rows are written only when the person altered the list in the form. A mere rename
// leaves another copy's count or new component in place; a removal writes the form's own list over
// them, so P1 goes back from 3 to 2.
TEST_F(StockAddChange, AChangeKeepsTheComponentsAnotherCopyStoredUnlessThePersonChangedThem)
{
    struct Case {
        const char* name;
        QString other;          // what another copy writes while the form shows the set
        bool removeSecond;      // the person takes P2 out of the set list
        QString components;     // 子品番:個数 in order afterwards
    };
    const Case cases[] = {
        {"this copy alone renames", {}, false, u"P1:2 P2:0.5"_s},
        {"another copy's count stays", u"UPDATE 群体マスタ SET 個数=3 WHERE 子品番='P1'"_s, false, u"P1:3 P2:0.5"_s},
        {"another copy's new component stays",
         u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'P3', 1, 2)"_s, false,
         u"P1:2 P2:0.5 P3:1"_s},
        {"this copy alone takes one out", {}, true, u"P1:2"_s},
        {"both change the components: the last wins", u"UPDATE 群体マスタ SET 個数=3 WHERE 子品番='P1'"_s, true,
         u"P1:2"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        Exec(u"DELETE FROM 群体マスタ"_s);
        AddSet();
        // P3 is an item in stock but not part of S, ready for the case in which another copy adds
        // it.
        AddStock(u"P3"_s, u"部品3"_s, u"10"_s);
        ReloadStock();
        form_->StockChangeManagement(u"S"_s);
        ASSERT_EQ(form_->SetListView->topLevelItemCount(), 2);
        // Written after the form has loaded the set, so the list on the form is already out of
        // date when the change is stored.
        if (!c.other.isEmpty())
            testing_support::InAnotherCopy(c.other);
        // The name is changed in each case, so there is something to store even where the
        // components are left alone.
        form_->TradeNameEdit->SetText(u"新しいセット"_s);
        if (c.removeSecond) {
            form_->SetListView->setCurrentItem(form_->SetListView->topLevelItem(1));
            form_->DeleteSetBtn->click();
        }
        boxes_->Answer(vcl::IDYES);
        form_->ChangeStockBtn->click();
        EXPECT_EQ(One(u"SELECT 商品名, 群体 FROM 在庫データ WHERE 品番='S'"_s), u"新しいセット|1"_s);
        QStringList stored;
        // Read in the stored order, so a row moved to another place would show up too.
        for (const QStringList& row : Rows(u"SELECT 子品番, 個数 FROM 群体マスタ WHERE 親品番='S' ORDER BY 順位"_s))
            stored << row.join(u':');
        EXPECT_EQ(stored.join(u' '), c.components);
    }
}

// In both halves the row the form shows is altered by SQL and the list is not read again, so the
// form still works from what it loaded. It has to find out at the write that the row has gone to
// the trash or no longer exists.
TEST_F(StockAddChange, AnotherCopysDeleteAndTrashMoveSurviveTheChange)
{
    AddStock(u"A"_s, u"品物"_s, u"4"_s);
    Exec(u"UPDATE 在庫データ SET 仕入個数=4 WHERE 品番='A'"_s);
    ReloadStock();

    // Moved to the trash and taken back from elsewhere while the form shows the row: for the
    // change begun from a live list, a row deleted. Nothing is written onto it.
    form_->StockChangeManagement(u"A"_s);
    // The count of 3 is written along with the move, so the check below can tell whether the form
    // put its old 4 back.
    Exec(u"UPDATE 在庫データ SET フォルダＩＤ=999999, 仕入個数=3 WHERE 品番='A'"_s);
    form_->TradeNameEdit->SetText(u"新しい名"_s);
    boxes_->Answer(vcl::IDYES).Answer(vcl::IDOK);
    form_->ChangeStockBtn->click();
    EXPECT_TRUE(boxes_->Last().text.startsWith(u"指定の品番[A]の在庫情報は他のTavrelによって削除されたか"_s))
        << boxes_->Last().text.toStdString();
    // Name, folder and count are all as the other side left them; the new name was not stored.
    EXPECT_EQ(One(u"SELECT 商品名, フォルダＩＤ, 仕入個数 FROM 在庫データ WHERE 品番='A'"_s), u"品物|999999|3"_s);

    // Deleted from elsewhere: the rename is undone with the rest.
    form_->StockChangeManagement(u"A"_s);
    Exec(u"DELETE FROM 在庫データ WHERE 品番='A'"_s);
    // A rename also moves the history, which makes this the case where a part of the change could
    // be left behind.
    form_->GoodsTurnEdit->SetText(u"B"_s);
    boxes_->Answer(vcl::IDYES).Answer(vcl::IDOK);
    form_->ChangeStockBtn->click();
    EXPECT_EQ(boxes_->Last().text,
              u"指定の品番[A]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s);
    // The history row outlives the deleted stock row and must still be under A, as the move to B
    // is undone.
    EXPECT_EQ(Count(u"SELECT 品番 FROM 入庫履歴 WHERE 品番='A'"_s), 1u);
    EXPECT_EQ(Count(u"SELECT 品番 FROM 入庫履歴 WHERE 品番='B'"_s), 0u);
    EXPECT_EQ(form_->ManageMode, 3);
    // The number typed stays in the field after the refusal.
    EXPECT_EQ(form_->GoodsTurnEdit->Text(), u"B"_s);
}

// A commit's failure box names what its writes met, never a reason reported before them: here
// one reported while the person reads the question (another window's failed read), while
// another copy removes a row the writes need, which they find missing without any reason of
// the engine's.
TEST_F(StockAddChange, AReasonReportedBeforeTheWritesIsNotNamedInTheirFailureBox)
{
    // A text that occurs in none of the expected messages, so finding it in the details can only
    // mean the earlier report was carried over.
    const QString unrelated = u"another window could not read its table"_s;
    const QString componentGone = u"セット商品の構成要素(品番:P1)の在庫情報が取得できません。\n処理を中止します。"_s;
    struct Case {
        const char* name;
        std::function<void()> enter; // the mode and inputs
        // A plain function pointer is enough, as these lambdas capture nothing; the button is
        // fetched from the form at the moment of the click.
        TButton* (*button)(TWarehousingForm&);
        const char* removed; // the goods number another copy removes meanwhile
        QString message;
    };
    // Three ways to reach a commit: composing a new set, adding to a set and changing an item. The
    // first two miss the component P1, the third the item A itself.
    const Case cases[] = {
        {"a new set",
         [this] {
             form_->CallWarehousingManage();
             form_->GoodsTurnEdit->SetText(u"N"_s);
             form_->TradeNameEdit->SetText(u"新しいセット"_s);
             form_->NStockEdit->Clear();
             Type(form_->NStockEdit, u"1"_s);
             new QTreeWidgetItem(form_->SetListView, {u"P1"_s, {}, u"1"_s});
             new QTreeWidgetItem(form_->SetListView, {u"P2"_s, {}, u"1"_s});
         },
         [](TWarehousingForm& f) { return f.WarehousingManagementBtn; }, "P1", componentGone},
        {"an add to a set by collecting", [this] { EnterAdd(u"S"_s, u"1"_s); },
         [](TWarehousingForm& f) { return f.AddStockBtn; }, "P1", componentGone},
        {"a change", [this] { form_->StockChangeManagement(u"A"_s); },
         [](TWarehousingForm& f) { return f.ChangeStockBtn; }, "A",
         u"指定の品番[A]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s},
    };
    // One script serves all cases. The change does not use it, as A is not a set and nothing asks
    // how it is composed.
    testing_support::ScriptedModal modal;
    modal.On<TSetMethodForm>([](TSetMethodForm& f) { f.CollectBtn->click(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 群体マスタ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        AddSet();
        AddStock(u"A"_s, u"品物"_s, u"4"_s);
        // The form takes in its rows here, before the removal, so it believes P1 or A is still
        // present.
        c.enter();
        const size_t shown = boxes_->Shown().size();
        boxes_->AnswerAfter(
                  [&] {
                      // Reported before the Yes is given, and so before the writes begin; that is
                      // the moment at which an old reason could slip into their failure box.
                      vcl::ReportFailure(unrelated);
                      Exec(u"DELETE FROM 在庫データ WHERE 品番='%1'"_s.arg(QString::fromLatin1(c.removed)));
                  },
                  vcl::IDYES)
            .Answer(vcl::IDOK);
        c.button(*form_)->click();
        ASSERT_EQ(boxes_->Shown().size(), shown + 2) << "the question, then the failure";
        EXPECT_EQ(boxes_->Last().text, c.message);
        // The message may be right while the details still hold the foreign reason, so the details
        // are checked on their own.
        EXPECT_FALSE(boxes_->Last().details.contains(unrelated)) << boxes_->Last().details.toStdString();
    }
}

} // namespace
} // namespace warehousing_testing
