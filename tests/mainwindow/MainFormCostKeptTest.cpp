// A cost that was not made of a purchase (a set composed from stock, a cost typed without a
// unit price) through the main window's docked form: shown as stored once the history grid
// follows, kept by a change of anything else or a price typed and taken back, and carried by a
// stock add into its history row. Figures stored with more decimals than the form shows keep
// them, and the stock money follows the count the form shows. A purchase the person enters and
// leaves, or types and takes back, keeps its stored tax and cost.
#include "tests/mainwindow/MainFormCommandsFixture.h"

#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

class MainFormCostKept : public MainFormCommands {
protected:
    void SetUp() override
    {
        MainFormCommands::SetUp();
        // A006 = A004 + 2 × A005, three of them composed by collecting the components' stock:
        // its cost is the components' (220 + 2 × 165), no unit price of its own.
        AddItem(u"A004"_s, u"原価"_s, u"220"_s, 10, 7);
        AddItem(u"A005"_s, u"原価"_s, u"165"_s, 10, 4);
        AddItem(u"A006"_s, u"原価, 群体"_s, u"550, 1"_s, 3, 3, 5);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('A006', 'A004', 1, 0)"_s);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('A006', 'A005', 2, 1)"_s);
        // A cost typed with the unit price left empty, and one made of a purchase.
        AddItem(u"B001"_s, u"原価"_s, u"220"_s, 10, 10);
        AddItem(u"C001"_s, u"仕入, 仕入税, 原価"_s, u"100, 10, 110"_s, 5, 5);
        // Figures imported with more decimals than the form shows, and an item without a cost.
        AddItem(u"D001"_s, u"仕入, 原価"_s, u"100.125, 100.125"_s, 8, 8);
        AddItem(u"E001"_s, {}, {}, 3, 3);
        // A typed cost whose add proposes an order quantity.
        AddItem(u"F001"_s, u"原価, 発注量"_s, u"220, 5"_s, 10, 10);
        ShowMainWindow();
    }

    // A stock row whose count and stock money agree with its one warehousing row of `warehoused`
    // (kind `kind`, at the row's cost) and the components' shipments that left `count`.
    void AddItem(const QString& goods, const QString& columns, const QString& values, double warehoused,
                 double count, int kind = 0) const
    {
        const QString separator = columns.isEmpty() ? QString() : u", "_s;
        AddStock(goods, columns + separator + u"在庫数"_s, values + separator + QString::number(count));
        Exec(u"UPDATE 在庫データ SET 在庫金額 = 原価 * 在庫数 WHERE 品番 = '%1'"_s.arg(goods));
        Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 原価, 日付, 時刻, 種別) "
             "SELECT 'W-%1', 品番, %2, 原価, '2026/01/01', '090000', %3 FROM 在庫データ WHERE 品番 = '%1'"_s
                 .arg(goods)
                 .arg(warehoused)
                 .arg(kind));
        if (count < warehoused)
            Exec(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) "
                 "VALUES ('%1', 'P-%1', %2, '2026/01/01', '100000', 7)"_s.arg(goods)
                     .arg(warehoused - count));
    }
    // Clicks the goods in the list, the docked form showing it as the reference view does, and
    // waits until the history grid has followed.
    static void Show(const QString& goods)
    {
        if (!MainForm->StockRefBtn->Down())
            MainForm->StockRefBtn->click();
        ClickCell(1, RowOf(goods));
        // The list shows the clicked row a moment after the click.
        ASSERT_TRUE(QTest::qWaitFor([&goods] { return WarehousingForm->GoodsTurnEdit->Text() == goods; }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([] { return !WarehousingForm->HistoryRefTimer.isActive(); }, 3000));
        Settle();
    }
    static void Type(QWidget* control, const QString& text)
    {
        QApplication::setActiveWindow(control->window());
        control->setFocus();
        QTest::keyClicks(control, text);
    }
    QString Stored(const QString& goods) const
    {
        const auto rows = Rows(u"SELECT 仕入, 原価, 在庫金額, 在庫数 FROM 在庫データ WHERE 品番 = '%1'"_s.arg(goods));
        return rows.empty() ? u"<none>"_s : rows.front().join(u'|');
    }
    // Clicks into a field as the mouse does.
    static void ClickInto(TMemo* field)
    {
        QApplication::setActiveWindow(field->window());
        QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_EQ(QApplication::focusWidget(), field);
    }
    QString ProjectStockValue() const { return Rows(u"SELECT SUM(在庫金額) FROM 在庫データ"_s).front().front(); }
    // The cases' rows, each of ten in stock with its purchase (仕入, 仕入税, 原価), shown in the list.
    template <class Cases>
    void AddPurchaseRows(const Cases& cases)
    {
        for (const auto& c : cases)
            AddItem(c.goods, u"仕入, 仕入税, 原価"_s, c.purchase, 10, 10);
        MainForm->DispLatestInfo(false, false);
        Settle();
    }
    // Presses the docked form's 在庫追加 or 在庫変更, answers its question with Yes and checks
    // 仕入|仕入税|原価|在庫金額 of the stored row and, for an add, 仕入|仕入税|原価 of its history row.
    void CommitAndCheck(bool add, const QString& goods, const QString& stored, const QString& history)
    {
        const std::size_t boxes = boxes_.Shown().size();
        boxes_.Answer(vcl::IDYES);
        (add ? WarehousingForm->AddStockBtn : WarehousingForm->ChangeStockBtn)->click();
        ASSERT_EQ(boxes_.Shown().size(), boxes + 1) << "the question alone";
        const auto rows = Rows(u"SELECT 仕入, 仕入税, 原価, 在庫金額 FROM 在庫データ WHERE 品番 = '%1'"_s.arg(goods));
        EXPECT_EQ(rows.empty() ? u"<none>"_s : rows.front().join(u'|'), stored);
        const auto added = Rows(u"SELECT 仕入, 仕入税, 原価 FROM 入庫履歴 WHERE 品番 = '%1' AND ID <> 'W-%1'"_s.arg(goods));
        if (add)
            EXPECT_EQ(added, (std::vector<QStringList>{history.split(u'|')}));
        else
            EXPECT_TRUE(added.empty());
    }
};

