// The main window's 出庫 with several rows, each shipment window left to its own timer, and
// its 返品, which opens the shipment window's return view.
#include "controls/XnsGrid.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "movements/DeliveryFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WholeFile.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/SmallDisk.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainFormCommands;

class MainFormShipmentRun : public MainFormCommands {
protected:
    // Nothing pressed: the window's own timer commits the shipment, or gives up on it.
    static void LeaveToTheTimer(TDeliveryForm& f)
    {
        EXPECT_TRUE(f.DeliveryTimer->Enabled());
        for (int waited = 0; waited < 3000 && f.ContinuousShip; waited += 20)
            QTest::qWait(20);
        EXPECT_FALSE(f.ContinuousShip);
    }
    // The totals row's cell of the column.
    static QString Total(int id)
    {
        MainForm->StockGrid->Repaint();
        return MainForm->StockGrid->GetCells(ColOf(id), 1);
    }
};

TEST_F(MainFormShipmentRun, AnEmptyRunShipsNothingAndOpensNoWindow)
{
    ShowMainWindow();
    EXPECT_TRUE(DeliveryForm->AutomaticShipmentManagements({}));
    EXPECT_TRUE(modal_.Shown().empty());
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(MainFormShipmentRun, SeveralSelectedRowsShipOneEachWithoutConfirmation)
{
    for (const QString& goods : {u"A"_s, u"B"_s, u"C"_s})
        AddStockWithCount(goods, 5);
    ShowMainWindow();
    SelectRows(2, 4);
    boxes_.Answer(vcl::IDYES); // the main window's warning; any other box fails
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        LeaveToTheTimer(f);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    MainForm->ShipmentBtn->click();
    EXPECT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(modal_.Shown().size(), 3u);
    EXPECT_EQ(Rows(u"SELECT 品番, 出庫数, 種別 FROM 販売データ ORDER BY 品番"_s),
              (std::vector<QStringList>{{u"A"_s, u"1"_s, u"2"_s}, {u"B"_s, u"1"_s, u"2"_s}, {u"C"_s, u"1"_s, u"2"_s}}));
    for (const QString& goods : {u"A"_s, u"B"_s, u"C"_s}) {
        EXPECT_EQ(StoredCount(goods), 4) << goods.toStdString();
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(goods)->在庫数.value, 4) << goods.toStdString();
    }
}

// The run's windows write nothing; its rows are stored after them, and only then do the list,
// its totals and the docked form show the new counts.
TEST_F(MainFormShipmentRun, AfterTheRunTheListItsTotalsAndTheDockedFormShowWhatIsStored)
{
    for (const QString& goods : {u"A"_s, u"B"_s, u"C"_s})
        AddStockWithCount(goods, 5);
    ShowColumns({dfGoodsTurn, dfTradeName, dfStockCount});
    ShowMainWindow();
    if (!MainForm->StockRefBtn->Down())
        MainForm->StockRefBtn->click();
    ASSERT_EQ(Total(dfStockCount), u"15"_s);
    SelectRows(RowOf(u"A"_s), RowOf(u"C"_s));
    boxes_.Answer(vcl::IDYES);
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) { LeaveToTheTimer(f); });
    MainForm->ShipmentBtn->click();
    ASSERT_EQ(CountRows(u"SELECT * FROM 販売データ"_s), 3);
    EXPECT_EQ(Total(dfStockCount), u"12"_s);
    for (const QString& goods : {u"A"_s, u"B"_s, u"C"_s})
        EXPECT_EQ(MainForm->StockGrid->GetDispCellStr(RowOf(goods), ColOf(dfStockCount)), u"4"_s) << goods.toStdString();
    const ClsStockData* selected = MainForm->GetSelStockInfo();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(WarehousingForm->CurrentStock, selected);
    EXPECT_EQ(WarehousingForm->GoodsTurnEdit->Text() + u'=' + WarehousingForm->StockNumEdit->Text(),
              selected->品番 + u"=4"_s);
}

