// Deleting all stock of one folder for good (emptying the trash box): the same removal as
// the permanent delete of one item, for every item of the folder in one transaction.
#include "foundation/TSLtabCL.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/HeldComponent.h"
#include "model/StockFolderList.h"
#include "model/imaging/PhotoFiles.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

namespace Tavrel {

namespace {

// The photo references of the folder's stock; false when they cannot be read.
bool PhotosOfFolder(int32_t folderID, std::vector<UnicodeString>& photos)
{
    TSLtabCL ltab;
    if (!ltab.ReadDAOSQL(DB, vcl::Format(u"SELECT 写真１,写真２,写真３ FROM 在庫データ WHERE フォルダＩＤ=%d", folderID), true))
        return false;
    for (uint32_t row = 1; row <= static_cast<uint32_t>(ltab.GetRecordCount()); ++row)
        for (uint32_t c = 1; c <= 3; ++c)
            if (const UnicodeString ref = ToWideString(ltab.GetCell(row, c)); !ref.isEmpty())
                photos.push_back(ref);
    return true;
}

} // namespace

bool DeleteDataFromFolderID(nsLong folderID, HeldComponent* held)
{
    const int32_t id = folderID.IsNull() ? 0 : folderID.value;
    const UnicodeString goodsOfFolder = vcl::Format(u"SELECT 品番 FROM 在庫データ WHERE フォルダＩＤ=%d", id);
    std::vector<UnicodeString> photos;
    if (held)
        *held = {};
    const bool deleted = WriteInTransaction(DB, [&] {
        HeldComponent found;
        if (!FindHeldComponent(goodsOfFolder, found))
            return false;
        if (!found.Set.isEmpty()) {
            if (held)
                *held = found;
            return false;
        }
        if (!PhotosOfFolder(id, photos))
            return false;
        // Movements and components first, while the stock rows still say which goods
        // numbers are the folder's; a component list left behind would pass to a later
        // item given the same goods number.
        const UnicodeString statements[] = {
            vcl::Format(u"DELETE FROM 販売データ WHERE 品番 IN (%s)", goodsOfFolder),
            vcl::Format(u"DELETE FROM 入庫履歴 WHERE 品番 IN (%s)", goodsOfFolder),
            vcl::Format(u"DELETE FROM 群体マスタ WHERE 親品番 IN (%s)", goodsOfFolder),
            vcl::Format(u"DELETE FROM 在庫データ WHERE フォルダＩＤ=%d", id),
        };
        for (const UnicodeString& sql : statements)
            if (!DB.ExecuteCount(sql).has_value())
                return false;
        return true;
    });
    if (!deleted)
        return false;
    // The files go only once the rows are gone: a rollback keeps both; a file another row
    // names stays.
    RemovePhotoFiles(photos);
    return true;
}

} // namespace Tavrel
