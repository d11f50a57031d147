// Writing a person's change of a stock row onto the row as it is stored now: two copies of the
// program may share the project, and what one of them wrote since the other showed the row
// stays unless the person here changed that very field.
#include "model/StockData.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/MovementColumns.h"
#include "model/StockColumns.h"
#include "model/StockSummary.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"

#include <algorithm>
#include <optional>

using namespace Tavrel;

namespace {

// Figures by value (unset only equals unset), texts as text.
bool SameEntry(const nsDouble& a, const nsDouble& b)
{
    return a.value == b.value;
}
bool SameEntry(const nsLong& a, const nsLong& b)
{
    return a.value == b.value;
}
bool SameEntry(const UnicodeString& a, const UnicodeString& b)
{
    return a == b;
}
bool SameEntry(const SparseText& a, const SparseText& b)
{
    return a.Text() == b.Text();
}

// Every entry field of a stock row but the set flag, which goes with the components.
template <class Visit>
void VisitEntryFields(Visit visit)
{
    visit(&ClsStockData::通し番号);
    visit(&ClsStockData::品番);
    visit(&ClsStockData::商品ID);
    visit(&ClsStockData::商品名);
    visit(&ClsStockData::商品説明);
    visit(&ClsStockData::仕入);
    visit(&ClsStockData::仕入税);
    visit(&ClsStockData::経費１);
    visit(&ClsStockData::経費２);
    visit(&ClsStockData::原価);
    visit(&ClsStockData::仕入個数);
    visit(&ClsStockData::発注点);
    visit(&ClsStockData::発注量);
    visit(&ClsStockData::単位);
    visit(&ClsStockData::仕入日);
    visit(&ClsStockData::初回仕入日);
    visit(&ClsStockData::写真１);
    visit(&ClsStockData::写真２);
    visit(&ClsStockData::写真３);
    visit(&ClsStockData::備考);
    visit(&ClsStockData::棚卸);
    visit(&ClsStockData::フォルダＩＤ);
    visit(&ClsStockData::URL);
    visit(&ClsStockData::予定価格);
    visit(&ClsStockData::追加１);
    visit(&ClsStockData::追加２);
    visit(&ClsStockData::追加３);
    visit(&ClsStockData::追加４);
    visit(&ClsStockData::保管場所);
    visit(&ClsStockData::担当者);
    visit(&ClsStockData::仕入先);
}

// The components as a person sees them: the set flag, and each component's goods number and
// count in order (the set's own number goes with the row; the trade names are only shown).
bool SameComponents(const ClsStockData& a, const ClsStockData& b)
{
    return a.群体 == b.群体 &&
           std::equal(a.ColonyCells.begin(), a.ColonyCells.end(), b.ColonyCells.begin(), b.ColonyCells.end(),
                      [](const typCell& x, const typCell& y) {
                          return SameGoodsTurn(x.子品番, y.子品番) && SameEntry(x.個数, y.個数);
                      });
}

// The stored row of the goods number: true with the record filled, false when no row has
// it, nullopt when it cannot be read.
std::optional<bool> ReadStoredStockRow(const UnicodeString& goodsNumber, ClsStockData& record)
{
    TSLtabCL table;
    const UnicodeString sql = vcl::Format(u"SELECT * FROM %s WHERE %s=%s", kStockTable, Tavrel::StockColumns().品番,
                                          QuotedSqlText(goodsNumber));
    if (!table.ReadDAOSQL(DB, sql, true))
        return std::nullopt;
    if (table.GetRowNum() == 0)
        return false;
    Tavrel::ReadStockRow(table, 1, Tavrel::StockColumnNumbers(table), record);
    record.SetColonyUnknown();
    return true;
}

} // namespace

ClsStockDataList::ChangeWrite ClsStockDataList::UpdateChangedStockData(const ClsStockData& shown, ClsStockData& edited,
                                                                      bool ownTransaction)
{
    ClsStockData stored;
    std::optional<bool> found;
    const auto work = [&] {
        found = ReadStoredStockRow(edited.品番, stored);
        if (!found || !*found)
            return false;
        VisitEntryFields([&](auto member) {
            if (!SameEntry(shown.*member, edited.*member))
                stored.*member = edited.*member;
        });
        // Components another copy stored since the row was shown stay unless they were changed here.
        if (edited.ColonyKnown() && !(shown.ColonyKnown() && SameComponents(shown, edited))) {
            stored.群体 = edited.群体;
            stored.ColonyCells = edited.ColonyCells;
            stored.SetColonyKnown();
        }
        return UpdateStockDataList(stored, false, true, false);
    };
    bool written = false;
    try {
        if (ownTransaction) {
            written = Tavrel::WriteInTransaction(DB, [&] { return work(); });
        } else {
            written = work();
        }
    } catch (const Exception& e) {
        nsDebug::sprintf(u"stock change failed: %s", e.Message);
        written = false;
    }
    if (written) {
        edited = stored;
        return ChangeWrite::Written;
    }
    if (ownTransaction) {
        // Nothing was stored: what this list holds of the goods number is what the file holds.
        if (!AllWSList.WSLoad(edited.品番))
            nsDebug::sprintf(u"warehousing sums of [%s] not read again", edited.品番);
        if (ClsStockData* held = GetStockDataFromGoodsTurn(edited.品番))
            static_cast<void>(ReloadStockData(held, true)); // a row that is gone stays as it was
    }
    return found && !*found ? ChangeWrite::Gone : ChangeWrite::Failed;
}
