#pragma once
// The columns of 商品マスタ and the record fields behind them. Each column bears the
// standard name of the stock-list column with the same meaning, so one name serves
// 商品マスタ and 在庫データ alike.
#include "model/FldDef.h"
#include "model/masters/GoodsMaster.h"

#include <optional>
#include <vector>

namespace Tavrel::goods_master {

inline constexpr const char16_t* kTable = u"商品マスタ";

// The standard name of a stock-list column.
UnicodeString ColumnName(DFldDef id);

struct TextColumn {
    UnicodeString Name;
    UnicodeString typGoodsMasterData::*Field;
};
struct NumberColumn {
    UnicodeString Name;
    nsDouble typGoodsMasterData::*Field;
};

// The row stored at a row number of the engine (its rowid), read as GetGoodsMasterRecord
// reads a row: true with the record filled, false when no row is there, nullopt when the
// query fails.
std::optional<bool> RecordAtRow(long long rowid, typGoodsMasterData& record);

// The sixteen text columns (goods ID first) and the three money columns.
const std::vector<TextColumn>& TextColumns();
const std::vector<NumberColumn>& NumberColumns();

} // namespace Tavrel::goods_master
