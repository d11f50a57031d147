// Deleting a stock item: into the trash box, or for good with its movements, components
// and the photos no other row names.
#include "model/StockData.h"

#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "foundation/TSLtabCL.h"
#include "foundation/nsLib.h"
#include "model/HeldComponent.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/StockColumns.h"
#include "model/imaging/PhotoFiles.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"

#include <algorithm>

using namespace Tavrel;

namespace {

bool RunDelete(const UnicodeString& sql)
{
    return DB.ExecuteCount(sql).has_value();
}

// The stored photos of the goods number (empty when it has no row), or false when its row
// loads but is not found under that goods number.
bool PhotosOf(const UnicodeString& goodsNumber, std::vector<UnicodeString>& photos)
{
    ClsStockDataList held;
    if (!held.LoadFromGoodTurn(goodsNumber, false))
        return true;
    const ClsStockData* row = held.GetStockDataFromGoodsTurn(goodsNumber);
    if (row == nullptr)
        return false;
    for (const SparseText* photo : {&row->写真１, &row->写真２, &row->写真３})
        if (!photo->isEmpty())
            photos.push_back(*photo);
    return true;
}

// The folder the goods number's row holds as stored; false when it has no row or it cannot be
// read.
bool StoredFolderOf(const UnicodeString& goodsNumber, nsLong& folder)
{
    TSLtabCL ltab;
    if (!ltab.ReadDAOSQL(DB, vcl::Format(u"SELECT %s FROM %s WHERE %s = %s", StockColumns().フォルダＩＤ, kStockTable, u"品番",
                                         QuotedSqlText(goodsNumber)),
                         true) ||
        ltab.GetRecordCount() < 1)
        return false;
    folder = ltab.GetCellLong(1, 1u);
    return true;
}

bool DeleteRows(const UnicodeString& goodsNumber)
{
    const UnicodeString goods = QuotedSqlText(goodsNumber);
    for (const UnicodeString& table : {kStockTable, kSalesTable, kWareHistTable})
        if (!RunDelete(vcl::Format(u"DELETE FROM %s WHERE %s = %s", table, u"品番", goods)))
            return false;
    return RunDelete(vcl::Format(u"DELETE FROM %s WHERE %s = %s", kColonyTable, u"親品番", goods));
}

} // namespace

bool Tavrel::DeleteStockData(const UnicodeString& goodsNumber, HeldComponent* held)
{
    const UnicodeString goods = goodsNumber; // may live in a row of Stock, which goes
    bool forGood = false;
    std::vector<UnicodeString> photos;
    if (held)
        *held = {};
    try {
        nsDAOTransaction trans(DB);
        if (!trans.Started())
            return false;
        // The row's own folder decides, as stored now: the list on screen may show a live item
        // in the trash's list (read in by its goods number, or moved out by another copy).
        nsLong folder;
        if (!StoredFolderOf(goods, folder))
            return false;
        forGood = !folder.IsNull() && folder.value == kTrashFolderID;
        if (!forGood) {
            if (!RunDelete(vcl::Format(u"UPDATE %s SET %s=%d WHERE %s = %s", kStockTable, StockColumns().フォルダＩＤ,
                                 kTrashFolderID, u"品番", QuotedSqlText(goods))))
                return false;
        } else {
            HeldComponent found;
            if (!FindHeldComponent(vcl::Format(u"SELECT %s FROM %s WHERE %s = %s", u"品番", kStockTable, u"品番",
                                               QuotedSqlText(goods)),
                                   found))
                return false;
            if (!found.Set.isEmpty()) {
                if (held)
                    *held = found;
                return false;
            }
            if (!PhotosOf(goods, photos) || !DeleteRows(goods))
                return false;
        }
        if (!trans.Commit())
            return false;
    } catch (const Exception& e) {
        nsDebug::sprintf(u"stock delete failed: %s", e.Message);
        return false;
    }
    // The photos go only once the rows are gone for good: a rollback keeps both.
    RemovePhotoFiles(photos);
    // A row outside the list on screen is not there to drop.
    static_cast<void>(Stock.EraseGoodsTurn(goods));
    if (forGood)
        Sales.erase(std::remove_if(Sales.begin(), Sales.end(), [&goods](const ClsSalesData& r) { return r.GoodsTurn == goods; }),
                    Sales.end());
    return true;
}

bool Tavrel::DeleteStockData(ClsStockData* record)
{
    return DeleteStockData(record->品番);
}