// Another copy ships one piece of B while the run's windows are up: the run stores none and
// its box says which count another copy changed.
TEST_F(MainFormShipmentRun, ACountAnotherCopyChangesWhileTheWindowsAreUpIsNamed)
{
    for (const QString& goods : {u"A"_s, u"B"_s, u"C"_s})
        AddStockWithCount(goods, 5);
    ShowMainWindow();
    SelectRows(RowOf(u"A"_s), RowOf(u"C"_s));
    int windows = 0;
    modal_.On<TDeliveryForm>([&windows](TDeliveryForm& f) {
        if (++windows == 2) {
            testing_support::InAnotherCopy(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) "
                                           "VALUES ('B', 'OTHER', 1, '2026/01/02', '090000', 2)"_s);
            testing_support::InAnotherCopy(u"UPDATE 在庫データ SET 在庫数=4 WHERE 品番='B'"_s);
        }
        LeaveToTheTimer(f);
    });
    boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
    MainForm->ShipmentBtn->click();
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Last().text, u"複数の在庫の出庫の登録に失敗しました。\nいずれの在庫も出庫は行われていません。"_s);
    EXPECT_EQ(boxes_.Last().details, u"品番[B]の在庫数は他のTavrelによって変更されました。"_s);
    EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ"_s), 1) << "the other copy's only";
    EXPECT_EQ(u"%1|%2|%3"_s.arg(StoredCount(u"A"_s)).arg(StoredCount(u"B"_s)).arg(StoredCount(u"C"_s)), u"5|4|5"_s);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"B"_s)->在庫数.value, 4) << "the list shows the stored count";
}

// Another copy deletes B for good while A's window is up: B's window tells it as it reads B
// again, and that is the one word of it; nothing is shipped and the list drops B.
TEST_F(MainFormShipmentRun, ARowDeletedWhileTheWindowsAreUpIsToldOnceAndDropped)
{
    for (const QString& goods : {u"A"_s, u"B"_s, u"C"_s})
        AddStockWithCount(goods, 5);
    ShowColumns({dfGoodsTurn, dfTradeName, dfStockCount});
    ShowMainWindow();
    SelectRows(RowOf(u"A"_s), RowOf(u"C"_s));
    int windows = 0;
    modal_.On<TDeliveryForm>([&windows](TDeliveryForm& f) {
        if (++windows == 1)
            testing_support::InAnotherCopy(u"DELETE FROM 在庫データ WHERE 品番='B'"_s);
        LeaveToTheTimer(f);
    });
    boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
    MainForm->ShipmentBtn->click();
    ASSERT_EQ(boxes_.Shown().size(), 2u) << "the warning, then the one word that B went";
    EXPECT_TRUE(boxes_.Last().text.startsWith(u"指定の品番[B]の在庫情報は他のTavrelによって削除されたか"_s))
        << boxes_.Last().text.toStdString();
    EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ"_s), 0);
    EXPECT_EQ(RowOf(u"B"_s), -1);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"B"_s), nullptr);
    EXPECT_EQ(Total(dfStockCount), u"10"_s) << "A and C as stored";
}

TEST_F(MainFormShipmentRun, NoStockInTheMiddleAsksAndNoRollsTheWholeRunBack)
{
    AddStockWithCount(u"A"_s, 5);
    AddStock(u"B"_s, u"原価, 予定価格, 群体, 在庫数"_s, u"100, 500, 0, 0"_s);
    AddStockWithCount(u"C"_s, 5);
    ShowMainWindow();
    ASSERT_EQ(Stock.GetStockDataFromGoodsTurn(u"B"_s)->在庫数.value, 0);
    SelectRows(2, 4);
    boxes_.Answer(vcl::IDYES).Answer(vcl::IDNO);
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        LeaveToTheTimer(f);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    MainForm->ShipmentBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"指定された品番[B]の在庫はありません。\n出庫処理を続行しますか。"_s);
    EXPECT_TRUE(modal_.Shown().empty()) << "asked before the run began: no window opened";
    EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ"_s), 0);
    EXPECT_EQ(StoredCount(u"A"_s), 5);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_s)->在庫数.value, 5);
}

