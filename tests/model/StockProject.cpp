/*
 * Gives each test an open project with known global state and writes its rows as plain SQL, so
 * that the sums under test start from exactly the data named. SetUp selects the project's record
 * and empties the shared lists; TearDown empties them again before the search state is put back.
 * Texts go into the statements unescaped, so callers double their apostrophes.
 */
#include "tests/model/StockProject.h"

#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"

namespace stock_testing {

namespace {
void EmptySharedLists()
{
    EXPECT_TRUE(Stock.clear());
    AllSSList.clear();
    AllWSList.clear();
    Sales.clear();
}

// Adds the quotes itself, so its place in the statement must have none.
QString Literal(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(text);
}
} // namespace

void StockProject::SetUp()
{
    ASSERT_TRUE(project_.IsOpen());
    anken_.symbol = QStringLiteral("STK");
    anken_.DIR = project_.Folder();
    SelectAnken = &anken_;
    search_.emplace();
    RateInf = RateStru{};
    EmptySharedLists();
}

void StockProject::TearDown()
{
    EmptySharedLists();
    search_.reset();
}

// Cost and stock are put in without quotes and must be written as numbers.
void StockProject::AddStock(const QString& goods, const QString& cost, const QString& stock, int folder) const
{
    Exec(QStringLiteral("INSERT INTO 在庫データ (品番, 商品名, 原価, 在庫数, フォルダＩＤ) VALUES ('%1', '%1の名', %2, %3, %4)")
             .arg(goods, cost.isEmpty() ? QStringLiteral("NULL") : cost, stock.isEmpty() ? QStringLiteral("NULL") : stock)
             .arg(folder));
}

void StockProject::AddWarehousing(const QString& goods, const QString& date, double count, int kind,
                                  const QString& cost) const
{
    static int id = 0;
    Exec(QStringLiteral("INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別, 原価) VALUES ('W%1', '%2', %3, '%4', '120000', %5, %6)")
             .arg(++id)
             .arg(goods)
             .arg(count)
             .arg(date)
             .arg(kind)
             .arg(cost.isEmpty() ? QStringLiteral("NULL") : cost));
}

// The amounts are written with four decimals, 1234.567 as 1234.5670, never with an exponent. The
// static counter keeps the IDs distinct across tests of one run.
void StockProject::AddShipment(const QString& goods, const QString& date, double count, double transfer, double fee,
                               const QString& destination) const
{
    static int id = 0;
    Exec(QStringLiteral("INSERT INTO 販売データ (品番, ID, 出庫数, 振込金額, 手数料, 販売日, 時刻, 種別, 出庫先) "
                        "VALUES ('%1', 'S%2', %3, %4, %5, '%6', '130000', 2, %7)")
             .arg(goods)
             .arg(++id)
             .arg(count)
             .arg(transfer, 0, 'f', 4)
             .arg(fee, 0, 'f', 4)
             .arg(date, Literal(destination)));
}

// Rows must be added before this call, since the Add functions write too.
void StockProject::ReopenReadOnly() const
{
    DB.Close();
    ASSERT_TRUE(DB.GetDataBaseFromPath(project_.DataBasePath(), false, true, Tavrel::GetProjectDBPassword()));
}

} // namespace stock_testing
