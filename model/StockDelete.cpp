// Deleting a stock item: into the trash box, or for good with its movements, components
// and the photos no other row names.
#include "model/StockData.h"

#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/TSLtabCL.h"
#include "foundation/nsLib.h"
#include "model/HeldComponent.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/MovementColumns.h"
#include "model/StockColumns.h"
#include "model/imaging/PhotoFiles.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"

#include <algorithm>
#include <optional>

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

// The folder the goods number's row holds as stored: true with it, false when it has no row,
// nothing when it cannot be read.
std::optional<bool> StoredFolderOf(const UnicodeString& goodsNumber, nsLong& folder)
{
    TSLtabCL ltab;
    if (!ltab.ReadDAOSQL(DB, vcl::Format(u"SELECT %s FROM %s WHERE %s = %s", StockColumns().フォルダＩＤ, kStockTable, u"品番",
                                         QuotedSqlText(goodsNumber)),
                         true))
        return std::nullopt;
    if (ltab.GetRecordCount() < 1)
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

// A query of one column selecting the goods numbers given.
UnicodeString GoodsSelect(const std::vector<UnicodeString>& goods)
{
    QStringList quoted;
    for (const UnicodeString& g : goods)
        quoted << QuotedSqlText(g);
    return vcl::Format(u"SELECT %s FROM %s WHERE %s IN (%s)", u"品番", kStockTable, u"品番", quoted.join(u','));
}

// What a delete does to one goods number, decided on its stored folder and the list it was
// deleted from.
enum class DeleteWay {
    IntoTrash, // stored outside the trash: kept, in the trash
    ForGood,   // stored in the trash and deleted in the trash's list
    LeftAsIs,  // stored in the trash but deleted from a live list (read in there, or moved by
               // another copy): it stays in the trash as it is, only leaving that list
};

} // namespace

bool Tavrel::DeleteStockData(const std::vector<UnicodeString>& goodsNumbers, int32_t listFolderID, HeldComponent* held,
                             std::vector<UnicodeString>* gone)
{
    const std::vector<UnicodeString> goods = goodsNumbers; // may live in rows of Stock, which go
    std::vector<std::pair<UnicodeString, DeleteWay>> ways;
    std::vector<UnicodeString> forGood;
    std::vector<UnicodeString> photos;
    std::vector<UnicodeString> missing;
    if (held)
        *held = {};
    if (gone)
        gone->clear();
    try {
        const bool deleted = WriteInTransaction(DB, [&] {
            // Each row's own folder as stored now decides with the list: the list on screen may
            // show a live item in the trash's list, or a trashed one in a live list (read in by its
            // goods number, or moved by another copy).
            for (const UnicodeString& g : goods) {
                nsLong folder;
                const std::optional<bool> stored = StoredFolderOf(g, folder);
                if (!stored)
                    return false;
                // Another copy deleted it since it was listed: the rest go, the caller names it.
                if (!*stored) {
                    missing.push_back(g);
                    continue;
                }
                const bool storedInTrash = !folder.IsNull() && folder.value == kTrashFolderID;
                const DeleteWay way = !storedInTrash                     ? DeleteWay::IntoTrash
                                      : listFolderID == kTrashFolderID ? DeleteWay::ForGood
                                                                       : DeleteWay::LeftAsIs;
                ways.emplace_back(g, way);
                if (way == DeleteWay::ForGood)
                    forGood.push_back(g);
                else if (way == DeleteWay::IntoTrash &&
                         !RunDelete(vcl::Format(u"UPDATE %s SET %s=%d WHERE %s = %s", kStockTable, StockColumns().フォルダＩＤ,
                                                kTrashFolderID, u"品番", QuotedSqlText(g))))
                    return false;
            }
            if (!forGood.empty()) {
                // The goods numbers going for good are one going set: a set among them is no
                // hindrance to its components, whatever the order they are listed in.
                HeldComponent found;
                if (!FindHeldComponent(GoodsSelect(forGood), found))
                    return false;
                if (!found.Set.isEmpty()) {
                    if (held)
                        *held = found;
                    return false;
                }
                for (const UnicodeString& g : forGood)
                    if (!PhotosOf(g, photos) || !DeleteRows(g))
                        return false;
            }
            return true;
        });
        if (!deleted)
            return false;
    } catch (const Exception& e) {
        nsDebug::sprintf(u"stock delete failed: %s", e.Message);
        return false;
    }
    // The photos go only once the rows are gone for good: a rollback keeps both.
    RemovePhotoFiles(photos);
    for (const auto& [g, way] : ways) {
        // Moved into the trash while the trash's list is shown: the row now belongs to it.
        if (way == DeleteWay::IntoTrash && listFolderID == kTrashFolderID) {
            if (ClsStockData* row = Stock.GetStockDataFromGoodsTurn(g))
                row->MovedHereByThisCopy(kTrashFolderID);
            continue;
        }
        // A row outside the list on screen is not there to drop.
        static_cast<void>(Stock.EraseGoodsTurn(g));
    }
    for (const UnicodeString& g : missing)
        static_cast<void>(Stock.EraseGoodsTurn(g));
    if (gone)
        *gone = std::move(missing);
    Sales.erase(std::remove_if(Sales.begin(), Sales.end(),
                               [&forGood](const ClsSalesData& r) {
                                   return std::any_of(forGood.begin(), forGood.end(),
                                                      [&r](const UnicodeString& g) { return SameGoodsTurn(g, r.GoodsTurn); });
                               }),
                Sales.end());
    return true;
}

bool Tavrel::DeleteStockData(const UnicodeString& goodsNumber, int32_t listFolderID, HeldComponent* held)
{
    // One goods number whose row is gone has nothing deleted.
    std::vector<UnicodeString> gone;
    return DeleteStockData(std::vector<UnicodeString>{goodsNumber}, listFolderID, held, &gone) && gone.empty();
}

bool Tavrel::DeleteStockData(ClsStockData* record, int32_t listFolderID)
{
    return DeleteStockData(record->品番, listFolderID);
}
