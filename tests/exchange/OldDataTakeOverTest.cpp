// What the take-over of the free edition's rows stores, judged by the sqlcipher shell's
// dump of the written tables: every value with its type, the running numbers and the
// stored sums. Only the row identities (new GUIDs) are masked; the clock is fixed.
#include "exchange/OldVersionData.h"
#include "exchange/OldVersionImport.h"
#include "foundation/dao/ProjectPassword.h"
#include "platform/vcl/Clock.h"
#include "tests/exchange/CaseFolders.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TemplateProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The INSERT statements the shell's dump prints for the tables, GUIDs masked.
QStringList DumpedRows(const QString& dataBase, const QStringList& tables)
{
    QString key = Tavrel::GetProjectDBPassword();
    key.replace(u'\'', u"''"_s);
    QProcess shell;
    shell.start(u"sqlcipher"_s, {u"-batch"_s, dataBase});
    // ADD_FAILURE is used because the ASSERT macros return without a value and so do not compile
    // in a function that returns a list. The caller gets an empty list beside the recorded
    // failure.
    if (!shell.waitForStarted()) {
        ADD_FAILURE() << "the sqlcipher shell did not start";
        return {};
    }
    // This shell dumps one table per command.
    QString commands = u"PRAGMA key = '"_s + key + u"';\n"_s;
    for (const QString& table : tables)
        commands += u".dump "_s + table + u'\n';
    shell.write(commands.toUtf8());
    // The end of the input is what makes the shell quit. With the channel left open, the wait
    // below would run its full 60 seconds and fail.
    shell.closeWriteChannel();
    EXPECT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    // Matches only a quoted, braced GUID in capital hex digits. One written in any other form
    // stays in the row and shows up as a difference.
    static const QRegularExpression guid(u"'\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}'"_s);
    // A text holding a line break goes on over the next lines of the dump: each row is
    // given back on one line, its CR and LF written as \r and \n.
    QStringList rows;
    // True while the last row in the list still lacks its closing bracket and semicolon, so that
    // the next line of output belongs to it.
    bool open = false;
    for (const QString& line : QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(u"INSERT INTO "_s))
            rows << line;
        else if (open)
            rows.back() += u"\\n"_s + line;
        else
            continue;
        // For a text "a", CR, LF, "b" the first line ends in "a" and CR, so the row stays open.
        // The next line is joined with a written \n and, if it ends the statement, closes the row.
        // Lines outside any row, such as the CREATE TABLE statements, are passed over.
        open = !rows.back().endsWith(u");"_s);
    }
    // The CRs are rewritten only now, after the joining, which turns the text above into a\r\nb on
    // one line.
    for (QString& row : rows)
        row.replace(u'\r', u"\\r"_s).replace(guid, u"'{GUID}'"_s);
    return rows;
}

struct OldStock {
    QString goods, name, description;
    nsDouble cost, tax, work, unitCost;
    nsLong count;
    QString date, photo, note;
    nsLong stocktaking;
};

// The goods number is narrow text here but a QString in OldStock, following the fields of the two
// row classes that these values are assigned to.
struct OldSale {
    const char* goods;
    nsDouble price, transfer;
    const char16_t* date;
    nsDouble profit;
};

