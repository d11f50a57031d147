/*
 * Asks the stored stock table, at the time of the call, whether rows this copy knows are still
 * there or now lie in the trash box, and words the messages for those that went. The count query
 * of StockRowStored also decides which text HistoryRowGoneTextOf gives. RowsTrashedSinceRead
 * instead sets the folders remembered in Stock against the table. Both queries give nullopt on a
 * failed read, which callers must keep apart from a plain answer.
 */
#include "model/StockRowGone.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/FldDef.h"
#include "model/GoodsTurn.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/StockColumns.h"
#include "model/StockData.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

UnicodeString Tavrel::StockRowGoneText(const UnicodeString& goodsTurn)
{
    const auto column = static_cast<std::size_t>(dfGoodsTurn);
    // DSetsMaster supplies the name while DSets is too short to hold this column; indexing DSets
    // unchecked would run past its end.
    const UnicodeString name = column < DSets.size() ? DSets[column].GetDispName() : DSetsMaster[column].GetDispName();
    return vcl::Format(u"指定の%s[%s]の在庫情報は他のTavrelによって削除されたか、%sが変更されました。", name, goodsTurn,
                       name);
}

UnicodeString Tavrel::HistoryRowGoneText()
{
    return QStringLiteral("選択された履歴は他のTavrelによって取り消されました。");
}

UnicodeString Tavrel::HistoryRowGoneTextOf(const UnicodeString& goodsTurn)
{
    // The row is known gone: an item that cannot be read is taken as still there.
    return StockRowStored(goodsTurn) == false ? StockRowGoneText(goodsTurn) : HistoryRowGoneText();
}

std::optional<bool> Tavrel::StockRowStored(const UnicodeString& goodsTurn)
{
    TSLtabCL table;
    const UnicodeString sql = vcl::Format(u"SELECT COUNT(*) FROM %s WHERE %s=%s", kStockTable, Tavrel::StockColumns().品番,
                                          QuotedSqlText(goodsTurn));
    if (!table.ReadDAOSQL(DB, sql, true) || table.GetRowNum() < 1)
        return std::nullopt;
    const nsLong count = table.GetCellLong(1u, 1u);
    return !count.IsNull() && count.value > 0;
}

std::optional<std::vector<UnicodeString>> Tavrel::RowsTrashedSinceRead(const std::vector<UnicodeString>& goodsTurns)
{
    // Only a row read outside the trash can have been moved into it since.
    std::vector<const ClsStockData*> read;
    UnicodeString keys;
    for (const UnicodeString& goodsTurn : goodsTurns) {
        const ClsStockData* record = goodsTurn.isEmpty() ? nullptr : Stock.GetStockDataFromGoodsTurn(goodsTurn);
        // A number the list does not hold, or whose folder as read is unknown, is dropped here and
        // so never reported as trashed.
        if (!record || !record->ReadFolderKnown() || record->ReadInTrash())
            continue;
        read.push_back(record);
        keys += (keys.isEmpty() ? UnicodeString() : QStringLiteral(",")) + QuotedSqlText(record->品番);
    }
    std::vector<UnicodeString> trashed;
    // Without keys the query would end in an empty IN list, so the answer is given before it.
    if (read.empty())
        return trashed;
    const auto& columns = Tavrel::StockColumns();
    TSLtabCL table;
    const UnicodeString sql = vcl::Format(u"SELECT %s FROM %s WHERE %s=%d AND %s IN (%s)", columns.品番, kStockTable,
                                          columns.フォルダＩＤ, kTrashFolderID, columns.品番, keys);
    if (!table.ReadDAOSQL(DB, sql, true))
        return std::nullopt;
    // Going through the records, not the result rows, keeps the order of the request; a number
    // passed twice is named twice.
    for (const ClsStockData* record : read) {
        for (std::uint32_t row = 1; row <= table.GetRowNum(); ++row) {
            if (Tavrel::SameGoodsTurn(ToWideString(table.GetCell(row, 1u)), record->品番)) {
                trashed.push_back(record->品番);
                break;
            }
        }
    }
    return trashed;
}