// The disk fills in the middle of a run of shipments: its windows write nothing, so each
// closes as shipped; the run's transaction after them finds no room at its first write and is
// undone whole. A box names the row that could not be written and one tells that none of the
// run was stored, with the disk's reason; the file reopened holds none of it. The same run
// again once there is room ships each goods once.
TEST_F(MainFormShipmentRun, ADiskThatFillsInTheMiddleOfTheRunStoresNoneAndTellsSo)
{
    testing_support::SmallDisk disk(u"16m"_s);
    SKIP_UNLESS_MOUNTED(disk);
    constexpr int kGoods = 14;
    QStringList goods;
    for (int i = 0; i < kGoods; ++i) {
        goods << u"S-%1"_s.arg(i, 2, 10, QChar(u'0'));
        AddStockWithCount(goods.back(), 5);
    }
    const auto ownFile = OpenCopyIn(disk.Path());
    ASSERT_FALSE(HasFailure());
    ShowMainWindow();
    SelectRows(2, 1 + kGoods);
    std::vector<int> results;
    bool fill = true;
    modal_.On<TDeliveryForm>([&](TDeliveryForm& f) {
        if (fill && results.size() == 1)
            disk.Fill(); // the second and later shipments find no room
        LeaveToTheTimer(f);
        results.push_back(f.ModalResult());
    });
    boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK).Answer(vcl::IDOK);
    MainForm->ShipmentBtn->click();
    ASSERT_EQ(boxes_.Shown().size(), 3u);
    EXPECT_EQ(results, std::vector<int>(kGoods, mrOk)) << "no window waits on a write";
    EXPECT_EQ(boxes_.Shown()[1].text, u"品番[%1]の出庫の登録に失敗しました。\n出庫は行われていません。"_s.arg(goods[0]));
    EXPECT_EQ(boxes_.Last().text, u"複数の在庫の出庫の登録に失敗しました。\nいずれの在庫も出庫は行われていません。"_s);
    const QString details = boxes_.Last().details;
    EXPECT_TRUE(details.contains(u"disk is full"_s) || details.contains(vcl::SystemErrorText(ENOSPC))) << details.toStdString();
    for (const QString& g : goods)
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(g)->在庫数.value, 5) << g.toStdString();
    ASSERT_TRUE(Tavrel::CloseDataBase());
    ASSERT_TRUE(Tavrel::OpenDataBase(disk.File(u"tvpro.mdb"_s)));
    EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ"_s), 0);
    for (const QString& g : goods)
        EXPECT_EQ(StoredCount(g), 5) << g.toStdString();

    disk.Empty();
    fill = false;
    ShowMainWindow();
    SelectRows(2, 1 + kGoods);
    results.clear();
    boxes_.Answer(vcl::IDYES);
    MainForm->ShipmentBtn->click();
    EXPECT_EQ(results, std::vector<int>(kGoods, mrOk));
    ASSERT_TRUE(Tavrel::CloseDataBase());
    ASSERT_TRUE(Tavrel::OpenDataBase(disk.File(u"tvpro.mdb"_s)));
    EXPECT_EQ(Rows(u"SELECT count(*), count(DISTINCT 品番), sum(出庫数) FROM 販売データ"_s),
              (std::vector<QStringList>{{QString::number(kGoods), QString::number(kGoods), QString::number(kGoods)}}));
    for (const QString& g : goods)
        EXPECT_EQ(StoredCount(g), 4) << g.toStdString();
}

TEST_F(MainFormShipmentRun, AStockBelowOneButNotZeroAsksBeforeTheRunBegins)
{
    AddStockWithCount(u"H"_s, 0.5);
    AddStockWithCount(u"M"_s, 1);
    AddShipment(u"M"_s, 3);
    AddStockWithCount(u"Q"_s, 5);
    ShowMainWindow();
    const std::pair<QString, double> cases[] = {{u"H"_s, 0.5}, {u"M"_s, -2}};
    for (const auto& [goods, count] : cases) {
        SCOPED_TRACE(goods.toStdString());
        ASSERT_EQ(Stock.GetStockDataFromGoodsTurn(goods)->在庫数.value, count);
        const size_t shown = boxes_.Shown().size();
        SelectRows(std::min(RowOf(goods), RowOf(u"Q"_s)), std::max(RowOf(goods), RowOf(u"Q"_s)));
        boxes_.Answer(vcl::IDYES).Answer(vcl::IDNO);
        MainForm->ShipmentBtn->click();
        ASSERT_EQ(boxes_.Shown().size(), shown + 2);
        EXPECT_EQ(boxes_.Last().text, u"出庫数が1の場合、在庫数が0未満になります。\n処理を続行しますか。"_s);
        EXPECT_TRUE(modal_.Shown().empty()) << "no window opened";
    }
    EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ WHERE 出庫数=1"_s), 0);
}