TEST_F(MainFormCostKept, TheFormShowsTheStoredCostAndAChangeOfTheNoteKeepsIt)
{
    const struct {
        QString goods;
        QString cost, money; // as the form shows them
        QString quantity;    // as the history row shown leaves it: a composition's empties it
        QString stored;
    } cases[] = {
        {u"A006"_s, u"550"_s, u"1,650"_s, {}, u"|550|1650|3"_s},
        {u"B001"_s, u"220"_s, u"2,200"_s, u"10"_s, u"|220|2200|10"_s},
        {u"C001"_s, u"110"_s, u"550"_s, u"5"_s, u"100|110|550|5"_s},
        {u"D001"_s, u"100.12"_s, u"801"_s, u"8"_s, u"100.125|100.125|801|8"_s},
        {u"E001"_s, {}, {}, u"3"_s, u"|||3"_s}, // no stock money without a cost, as the list shows
    };
    const QString value = ProjectStockValue();
    ASSERT_EQ(value, u"9601"_s); // 1,540 + 660 + 1,650 + 2,200 + 550 + 801 + 2,200
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods.toStdString());
        ASSERT_EQ(Stored(c.goods), c.stored);
        Show(c.goods);
        EXPECT_EQ(WarehousingForm->CostEdit->Text(), c.cost);
        EXPECT_EQ(WarehousingForm->StockMoneyEdit->Text(), c.money);
        EXPECT_EQ(WarehousingForm->NStockEdit->Text(), c.quantity);

        MainForm->StockChangeBtn->click();
        ASSERT_EQ(WarehousingForm->ManageMode, 3);
        EXPECT_EQ(WarehousingForm->CostEdit->Text(), c.cost);
        WarehousingForm->NoteEdit->SetText(u"棚の奥"_s);
        boxes_.Answer(vcl::IDYES);
        WarehousingForm->ChangeStockBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"品番[%1]の在庫情報変更してもよろしいですか"_s.arg(c.goods));
        EXPECT_EQ(Rows(u"SELECT 備考 FROM 在庫データ WHERE 品番 = '%1'"_s.arg(c.goods)).front().front(), u"棚の奥"_s);
        EXPECT_EQ(Stored(c.goods), c.stored) << "the change of the note alone keeps the cost and the stock money";
        EXPECT_EQ(ProjectStockValue(), value);
        Show(c.goods);
        EXPECT_EQ(WarehousingForm->CostEdit->Text(), c.cost) << "shown again after the change";
    }
}

