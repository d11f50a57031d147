// Stock comes in: the supplier's CSV through the stock import, one goods by hand through the
// docked warehousing form with its goods ID picked from the goods master, a set composed of
// two components, and one set divided again.
#include "controls/XnsGrid.h"
#include "exchange/ImportForms.h"
#include "mainwindow/MainFrm.h"
#include "masters/GoodsMasterFrm.h"
#include "model/FldDef.h"
#include "movements/AddSetFrm.h"
#include "movements/CellNumFrm.h"
#include "movements/DivideNumFrm.h"
#include "movements/SetMethodFrm.h"
#include "movements/WarehousingFrm.h"
#include "controls/XnsSrchItemEdit.h"
#include "platform/vcl/Buttons.h"
#include "tests/shopday/ShopDay.h"

#include <QAction>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace shopday {

namespace {

// Three goods enter here, and their 仕入個数 becomes both the 在庫数 and the 入庫数 checked after the
// import. The counts expected later are reckoned from 10, 30 and 20, so changing a quantity
// changes those too. The name of A-003 holds full-width characters, which have to survive the
// CP932 file.
const QString kStockCsv = u"品番,商品名,仕入個数,仕入,仕入先\r\n"
                          u"A-001,万年筆,10,1200,文具問屋\r\n"
                          u"A-002,ボールペン,30,150,文具問屋\r\n"
                          u"A-003,方眼ノート（Ａ５）,20,300,紙商店\r\n"_s;

} // namespace

// Leaves A-001 at 10, A-002 at 30, A-003 at 20 and B-001 at 12. ComposeAndDivideASet takes its
// components from this stock, so it has to run afterwards.
void ShopDay::StockComesIn()
{
    // The supplier's list through the stock import.
    Tick();
    // The file, the one-line answer and the form's handler are all set up before the menu is
    // triggered, because the import runs to its end inside that call.
    PickNext(WriteCp932(u"入荷.csv"_s, kStockCsv));
    AnswerOneLine(u"問屋の入荷"_s);
    modal_.On<TInportForm>([&](TInportForm& form) {
        boxes_.Answer(vcl::IDOK);
        form.OkBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"CSVファイルから在庫データの取り込みが終了しました。"_s);
    });
    MainForm->InputStockDataMenu->trigger();
    EXPECT_EQ(Rows(u"SELECT 品番, 商品名, 在庫数, 仕入 FROM 在庫データ ORDER BY 品番"_s),
              (QStringList{u"A-001|万年筆|10|1200"_s, u"A-002|ボールペン|30|150"_s, u"A-003|方眼ノート（Ａ５）|20|300"_s}));
    EXPECT_EQ(Rows(u"SELECT 品番, 入庫数, 入庫先 FROM 入庫履歴 ORDER BY 品番"_s),
              (QStringList{u"A-001|10|文具問屋"_s, u"A-002|30|文具問屋"_s, u"A-003|20|紙商店"_s}));
    // Goods rows of the stock grid start at 2, so a smaller number means the goods is not listed.
    for (const QString& goods : {u"A-001"_s, u"A-002"_s, u"A-003"_s})
        EXPECT_GE(StockRow(goods), 2) << goods.toStdString() << " listed";

    // One goods by hand, its goods ID picked from the goods master.
    Tick();
    MainForm->WarehousingBtn->click();
    TWarehousingForm& w = *WarehousingForm;
    w.GoodsTurnEdit->Clear();
    Type(w.GoodsTurnEdit, u"B-001"_s);
    modal_.On<TGoodsMasterForm>([](TGoodsMasterForm& form) {
        EXPECT_TRUE(form.SelectBtn->isVisible());
        int row = -1;
        // Rows start at 1 in this grid, and a row may have no record, hence the null test before
        // the ID is compared. Without a match row stays -1 and the assertion stops the handler
        // before any click.
        for (int r = 1; r < form.StockGrid->RowCount(); ++r)
            if (const typGoodsMasterData* record = form.RecordOfRow(r); record && record->GoodsID == u"G-002"_s)
                row = r;
        ASSERT_GE(row, 1);
        form.StockGrid->SetSelection({0, row, form.StockGrid->ColCount() - 1, row});
        form.StockGrid->SetRow(row);
        const TRect r = form.StockGrid->CellRect(1, row);
        QTest::mouseDClick(form.StockGrid->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
    });
    w.GoodsMasterRefBtn->click();
    EXPECT_EQ(w.GoodsIDEdit->text(), u"G-002"_s);
    // A name already filled in by the pick is kept; the fallback only serves an empty field.
    if (w.TradeNameEdit->text().isEmpty())
        w.TradeNameEdit->SetText(u"ボールペン"_s);
    w.StockingFeeEdit->Clear();
    Type(w.StockingFeeEdit, u"150"_s);
    w.NStockEdit->Clear();
    Type(w.NStockEdit, u"12"_s);
    boxes_.Answer(vcl::IDYES);
    w.WarehousingManagementBtn->click();
    // The first 13 characters end just after 商品名, so the comparison does not depend on the name
    // that follows.
    EXPECT_EQ(boxes_.Last().text.left(13), u"品番[B-001] 商品名"_s);
    EXPECT_EQ(One(u"SELECT 商品ID, 在庫数 FROM 在庫データ WHERE 品番='B-001'"_s), u"G-002|12"_s);
    EXPECT_EQ(One(u"SELECT 入庫数 FROM 入庫履歴 WHERE 品番='B-001'"_s), u"12"_s);
    const int row = StockRow(u"B-001"_s);
    ASSERT_GE(row, 2);
    EXPECT_EQ(StockCell(row, dfStockCount), u"12"_s);
}

