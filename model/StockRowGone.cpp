#include "model/StockRowGone.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/StockColumns.h"
#include "model/StockData.h"
#include "platform/vcl/Format.h"

UnicodeString Tavrel::StockRowGoneText(const UnicodeString& goodsTurn)
{
    const auto column = static_cast<std::size_t>(dfGoodsTurn);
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

std::optional<bool> Tavrel::ShownStockRowStored(const ClsStockData& shown)
{
    TSLtabCL table;
    const auto& columns = Tavrel::StockColumns();
    const UnicodeString sql = vcl::Format(u"SELECT %s FROM %s WHERE %s=%s", columns.フォルダＩＤ, kStockTable, columns.品番,
                                          QuotedSqlText(shown.品番));
    if (!table.ReadDAOSQL(DB, sql, true))
        return std::nullopt;
    if (table.GetRowNum() < 1)
        return false;
    ClsStockData stored;
    stored.フォルダＩＤ = table.GetCellLong(1u, 1u);
    return !Tavrel::TrashedSinceShown(stored);
}

bool Tavrel::StockListShowsTrash()
{
    return SelectStockFolder.IsSelected() && SelectStockFolder.ID() == kTrashFolderID;
}
