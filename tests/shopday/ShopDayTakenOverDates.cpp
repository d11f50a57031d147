// An item taken over from the free edition, whose files write a date "2026/1/5" as readily as
// "2026/01/05", counts, orders and falls in its month alike whichever way its dates were
// written: 10 in and a sale on 5 January, then counted 7 on 10 January, it shows 在庫数 7 and
// 在庫金額 7,000 in the list, the docked form, the stocktaking window and the ABC analysis, its
// 5 January rows in January's line of the month summary, and its history in the order intake,
// sale, stocktaking; after closing and opening the project again as well. So does a project an
// earlier take-over stored with the old files' dates as written.
#include "analysis/SummaryFrm.h"
#include "app/ManageFrm.h"
#include "controls/XnsGrid.h"
#include "exchange/ImportTV12Frm.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "model/FldDef.h"
#include "movements/InventoryFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/NarrowText.h"
#include "tests/shopday/ShopDay.h"
#include "tests/support/EmptyWinePrefix.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace shopday {
namespace {

const QString kOldGoods = u"OLD-1"_s;

// What every window shows of OLD-1 once counted.
struct ShownFigures {
    QString listCount, listValue;
    QString formCount, formValue;
    // The stocktaking window's 在庫数: of its totals line and of the last line's running balance.
    QString stocktakingCount, stocktakingBalance;
    QStringList stocktakingKinds;               // its history, in the order it lists it
    QStringList formKinds;                      // the docked form's history
    QString abcValue;
    QString monthHeading;
    QString januaryLine; // the month summary's line of January 2026
};

// One line of a grid, its cells joined by '|'.
QString GridLine(XnsGrid& grid, int row)
{
    QStringList cells;
    for (int column = 0; column < grid.ColCount(); ++column)
        cells << grid.CellText(row, column);
    return cells.join(u'|');
}

// The column of a grid whose heading is the text; the first, after a failure, when none.
int HeadedColumn(XnsGrid& grid, const QString& heading)
{
    for (int column = 0; column < grid.ColCount(); ++column)
        if (grid.CellText(0, column) == heading)
            return column;
    ADD_FAILURE() << "no column " << heading.toStdString() << " in " << GridLine(grid, 0).toStdString();
    return 0;
}

// The kinds a history grid lists under its heading and totals lines, top to bottom.
QStringList Kinds(XnsGrid& grid)
{
    grid.resize(20000, grid.height());
    grid.grab();
    const int kind = HeadedColumn(grid, u"種別"_s);
    QStringList kinds;
    for (int row = 2; row < grid.RowCount(); ++row)
        kinds << grid.CellText(row, kind);
    return kinds;
}

class TakenOverDates : public ShopDay {
protected:
    // The old edition's files with OLD-1 (原価 1,000) taken in 10 and sold on the date as
    // written, in the ANSI code page as the old edition wrote them.
    QString OldInstallation(const QString& name, const QString& date) const
    {
        const QString old = input_.File(name);
        EXPECT_TRUE(QDir().mkpath(old + u"/DATA"_s));
        EXPECT_TRUE(QDir().mkpath(old + u"/PHOTO"_s));
        const auto write = [](const QString& path, const QString& text) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            const AnsiString bytes = ToNarrowString(text);
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        };
        write(old + u"/DATA/STOCKD.CSV"_s,
              u"品番,商品名,商品説明,数,経費,経費税,仕入,仕入税,加工費,鑑別書,原価,在庫金額,仕入日,販売価格,振込金額,販売日,粗利,写真,備考,仕入個数,棚卸\r\n"
              u"OLD-1,置時計,,10,,,1000,,,,1000,10000,%1,,,,,,,10,0\r\n"_s.arg(date));
        write(old + u"/DATA/SALESD.CSV"_s, u"品番,販売価格,振込金額,販売日,粗利\r\nOLD-1,3000,2800,%1,1550\r\n"_s.arg(date));
        return old;
    }