TEST_F(MainFormCostKept, AStockAddCountsOnAtTheStoredCostAndGivesItToItsHistoryRow)
{
    const struct {
        QString goods;
        QString moneyShown; // after 1 is typed into the quantity
        QString stored;
    } cases[] = {
        {u"B001"_s, u"2,420"_s, u"|220|2420|11"_s},
        {u"C001"_s, u"660"_s, u"100|110|660|6"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods.toStdString());
        Show(c.goods);
        MainForm->AddStockBtn->click();
        ASSERT_EQ(WarehousingForm->ManageMode, 4);
        WarehousingForm->NStockEdit->SetText({});
        Type(WarehousingForm->NStockEdit, u"1"_s);
        EXPECT_EQ(WarehousingForm->StockMoneyEdit->Text(), c.moneyShown);
        boxes_.Answer(vcl::IDYES);
        WarehousingForm->AddStockBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"品番[%1]の在庫追加してもよろしいですか"_s.arg(c.goods));
        EXPECT_EQ(Stored(c.goods), c.stored);
        const QString cost = c.stored.section(u'|', 1, 1);
        EXPECT_EQ(Rows(u"SELECT 入庫数, 原価 FROM 入庫履歴 WHERE 品番 = '%1' AND ID <> 'W-%1'"_s.arg(c.goods)),
                  (std::vector<QStringList>{{u"1"_s, cost}}))
            << "the added piece carries the item's cost";
    }
}