// The run holds the file from its first shipment to its end: every question is asked before,
// while another copy may still write, and a count that copy moved after the answer stops the
// run, rolled back, instead of shipping on a count nobody answered for.
TEST_F(MainFormShipmentRun, TheRunAsksBeforeItsTransactionAndStopsWhereACountMoved)
{
    struct Case {
        const char* name;
        double secondStock; // B's; Z has none, A and C five
        bool otherShipsB;   // the other copy ships B's last piece while Z's question is up
        QString stored;     // 在庫数 of A|B|C afterwards
        QString lastBox;
    } const cases[] = {
        {"the other copy writes while the question is up", 5, false, u"4|4|4"_s,
         u"指定された品番[Z]の在庫はありません。\n出庫処理を続行しますか。"_s},
        {"the other copy moves a count answered before the run", 1, true, u"5|0|5"_s,
         u"複数の在庫の出庫の登録に失敗しました。\nいずれの在庫も出庫は行われていません。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& table : {u"入庫履歴"_s, u"販売データ"_s, u"在庫データ"_s})
            Exec(u"DELETE FROM "_s + table);
        AddStockWithCount(u"A"_s, 5);
        AddStockWithCount(u"B"_s, c.secondStock);
        AddStockWithCount(u"C"_s, 5);
        AddStock(u"Z"_s, u"原価, 予定価格, 群体, 在庫数"_s, u"100, 500, 0, 0"_s);
        ShowMainWindow();
        SelectRows(RowOf(u"A"_s), RowOf(u"Z"_s));
        const auto other = [this, &c] {
            nsDAODataBase copy; // another copy of the program on the same file
            ASSERT_TRUE(copy.Init());
            ASSERT_TRUE(copy.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
            copy.GetDataBase()->SetBusyTimeout(0);
            ASSERT_TRUE(copy.Execute(u"UPDATE 在庫データ SET 商品名='他で変更' WHERE 品番='C'"_s));
            if (c.otherShipsB) {
                ASSERT_TRUE(copy.Execute(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) "
                                         "VALUES ('B', 'OTHER', 1, '2026/01/02', '090000', 2)"_s));
                ASSERT_TRUE(copy.Execute(u"UPDATE 在庫データ SET 在庫数=0 WHERE 品番='B'"_s));
            }
            copy.Close();
        };
        const size_t shown = boxes_.Shown().size();
        boxes_.Answer(vcl::IDYES).AnswerAfter(other, vcl::IDYES);
        if (c.otherShipsB)
            boxes_.Answer(vcl::IDOK);
        modal_.On<TDeliveryForm>([](TDeliveryForm& f) { LeaveToTheTimer(f); });
        MainForm->ShipmentBtn->click();
        EXPECT_EQ(boxes_.Shown().size(), shown + (c.otherShipsB ? 3 : 2)) << "no question inside the run";
        EXPECT_EQ(boxes_.Last().text, c.lastBox);
        EXPECT_EQ(boxes_.Pending(), 0u);
        EXPECT_EQ(u"%1|%2|%3"_s.arg(StoredCount(u"A"_s)).arg(StoredCount(u"B"_s)).arg(StoredCount(u"C"_s)), c.stored);
        EXPECT_EQ(CountRows(u"SELECT * FROM 在庫データ WHERE 商品名='他で変更'"_s), 1);
    }
}

TEST_F(MainFormShipmentRun, ReturnWithoutHistoryIsRefused)
{
    AddStock(u"E"_s);
    ShowMainWindow();
    SelectRows(RowOf(u"E"_s), RowOf(u"E"_s));
    boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK);
    MainForm->WareHousingReturnBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"指定の品番[E]の在庫情報には入出庫の履歴が存在しません。\n返品処理を中止します。"_s);
    EXPECT_FALSE(DeliveryForm->WareHousingReturn(u"E"_s));
    EXPECT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_TRUE(modal_.Shown().empty());
}

TEST_F(MainFormShipmentRun, AReturnThroughTheMainWindowLowersTheListedStock)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    SelectRows(RowOf(u"A"_s), RowOf(u"A"_s));
    boxes_.Answer(vcl::IDYES);
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        EXPECT_EQ(f.Caption(), u"返品処理"_s);
        ASSERT_TRUE(f.WarehousingReturnBtn->Enabled());
        f.WarehousingReturnBtn->click();
        EXPECT_EQ(f.SalesNumberEdit->Text(), u"5"_s);
        f.WarehousingReturnBtn->click();
        EXPECT_EQ(f.ManageMode, 1);
        f.CancelBtn->click();
    });
    MainForm->WareHousingReturnBtn->click();
    EXPECT_EQ(boxes_.Last().text,
              u"品番[A] 商品名[%1]を返品してもよろしいですか"_s.arg(Stock.GetStockDataFromGoodsTurn(u"A"_s)->商品名));
    EXPECT_EQ(Rows(u"SELECT 出庫数, 種別 FROM 販売データ WHERE 品番='A'"_s),
              (std::vector<QStringList>{{u"5"_s, u"3"_s}}));
    EXPECT_EQ(StoredCount(u"A"_s), 0);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_s)->在庫数.value, 0);
}

} // namespace