    // Takes the old files over from the project window's menu into the project of the symbol.
    void TakeOver(const QString& old, const QString& symbol)
    {
        modal_.On<TImportTV12Form>([&](TImportTV12Form& f) {
            f.TV12DirEdit->SetText(old);
            f.NameEdit->SetText(u"旧版の在庫"_s);
            f.SymbolEdit->SetText(symbol);
            f.PrjPosEdit->SetText(folder_.File(symbol));
            f.OkBtn->click();
        });
        boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK); // the search's warning, the end
        ManageForm->show();
        ManageForm->ImportTV12Menu->trigger();
        ASSERT_TRUE(boxes_.Last().text.startsWith(u"フリーウェア版Tavrelのデータを在庫案件[%1]に取り込みました。"_s.arg(symbol)))
            << boxes_.Last().text.toStdString();
        SelectProject(symbol);
    }

    // OLD-1 counted 7 on 10 January through the stocktaking window.
    void CountSeven()
    {
        SelectStockRows({kOldGoods});
        modal_.On<TInventoryForm>([&](TInventoryForm& form) {
            form.InventoryBtn->click();
            ASSERT_EQ(form.ManageMode, 2);
            form.NumberRemainEdit->Clear();
            Type(form.NumberRemainEdit, u"7"_s);
            form.StockingDayEdit->Clear();
            Type(form.StockingDayEdit, u"2026/01/10"_s);
            boxes_.Answer(vcl::IDYES);
            form.InventoryBtn->click();
            form.CancelBtn->click();
        });
        MainForm->InventoryBtn->click();
    }

    ShownFigures Shown()
    {
        ShownFigures f;
        const int row = StockRow(kOldGoods);
        if (row < 2) {
            ADD_FAILURE() << "OLD-1 not listed";
            return f;
        }
        f.listCount = StockCell(row, dfStockCount);
        f.listValue = StockCell(row, dfStockAmount);

        SelectStockRows({kOldGoods});
        // The docked form's history comes in after a moment.
        EXPECT_TRUE(QTest::qWaitFor([] { return !WarehousingForm->HistoryRefTimer.isActive(); }, 3000));
        f.formCount = WarehousingForm->StockNumEdit->Text();
        f.formValue = WarehousingForm->StockMoneyEdit->Text();
        f.formKinds = Kinds(*WarehousingForm->ShipmentGrid);

        modal_.On<TInventoryForm>([&](TInventoryForm& form) {
            XnsGrid& grid = *form.ShipmentGrid;
            f.stocktakingKinds = Kinds(grid);
            f.stocktakingCount = grid.CellText(1, HeadedColumn(grid, u"在庫数"_s));
            f.stocktakingBalance = grid.CellText(grid.RowCount() - 1, HeadedColumn(grid, u"在庫数"_s));
            form.CancelBtn->click();
        });
        MainForm->InventoryBtn->click();

        modal_.On<TSummaryForm>([&](TSummaryForm& form) {
            XnsGrid& grid = *form.SummaryGrid;
            form.ABCAnlizeBtn->click();
            form.StockMoneyRBtn->click();
            for (int r = 1; r < grid.RowCount(); ++r)
                if (grid.GetCells(1, r) == u"置時計"_s)
                    f.abcValue = grid.GetCells(2, r);

            form.MonthSummaryBtn->click();
            grid.grab();
            f.monthHeading = GridLine(grid, 0);
            for (int r = 1; r < grid.RowCount(); ++r)
                if (grid.GetCells(0, r) == u"2026"_s && grid.GetCells(1, r) == u"1"_s)
                    f.januaryLine = GridLine(grid, r);
            form.CloseBtn->click();
        });
        MainForm->SummaryMenu->trigger();
        return f;
    }

    void ExpectCounted(const ShownFigures& f)
    {
        EXPECT_EQ(f.listCount, u"7"_s);
        EXPECT_EQ(f.listValue, u"7,000"_s);
        EXPECT_EQ(f.formCount, u"7"_s);
        EXPECT_EQ(f.formValue, u"7,000"_s);
        EXPECT_EQ(f.stocktakingCount, u"7"_s);
        EXPECT_EQ(f.stocktakingBalance, u"7"_s);
        const QStringList inOrder{u"入庫"_s, u"出庫"_s, u"棚卸"_s};
        EXPECT_EQ(f.stocktakingKinds, inOrder);
        EXPECT_EQ(f.formKinds, inOrder);
        EXPECT_EQ(f.abcValue, u"7,000"_s);
        EXPECT_EQ(f.monthHeading, kMonthHeading);
        EXPECT_EQ(f.januaryLine, kJanuary);
    }

    static const QString kMonthHeading;
    static const QString kJanuary;
    // No installation of the old edition is found: the take-over is told the folder.
    const testing_support::EmptyWinePrefix prefix_;
};

