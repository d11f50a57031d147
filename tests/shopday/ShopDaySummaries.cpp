// The day's summaries: the ABC analysis and the month summary checked against the rows, the
// Pareto chart saved as a picture, and the warehousing/shipment list saved as CSV and read
// back by iconv from CP932.
#include "analysis/ParetoChartFrm.h"
#include "analysis/SummaryFrm.h"
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/Buttons.h"
#include "tests/shopday/ShopDay.h"

#include <QAction>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace shopday {

namespace {

QStringList GridRow(XnsGrid& grid, int row, int first = 0, int count = -1)
{
    QStringList cells;
    for (int col = first; col < grid.ColCount() && (count < 0 || col < first + count); ++col)
        cells << grid.GetCells(col, row);
    return cells;
}

QString Amount(double value)
{
    return QLocale(QLocale::English).toString(value, 'f', 0);
}

QString Share(double part, double whole)
{
    return QString::asprintf("%.1f", part * 100 / whole);
}

// The text iconv makes of a file in the ANSI code page.
QString FromCp932ByIconv(const QString& path)
{
    QProcess iconv;
    iconv.start(u"iconv"_s, {u"-f"_s, u"CP932"_s, u"-t"_s, u"UTF-8"_s, path});
    if (!iconv.waitForFinished() || iconv.exitCode() != 0) {
        ADD_FAILURE() << "iconv could not read " << path.toStdString() << ": "
                      << iconv.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

} // namespace

void ShopDay::SummariesOfTheDay()
{
    std::optional<QString> saveAs;
    int filter = 1;
    const testing_support::ScopedSeam<shell::SaveFilePicker> savePicker(
        shell::SetSaveFilePicker, [&](const shell::SaveFilePickRequest& request) {
            if (request.chosenFilter)
                *request.chosenFilter = filter;
            return saveAs;
        });
    modal_.On<TSummaryForm>([&](TSummaryForm& form) {
        XnsGrid& grid = *form.SummaryGrid;

        // ABC analysis of the stock value by trade name, against the stock rows.
        form.ABCAnlizeBtn->click();
        form.StockMoneyRBtn->click();
        const QStringList byName =
            Rows(u"SELECT 商品名, SUM(在庫金額) FROM 在庫データ GROUP BY 商品名 HAVING SUM(在庫金額) > 0 ORDER BY 2 DESC"_s);
        double total = 0;
        for (const QString& row : byName)
            total += row.section(u'|', 1).toDouble();
        // The two sets left carry their components' cost, 1 × 1,200 + 2 × 300 = 1,800 each:
        // 3,600 beside the 19,500 of the other items.
        EXPECT_EQ(Amount(total), u"23,100"_s);
        ASSERT_EQ(grid.RowCount(), 1 + byName.size());
        double running = 0;
        for (int r = 1; r < grid.RowCount(); ++r) {
            const QString name = byName[r - 1].section(u'|', 0, 0);
            const double value = byName[r - 1].section(u'|', 1).toDouble();
            running += value;
            EXPECT_EQ(GridRow(grid, r, 1, 5),
                      (QStringList{name, Amount(value), Amount(running), Share(value, total), Share(running, total)}));
        }

        // Its Pareto chart, saved as a bitmap.
        saveAs = output_.File(u"パレート図.bmp"_s);
        modal_.On<TParetoChartForm>([](TParetoChartForm& chart) {
            chart.SaveBtn->click();
            chart.BitBtn1->click();
        });
        form.ParetoChartBtn->click();
        const QImage chart(*saveAs, "BMP");
        EXPECT_FALSE(chart.isNull());
        EXPECT_GT(chart.width(), 100);

        // The month summary: June holds the day's movements as the rows give them (the
        // stocktaking brought nothing in), and agrees with the warehousing/shipment list's totals.
        form.MonthSummaryBtn->click();
        grid.grab(); // the totals row is written as it is painted
        int june = -1;
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.GetCells(0, r) == u"2026"_s && grid.GetCells(1, r) == u"6"_s)
                june = r;
        ASSERT_GT(june, 0);
        const QStringList month = GridRow(grid, june, 2, 6);
        EXPECT_EQ(month[0], One(u"SELECT SUM(入庫数) FROM 入庫履歴 WHERE 日付 LIKE '2026/06/*' AND 種別<>4"_s));
        // The goods returned to their supplier are no shipment: their own columns show them.
        EXPECT_EQ(month[2], One(u"SELECT SUM(出庫数) FROM 販売データ WHERE 販売日 LIKE '2026/06/*' AND 種別<>3"_s));
        EXPECT_EQ(grid.GetCells(11, june), One(u"SELECT SUM(出庫数) FROM 販売データ WHERE 販売日 LIKE '2026/06/*' AND 種別=3"_s));
        ASSERT_EQ(grid.GetCells(11, 0), u"入庫返品数"_s);
        ASSERT_EQ(grid.GetCells(12, 0), u"入庫返品金額"_s);
        const QStringList returned{grid.GetCells(11, june), grid.GetCells(12, june)};

        // The warehousing/shipment list: one row per movement, its totals those of the month,
        // but for the goods returned to their supplier: they left the stock, and the list counts
        // them with the shipped ones, as every movement history does.
        form.WarehousingShipmentBtn->click();
        grid.grab();
        const int movements = One(u"SELECT COUNT(*) FROM 入庫履歴"_s).toInt() + One(u"SELECT COUNT(*) FROM 販売データ"_s).toInt();
        ASSERT_EQ(grid.RowCount(), 2 + movements);
        const auto column = [&grid](const QString& title) {
            for (int c = 0; c < grid.ColCount(); ++c)
                if (grid.GetCells(c, 0) == title)
                    return c;
            ADD_FAILURE() << "no column " << title.toStdString();
            return 0;
        };
        EXPECT_EQ((QStringList{grid.GetCells(column(u"入庫数"_s), 1), grid.GetCells(column(u"入庫金額"_s), 1),
                               grid.GetCells(column(u"振込金額"_s), 1), grid.GetCells(column(u"粗利"_s), 1)}),
                  (QStringList{month[0], month[1], month[4], month[5]}));
        const auto number = [](QString text) { return text.remove(u',').toDouble(); };
        EXPECT_GT(number(returned[0]), 0.0) << "the day has a return";
        EXPECT_EQ(number(grid.GetCells(column(u"出庫数"_s), 1)), number(month[2]) + number(returned[0]));
        EXPECT_EQ(number(grid.GetCells(column(u"出庫金額"_s), 1)), number(month[3]) + number(returned[1]));

        // ... saved as CSV, which iconv reads from CP932 with every cell the list shows.
        saveAs = output_.File(u"入出庫一覧.csv"_s);
        boxes_.Answer(vcl::IDOK);
        form.CSVOutBtn->click();
        const QString text = FromCp932ByIconv(*saveAs);
        EXPECT_FALSE(text.contains(QChar(0))) << "no NUL byte after the last line";
        QStringList shown;
        for (int r = 0; r < grid.RowCount(); ++r)
            shown << u'"' + GridRow(grid, r).join(u"\",\""_s) + u'"';
        EXPECT_EQ(text.split(u"\r\n"_s, Qt::SkipEmptyParts), shown);
        form.CloseBtn->click();
    });
    MainForm->SummaryMenu->trigger();
}

} // namespace shopday