TEST_F(MainFormCostKept, APriceTypedAndTakenBackBringsTheStoredCostBack)
{
    // B001's cost was typed with no unit price. The changes come first and keep the count; each
    // add then puts one piece on the count the one before left.
    const struct {
        const char* name;
        bool add;     // 在庫追加 of one piece, else 在庫変更
        bool expense; // 経費１ typed, else 仕入
        bool undo;    // taken back with Ctrl+Z, else Backspace
        QString money; // shown once the figure is taken back
        QString stored;
    } cases[] = {
        {"change, price, Backspace", false, false, false, u"2,200"_s, u"|220|2200|10"_s},
        {"change, price, Ctrl+Z", false, false, true, u"2,200"_s, u"|220|2200|10"_s},
        {"change, expense, Backspace", false, true, false, u"2,200"_s, u"|220|2200|10"_s},
        {"add, price, Backspace", true, false, false, u"2,420"_s, u"|220|2420|11"_s},
        {"add, expense, Ctrl+Z", true, true, true, u"2,640"_s, u"|220|2640|12"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(u"B001"_s);
        if (c.add) {
            MainForm->AddStockBtn->click();
            ASSERT_EQ(WarehousingForm->ManageMode, 4);
            Type(WarehousingForm->NStockEdit, u"1"_s);
        } else {
            MainForm->StockChangeBtn->click();
            ASSERT_EQ(WarehousingForm->ManageMode, 3);
        }
        TMemo* const figure = c.expense ? WarehousingForm->ProcessCostEdit : WarehousingForm->StockingFeeEdit;
        Type(figure, u"5"_s);
        ASSERT_EQ(WarehousingForm->CostEdit->Text(), c.expense ? u"5"_s : u"5.5"_s) << "the typed figure makes the cost";
        if (c.undo)
            QTest::keyClick(figure, Qt::Key_Z, Qt::ControlModifier);
        else
            QTest::keyClick(figure, Qt::Key_Backspace);
        ASSERT_TRUE(figure->Text().isEmpty());
        EXPECT_EQ(WarehousingForm->CostEdit->Text(), u"220"_s);
        EXPECT_EQ(WarehousingForm->StockMoneyEdit->Text(), c.money);

        boxes_.Answer(vcl::IDYES);
        (c.add ? WarehousingForm->AddStockBtn : WarehousingForm->ChangeStockBtn)->click();
        EXPECT_EQ(Stored(u"B001"_s), c.stored);
        if (c.add) {
            EXPECT_EQ(Rows(u"SELECT DISTINCT 原価 FROM 入庫履歴 WHERE 品番 = 'B001' AND ID <> 'W-B001'"_s),
                      std::vector<QStringList>{{u"220"_s}})
                << "the added pieces carry the stored cost";
        }
    }
}

TEST_F(MainFormCostKept, AStockAddProposingTheOrderQuantityShowsTheMoneyOfTheCountItShows)
{
    Show(u"F001"_s);
    MainForm->AddStockBtn->click();
    ASSERT_EQ(WarehousingForm->ManageMode, 4);
    EXPECT_EQ(WarehousingForm->NStockEdit->Text(), u"5"_s);
    EXPECT_EQ(WarehousingForm->StockNumEdit->Text(), u"15"_s);
    EXPECT_EQ(WarehousingForm->StockMoneyEdit->Text(), u"3,300"_s);
    boxes_.Answer(vcl::IDYES);
    WarehousingForm->AddStockBtn->click();
    EXPECT_EQ(Stored(u"F001"_s), u"|220|3300|15"_s);
}

TEST_F(MainFormCostKept, APurchaseThePersonDoesNotChangeKeepsItsStoredTaxAndCost)
{
    // The shop's rate is 10 %. G rows were taken in at a reduced 8 %: the proposed tax of 100
    // replaced by 80. H rows come from a supplier without tax: the proposed tax of 150 cleared.
    // A D row an import stored with more decimals than the form shows.
    enum class Road {
        ChangeClick,       // 在庫変更: a click into 仕入, then a note typed
        ChangeTypedUndone, // 在庫変更: 9 typed into 仕入 and taken back with Ctrl+Z
        ChangePrice,       // 在庫変更: a new price typed, then a note (the control)
        AddEnterWalk,      // 在庫追加: Enter from the first field to 仕入数, 1 typed
        AddClick,          // 在庫追加: a click into 仕入, then into 仕入数, 1 typed
    };
    const struct {
        const char* name;
        QString goods;
        QString purchase; // 仕入, 仕入税, 原価 as stored
        Road road;
        int accuracy; // of money figures; -1 keeps the project's
        QString tax, cost; // the form's, before the commit
        QString stored;    // 仕入|仕入税|原価|在庫金額 after the commit
        QString history;   // 仕入|仕入税|原価 of the add's history row
    } cases[] = {
        {"8 %, change, click", u"G1"_s, u"1000, 80, 1080"_s, Road::ChangeClick, -1, u"80"_s, u"1,080"_s,
         u"1000|80|1080|10800"_s, {}},
        {"no tax, change, click", u"H1"_s, u"1500, NULL, 1500"_s, Road::ChangeClick, -1, {}, u"1,500"_s,
         u"1500||1500|15000"_s, {}},
        {"8 %, change, typed and undone", u"G2"_s, u"1000, 80, 1080"_s, Road::ChangeTypedUndone, -1, u"80"_s,
         u"1,080"_s, u"1000|80|1080|10800"_s, {}},
        {"no tax, change, typed and undone", u"H2"_s, u"1500, NULL, 1500"_s, Road::ChangeTypedUndone, -1, {},
         u"1,500"_s, u"1500||1500|15000"_s, {}},
        {"8 %, add, Enter walk", u"G3"_s, u"1000, 80, 1080"_s, Road::AddEnterWalk, -1, u"80"_s, u"1,080"_s,
         u"1000|80|1080|11880"_s, u"1000|80|1080"_s},
        {"no tax, add, Enter walk", u"H3"_s, u"1500, NULL, 1500"_s, Road::AddEnterWalk, -1, {}, u"1,500"_s,
         u"1500||1500|16500"_s, u"1500||1500"_s},
        {"8 %, add, click", u"G4"_s, u"1000, 80, 1080"_s, Road::AddClick, -1, u"80"_s, u"1,080"_s,
         u"1000|80|1080|11880"_s, u"1000|80|1080"_s},
        {"no tax, add, click", u"H4"_s, u"1500, NULL, 1500"_s, Road::AddClick, -1, {}, u"1,500"_s, u"1500||1500|16500"_s,
         u"1500||1500"_s},
        {"8 %, whole yen, change, click", u"G5"_s, u"1000, 80, 1080"_s, Road::ChangeClick, 0, u"80"_s, u"1,080"_s,
         u"1000|80|1080|10800"_s, {}},
        {"imported decimals, whole yen, change, click", u"D1"_s, u"100.125, NULL, 100.125"_s, Road::ChangeClick, 0,
         {}, u"100.12"_s, u"100.125||100.125|1001.25"_s, {}},
        // A price the person changes still gets today's tax and a cost worked out of it.
        {"8 %, a new price", u"G6"_s, u"1000, 80, 1080"_s, Road::ChangePrice, -1, u"200"_s, u"2,200"_s,
         u"2000|200|2200|22000"_s, {}},
        {"no tax, a new price", u"H6"_s, u"1500, NULL, 1500"_s, Road::ChangePrice, -1, u"200"_s, u"2,200"_s,
         u"2000|200|2200|22000"_s, {}},
    };
    ASSERT_EQ(RateInf.RATE01, u"10"_s);
    AddPurchaseRows(cases);
    TWarehousingForm& form = *WarehousingForm;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QScopedValueRollback accuracy(RateInf.ACCURACY, c.accuracy < 0 ? RateInf.ACCURACY : c.accuracy);
        Show(c.goods);
        const bool add = c.road == Road::AddEnterWalk || c.road == Road::AddClick;
        (add ? MainForm->AddStockBtn : MainForm->StockChangeBtn)->click();
        ASSERT_EQ(form.ManageMode, add ? 4 : 3);
        QApplication::setActiveWindow(MainForm);
        switch (c.road) {
        case Road::ChangeClick:
            ClickInto(form.StockingFeeEdit);
            Type(form.NoteEdit, u"shelf 2"_s);
            break;
        case Road::ChangeTypedUndone:
            Type(form.StockingFeeEdit, u"9"_s);
            ASSERT_EQ(form.StockingFeeEdit->Text(), u"9"_s);
            QTest::keyClick(form.StockingFeeEdit, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_NE(form.StockingFeeEdit->Text(), u"9"_s);
            break;
        case Road::ChangePrice:
            Type(form.StockingFeeEdit, u"2000"_s);
            Type(form.NoteEdit, u"new price"_s);
            break;
        case Road::AddEnterWalk: {
            bool throughPrice = false;
            for (int i = 0; i < 30 && QApplication::focusWidget() != form.NStockEdit; ++i) {
                throughPrice = throughPrice || QApplication::focusWidget() == form.StockingFeeEdit;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            ASSERT_EQ(QApplication::focusWidget(), form.NStockEdit);
            EXPECT_TRUE(throughPrice) << "the walk goes through 仕入";
            QTest::keyClicks(form.NStockEdit, u"1"_s);
            break;
        }
        case Road::AddClick:
            ClickInto(form.StockingFeeEdit);
            ClickInto(form.NStockEdit);
            QTest::keyClicks(form.NStockEdit, u"1"_s);
            break;
        }
        EXPECT_EQ(form.StockingTaxEdit->Text(), c.tax);
        EXPECT_EQ(form.CostEdit->Text(), c.cost);

        CommitAndCheck(add, c.goods, c.stored, c.history);
    }
}

TEST_F(MainFormCostKept, TheFiguresFollowOnlyWhatThePersonChangesByValue)
{
    enum class Road {
        CutOnLeaving,     // a price with a fraction typed into 仕入, then a note typed
        CostThenClick,    // 原価 typed, a click into 仕入 and out to a note
        CostThenPrice,    // 原価 typed, then a new price (the control)
        CostThenUpWalk,   // 在庫追加: 原価 typed, Up through 仕入, a click into 仕入数, 1 typed
        StoredPriceTyped, // the stored price typed in full into 仕入, then a note typed
    };
    const struct {
        const char* name;
        QString goods;
        QString purchase; // 仕入, 仕入税, 原価 as stored
        Road road;
        bool add;
        int accuracy, taxRounding, taxDecimals;
        QString typed;     // into 仕入 or 原価
        QString fee, tax, cost; // the form's, before the commit
        QString stored;    // 仕入|仕入税|原価|在庫金額 after the commit
        QString history;   // 仕入|仕入税|原価 of the add's history row
    } cases[] = {
        {"whole yen, rounded up, change", u"J1"_s, u"1500, NULL, 1500"_s, Road::CutOnLeaving, false, 0, 1, 0,
         u"2000.5"_s, u"2,000"_s, u"200"_s, u"2,200"_s, u"2000|200|2200|22000"_s, {}},
        {"whole yen, rounded up, add", u"J2"_s, u"1500, NULL, 1500"_s, Road::CutOnLeaving, true, 0, 1, 0,
         u"2000.5"_s, u"2,000"_s, u"200"_s, u"2,200"_s, u"1500||1500|16500"_s, u"2000|200|2200"_s},
        {"whole yen, default rounding, change", u"J3"_s, u"1500, NULL, 1500"_s, Road::CutOnLeaving, false, 0, 0, 2,
         u"1000.5"_s, u"1,000"_s, u"100"_s, u"1,100"_s, u"1000|100|1100|11000"_s, {}},
        {"a typed cost, a click through the price", u"K1"_s, u"1000, 80, 1080"_s, Road::CostThenClick, false, -1, 0, 2,
         u"1200"_s, u"1,000"_s, u"80"_s, u"1,200"_s, u"1000|80|1200|12000"_s, {}},
        {"a typed cost, then a new price", u"K2"_s, u"1000, 80, 1080"_s, Road::CostThenPrice, false, -1, 0, 2,
         u"1200"_s, u"2,000"_s, u"200"_s, u"2,200"_s, u"2000|200|2200|22000"_s, {}},
        {"a typed cost, the Up walk through the price", u"K3"_s, u"1000, 80, 1080"_s, Road::CostThenUpWalk, true, -1, 0,
         2, u"1200"_s, u"1,000"_s, u"80"_s, u"1,200"_s, u"1000|80|1080|11880"_s, u"1000|80|1200"_s},
        {"three decimals, the stored price typed", u"L1"_s, u"100.125, 8.01, 108.135"_s, Road::StoredPriceTyped,
         false, 3, 0, 2, u"100.125"_s, u"100.12"_s, u"8.01"_s, u"108.13"_s, u"100.125|8.01|108.135|1081.35"_s, {}},
    };
    ASSERT_EQ(RateInf.RATE01, u"10"_s);
    AddPurchaseRows(cases);
    TWarehousingForm& form = *WarehousingForm;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QScopedValueRollback accuracy(RateInf.ACCURACY, c.accuracy < 0 ? RateInf.ACCURACY : c.accuracy);
        const QScopedValueRollback rounding(RateInf.RATETYP01, c.taxRounding);
        const QScopedValueRollback taxDecimals(RateInf.RATEACCURACY01, c.taxDecimals);
        Show(c.goods);
        (c.add ? MainForm->AddStockBtn : MainForm->StockChangeBtn)->click();
        ASSERT_EQ(form.ManageMode, c.add ? 4 : 3);
        QApplication::setActiveWindow(MainForm);
        switch (c.road) {
        case Road::CutOnLeaving:
        case Road::StoredPriceTyped:
            Type(form.StockingFeeEdit, c.typed);
            c.add ? Type(form.NStockEdit, u"1"_s) : Type(form.NoteEdit, u"shelf 3"_s);
            break;
        case Road::CostThenClick:
            Type(form.CostEdit, c.typed);
            ClickInto(form.StockingFeeEdit);
            Type(form.NoteEdit, u"shelf 3"_s);
            break;
        case Road::CostThenPrice:
            Type(form.CostEdit, c.typed);
            Type(form.StockingFeeEdit, u"2000"_s);
            Type(form.NoteEdit, u"shelf 3"_s);
            break;
        case Road::CostThenUpWalk: {
            Type(form.CostEdit, c.typed);
            bool throughPrice = false;
            for (int i = 0; i < 6 && !throughPrice; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
                throughPrice = QApplication::focusWidget() == form.StockingFeeEdit;
            }
            ASSERT_TRUE(throughPrice) << "the walk reaches 仕入";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            ClickInto(form.NStockEdit);
            QTest::keyClicks(form.NStockEdit, u"1"_s);
            break;
        }
        }
        EXPECT_EQ(form.StockingFeeEdit->Text(), c.fee);
        EXPECT_EQ(form.StockingTaxEdit->Text(), c.tax);
        EXPECT_EQ(form.CostEdit->Text(), c.cost);

        CommitAndCheck(c.add, c.goods, c.stored, c.history);
    }
}

} // namespace
} // namespace testing_support