// January 2026 in the month summary: the intake of 10 at 1,000 and the sale (the old files
// give it no quantity: its transfer of 2,800 and profit of 1,550) on the 5th, and the month's
// end at the count of 7 on the 10th, 7 × 1,000.
const QString TakenOverDates::kMonthHeading =
    u"年|月|入庫数|入庫金額|出庫数|出庫金額|振込金額|粗利|在庫金額|月間在庫回転率|月間利益率(%)|入庫返品数|入庫返品金額"_s;
const QString TakenOverDates::kJanuary = u"2026|1|10|10,000|||2,800|1,550|7,000||55.36||"_s;

TEST_F(TakenOverDates, AnItemTakenOverWithUnpaddedDatesShowsTheFiguresOfOneWithPaddedDates)
{
    const struct {
        const char* name;
        QString symbol, date;
    } cases[] = {
        {"dates written 2026/01/05 (control)", u"OLDA"_s, u"2026/01/05"_s},
        {"dates written 2026/1/5", u"OLDB"_s, u"2026/1/5"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Step("the old files are taken over", [&] { TakeOver(OldInstallation(c.symbol, c.date), c.symbol); });
        WorkInProject([&] {
            Step("OLD-1 is counted 7 on 10 January", [&] { CountSeven(); });
            Step("every window shows the count", [&] { ExpectCounted(Shown()); });
        });
        WorkInProject([&] { Step("the project opens again with the same figures", [&] { ExpectCounted(Shown()); }); });
    }
}

// A project an earlier take-over stored with the dates as the old files wrote them, counted
// afterwards: its rows and stored sums as that version left them.
TEST_F(TakenOverDates, AProjectAnEarlierTakeOverStoredShowsTheSameFiguresBeforeAndAfterARestart)
{
    Step("the old files are taken over", [&] { TakeOver(OldInstallation(u"OLD"_s, u"2026/01/05"_s), u"OLD"_s); });
    Step("the rows are as an earlier take-over and count stored them", [&] {
        ASSERT_TRUE(Tavrel::OpenDataBase(folder_.File(u"OLD/tvpro.mdb"_s)));
        for (const QString& sql : {
                 u"UPDATE 入庫履歴 SET 日付='2026/1/5' WHERE 品番='OLD-1'"_s,
                 u"UPDATE 販売データ SET 販売日='2026/1/5' WHERE 品番='OLD-1'"_s,
                 u"UPDATE 在庫データ SET 仕入日='2026/1/5', 初回仕入日='2026/1/5', 在庫数=17, 在庫金額=17000 "
                 u"WHERE 品番='OLD-1'"_s,
                 u"INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別,原価) "
                 u"VALUES ('{C0FFEE00-0000-0000-0000-000000000001}','OLD-1',7,'2026/01/10','103000',4,1000)"_s,
             })
            ASSERT_TRUE(DB.ExecuteCount(sql)) << sql.toStdString();
        ASSERT_TRUE(Tavrel::CloseDataBase());
    });
    WorkInProject([&] { Step("the project opens with the counted figures", [&] { ExpectCounted(Shown()); }); });
    WorkInProject([&] { Step("and again after a restart", [&] { ExpectCounted(Shown()); }); });
}

} // namespace
} // namespace shopday