TEST(OldDataTakeOver, StoresEveryColumnAsBefore)
{
    // Must be in place before the take-over runs, since the expected rows are compared character
    // for character, with only the GUIDs masked.
    const testing_support::ScopedSeam<std::optional<QDateTime>> clock{vcl::SetNowForTesting,
                                                                      QDateTime(QDate(2026, 4, 1), QTime(9, 8, 7))};
    // The rows mix plain values with the ones likely to be changed on the way: a line break, an
    // apostrophe, a surrogate pair, a backslash, a text of 3000 characters, negative and very
    // small numbers. Default-built numbers stand beside real zeros, so that the two are not
    // confused.
    const OldStock stock[] = {
        {u"00-0001"_s, u"青い皿"_s, u"一行目\r\n二行目"_s, 1000.0, 80.0, 120.0, 1200.0, 5, u"2004/05/06"_s, u"p1.jpg"_s, {}, 0},
        {u"00-0002"_s, u"O'Neil の鉢"_s, {}, 12345.678901, nsDouble(), 0.5, 999.9999, nsLong(), u"2005/12/31"_s, {},
         u"備考"_s, nsLong()},
        {u"00-0003"_s, u"外字𠮷と①と～"_s, u"\"引用\", 'かぎ' ⅰ∵≒￢＼〜～¥‖−\uFFFD"_s, -15.25, 0.0, nsDouble(), nsDouble(), 0, {},
         u"写真 2.png"_s, u"a\\b"_s, 3},
        {u"AB-12"_s, {}, QString(3000, u'説'), 0.0001, 1e9, 2.5, 7.0, 1000000, u"1999/01/02"_s, u"x.jpg"_s, {}, 1},
    };
    const OldSale sales[] = {
        {"00-0001", 3000.0, 2800.0, u"2004/06/01", 1550.0},
        {"00-0001", 2999.5, nsDouble(), u"2004/06/02", nsDouble()},
        {"00-0003", -10.0, 0.0, u"", 0.125},
        {"00-9999", 500.0, 450.0, u"2004/07/01", 100.0}, // no such stock row: skipped
        {"ab-12", 1.0, 1.0, u"2004/07/02", 1.0},         // the goods number is matched exactly: skipped
        {"AB-12", 123456.7891, 100000.0, u"2010/10/10", 23456.7891},
    };

    const testing_support::TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    Tavrel12::ClsStockDataList12 oldStock;
    for (const OldStock& s : stock) {
        Tavrel12::ClsStockData12& row = oldStock.Rows.emplace_back();
        row.品番 = s.goods;
        row.商品名 = s.name;
        row.商品説明 = s.description;
        row.仕入 = s.cost;
        row.仕入税 = s.tax;
        row.加工費 = s.work;
        row.原価 = s.unitCost;
        row.仕入個数 = s.count;
        row.仕入日 = s.date;
        row.写真 = s.photo;
        row.備考 = s.note;
        row.棚卸 = s.stocktaking;
    }
    Tavrel12::ClsSalesDataList12 oldSales;
    for (const OldSale& s : sales) {
        Tavrel12::ClsSalesData12& row = oldSales.emplace_back();
        row.品番 = s.goods;
        row.販売価格 = s.price;
        row.振込金額 = s.transfer;
        row.販売日 = QString::fromUtf16(s.date);
        row.粗利 = s.profit;
    }

    Tavrel::OldDataTakeOver counts;
    ASSERT_TRUE(Tavrel::TakeOverOldRows(oldStock, oldSales, counts));
    // All four stock rows are taken. Of the six sales, four name a stock row exactly and two do
    // not, so 4 + 2 accounts for each of them.
    EXPECT_EQ(counts.StockRows, 4);
    EXPECT_EQ(counts.SalesRows, 4);
    EXPECT_EQ(counts.SkippedSales, 2);

    // The shell gets one command per table in this order, so expected.sql has to hold the rows in
    // the same order of tables.
    const QStringList dumped =
        DumpedRows(project.DataBasePath(), {u"在庫データ"_s, u"入庫履歴"_s, u"販売データ"_s, u"通し番号テーブル"_s});
    const QStringList expected =
        exchange_cases::Lines(exchange_cases::CaseFolder(u"takeover-stored-rows"_s) + u"/expected.sql"_s);
    // Checked with ASSERT because the loop below indexes both lists with the same i. On a mismatch
    // the whole dump is printed.
    ASSERT_EQ(dumped.size(), expected.size()) << dumped.join(u'\n').toStdString();
    for (qsizetype i = 0; i < dumped.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dumped[i].toStdString(), expected[i].toStdString());
    }
}

TEST(OldDataTakeOver, ShowsItsProgressAndACancelKeepsNothing)
{
    const testing_support::TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    Tavrel12::ClsStockDataList12 oldStock;
    Tavrel12::ClsSalesDataList12 oldSales;
    // Each stock row gets one sale under its own goods number, so no sale is skipped and a full
    // run stores 3000 + 3000 = 6000 rows.
    for (int i = 0; i < 3000; ++i) {
        Tavrel12::ClsStockData12& row = oldStock.Rows.emplace_back();
        row.品番 = u"G-%1"_s.arg(i);
        row.仕入個数 = 1;
        Tavrel12::ClsSalesData12& sale = oldSales.emplace_back();
        sale.品番 = row.品番.toStdString();
        sale.販売価格 = 10.0;
    }
    // Both cases write to the same project, so the order matters: the cancelled one must come
    // first and leave the tables empty. After a full run its count of 0 could not hold.
    const struct {
        const char* name;
        int stopAt; // the percent at which the progress says stop; past 100: never
        bool taken;
    } cases[] = {{"cancelled half-way", 50, false}, {"run to its end", 101, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> shown;
        Tavrel::OldDataTakeOver counts;
        const bool taken = Tavrel::TakeOverOldRows(oldStock, oldSales, counts, [&](int percent) {
            shown.push_back(percent);
            // Returning false asks for the stop. With stopAt 50 the first percentage of 50 or more
            // does so; with 101 no percentage up to 100 can.
            return percent < c.stopAt;
        });
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(counts.Cancelled, !c.taken);
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the progress only grows";
        EXPECT_LE(shown.back(), 100);
        // Each stored row is one INSERT statement in the dump, so the size of the list is the
        // number of rows in both tables together.
        const int stored = DumpedRows(project.DataBasePath(), {u"在庫データ"_s, u"販売データ"_s}).size();
        EXPECT_EQ(stored, c.taken ? 6000 : 0) << "a cancel keeps no row";
        // The last percentage shown is the one that was refused: it has reached 50, and staying
        // below 100 shows that the work did not run on to its end.
        if (!c.taken) {
            EXPECT_GE(shown.back(), 50);
            EXPECT_LT(shown.back(), 100);
        }
    }
}

} // namespace
