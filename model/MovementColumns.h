#pragma once
// Table and column names of the movement tables. Most column names are the field names of
// the installed column definitions, which never change at run time, so they are the same
// in every project.
#include "model/FldDef.h"
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

inline const UnicodeString kSalesTable = QStringLiteral("販売データ");
inline const UnicodeString kWareHistTable = QStringLiteral("入庫履歴");
inline const UnicodeString kStockTable = QStringLiteral("在庫データ");

inline UnicodeString HistoryFieldName(OFldDef id) { return OSetsMaster[id].GetFieldName(); }
inline UnicodeString StockFieldName(DFldDef id) { return DSetsMaster[id].GetFieldName(); }

} // namespace Tavrel
