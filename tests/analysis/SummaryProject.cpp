/*
 * Builds the small project the summary tests run on: the constructor selects and registers it with
 * a fixed clock and empty settings, and the helpers then add stock, shipments and receipts as
 * plain SQL rows. Globals are captured before they are changed, so the constructor's initialisers
 * have to stay ahead of its body.
 */
#include "tests/analysis/SummaryProject.h"

#include "model/AnkenRecords.h"
#include "model/Globals.h"
#include "model/TVRegIni.h"
#include "platform/vcl/Clock.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace analysis_testing {

namespace {

// An empty text becomes NULL, so a test can leave a field unset by passing nothing.
QString Literal(const QString& text)
{
    return text.isEmpty() ? u"NULL"_s : u"'"_s + text + u"'"_s;
}

QString Number(const QString& text)
{
    return text.isEmpty() ? u"NULL"_s : text;
}

} // namespace

SummaryProject::SummaryProject()
    : selected_(SelectAnken), folders_(StockFolderList), option_(SummaryOption), folder_(SelectStockFolder),
      clock_(vcl::SetNowForTesting, QDateTime(QDate(2024, 6, 15), QTime(10, 0)))
{
    anken_.symbol = u"SUMTEST"_s;
    anken_.NAME = u"集計試験"_s;
    anken_.DIR = project_.Folder();
    SelectAnken = &anken_;
    // The settings store lives as long as the test program: no values of an earlier test. The
    // project is registered, as every project the program opens is.
    TVRegItems().EraseSection(anken_.symbol);
    EXPECT_TRUE(Tavrel::RefAnken(&anken_));
    SelectStockFolder.Clear();
}

void SummaryProject::ForgetSummaryOptions() const
{
    // Removes just the SUMMARYOPT_ values; other settings of the project stay.
    TVRegItems items;
    QStringList names;
    items.ReadSection(anken_.symbol, names);
    for (const QString& name : names.filter(u"SUMMARYOPT_"_s))
        items.DeleteKey(anken_.symbol, name);
}

void SummaryProject::Stock(const QString& goods, const QString& name, const QString& cost, int folder,
                           const QString& count, const QString& value)
{
    // The arguments are filled in three steps, each taking the lowest places left: %1 to %3, then
    // %4, then %5 and %6.
    Execute(u"INSERT INTO 在庫データ (品番, 商品名, 原価, フォルダＩＤ, 在庫数, 在庫金額) VALUES (%1, %2, %3, %4, %5, %6)"_s
                .arg(Literal(goods), Literal(name), Number(cost))
                .arg(folder)
                .arg(Number(count), Number(value)));
}

void SummaryProject::Ship(const QString& goods, const QString& date, const QString& count, const QString& transfer,
                          const QString& profit)
{
    // The ID joins goods, date and count, so rows that differ in one of these get different IDs.
    Execute(u"INSERT INTO 販売データ (品番, ID, 販売日, 出庫数, 振込金額, 粗利) VALUES (%1, %2, %3, %4, %5, %6)"_s
                .arg(Literal(goods), Literal(goods + date + count), Literal(date), Number(count), Number(transfer),
                     Number(profit)));
}

void SummaryProject::Ware(const QString& goods, const QString& date, const QString& count)
{
    Execute(u"INSERT INTO 入庫履歴 (ID, 品番, 日付, 入庫数) VALUES (%1, %2, %3, %4)"_s.arg(
        Literal(goods + date + count), Literal(goods), Literal(date), Number(count)));
}

void SummaryProject::SelectFolder(int id, const QString& search)
{
    auto found = std::find_if(StockFolderList.begin(), StockFolderList.end(),
                              [id](const ClsStockFolderData& f) { return f.ID.value == id; });
    // An unknown id is added to the list first; found is then taken again, because push_back can
    // invalidate the iterator.
    if (found == StockFolderList.end()) {
        ClsStockFolderData folder;
        folder.ID = id;
        folder.NAME = u"フォルダ"_s;
        StockFolderList.push_back(folder);
        found = std::prev(StockFolderList.end());
    }
    found->VIRTUAL = search;
    SelectStockFolder.Set(&*found);
}

} // namespace analysis_testing