// Three sets take 3 × 1 from A-001 (10 to 7) and 3 × 2 from A-003 (20 to 14). Dividing one gives
// back 1 and 2, which makes 8 and 16 and leaves two sets.
void ShopDay::ComposeAndDivideASet()
{
    // A gift set of one fountain pen and two notebooks, three of them collected from stock.
    Tick();
    TWarehousingForm& w = *WarehousingForm;
    MainForm->WarehousingBtn->click();
    w.GoodsTurnEdit->Clear();
    Type(w.GoodsTurnEdit, u"S-001"_s);
    w.TradeNameEdit->SetText(u"贈答セット"_s);
    w.NStockEdit->Clear();
    Type(w.NStockEdit, u"3"_s);
    std::vector<std::pair<QString, QString>> picks{{u"A-001"_s, u"1"_s}, {u"A-003"_s, u"2"_s}};
    // Shared by the two handlers below: the first reads the goods number, the second reads the
    // quantity and only then moves on. Two clicks of AddSetBtn use up both picks; a third would
    // index past the end.
    std::size_t pick = 0;
    modal_.On<TAddSetForm>([&](TAddSetForm& f) {
        f.GoodsTurnEdit->SetText(picks[pick].first);
        f.GoodsTurnSrchBtn->click();
        // Exactly one hit makes item 0 the goods searched for.
        ASSERT_EQ(f.StockListView->topLevelItemCount(), 1);
        f.StockListView->setCurrentItem(f.StockListView->topLevelItem(0));
        f.AddBtn->click();
    });
    modal_.On<TCellNumForm>([&](TCellNumForm& f) {
        f.CellNumEdit->SetText(picks[pick].second);
        ++pick;
        f.SetBtn->click();
    });
    modal_.On<TSetMethodForm>([](TSetMethodForm& f) { f.CollectBtn->click(); });
    w.AddSetBtn->click();
    w.AddSetBtn->click();
    // A failed assertion inside a handler leaves only that handler, so this check is what stops
    // the method when a component was not added.
    ASSERT_EQ(w.SetListView->topLevelItemCount(), 2);
    boxes_.Answer(vcl::IDYES);
    w.WarehousingManagementBtn->click();
    EXPECT_EQ(Rows(u"SELECT 品番, 在庫数 FROM 在庫データ WHERE 品番 IN ('A-001','A-003','S-001') ORDER BY 品番"_s),
              (QStringList{u"A-001|7"_s, u"A-003|14"_s, u"S-001|3"_s}));
    // The set's master holds the quantities for one set, 1 and 2, not the 3 and 6 taken from
    // stock.
    EXPECT_EQ(Rows(u"SELECT 子品番, 個数 FROM 群体マスタ WHERE 親品番='S-001' ORDER BY 子品番"_s),
              (QStringList{u"A-001|1"_s, u"A-003|2"_s}));

    // One set divided again: its parts come back to stock.
    const int row = StockRow(u"S-001"_s);
    ASSERT_GE(row, 2);
    MainForm->StockGrid->SetRow(row);
    MainForm->StockGrid->SetSelection({1, row, MainForm->StockGrid->ColCount() - 1, row});
    // Lets pending events run after the selection before the button's state is read.
    QTest::qWait(30);
    ASSERT_TRUE(MainForm->DivideBtn->isEnabled());
    modal_.On<TDivideNumForm>([](TDivideNumForm& f) {
        f.CellNumEdit->SetText(u"1"_s);
        f.DivideBtn->click();
    });
    // Two answers are queued for the single click; the last box is the question naming the set.
    boxes_.Answer(vcl::IDYES).Answer(vcl::IDYES);
    MainForm->DivideBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"品番[S-001] 商品名[贈答セット]を分解してもよろしいですか"_s);
    EXPECT_EQ(Rows(u"SELECT 品番, 在庫数 FROM 在庫データ WHERE 品番 IN ('A-001','A-003','S-001') ORDER BY 品番"_s),
              (QStringList{u"A-001|8"_s, u"A-003|16"_s, u"S-001|2"_s}));
    // The row is looked up again, since the division may have refilled the list.
    EXPECT_EQ(StockCell(StockRow(u"S-001"_s), dfStockCount), u"2"_s);
}

} // namespace shopday
