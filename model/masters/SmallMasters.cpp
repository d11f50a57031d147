#include "model/masters/SmallMasters.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "model/Globals.h"
#include "platform/vcl/NarrowText.h"

#include <utility>
#include <vector>

namespace Tavrel {

namespace {

const UnicodeString kRank = QStringLiteral("順位");
const UnicodeString kKeyStr = QStringLiteral("KEYSTR");

// One master: its table, its name column and where the name lives in the element.
template <typename Element>
struct Master {
    const char16_t* Table;
    const char16_t* NameColumn;
    UnicodeString Element::*Name;
    std::vector<Element>& List;
};

// Persons also carry KEYSTR; the others have no third column.
template <typename Element>
constexpr bool kHasKeyStr = std::is_same_v<Element, typChargePersonMaster>;

template <typename Element>
bool Read(const Master<Element>& master)
{
    TSLtabCL table;
    const UnicodeString sql = QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QString::fromUtf16(master.Table), kRank);
    if (!table.ReadDAOSQL(DB, sql, true))
        return false;
    std::vector<Element> rows;
    for (uint32_t row = 1; row <= table.GetRowNum(); ++row) {
        Element element;
        element.順位 = table.GetCellLong(row, kRank);
        element.*master.Name = ToWideString(table.GetCell(row, QString::fromUtf16(master.NameColumn)));
        if constexpr (kHasKeyStr<Element>)
            element.KEYSTR = ToWideString(table.GetCell(row, kKeyStr));
        rows.push_back(std::move(element));
    }
    master.List = std::move(rows);
    return true;
}

template <typename Element>
bool Write(const Master<Element>& master)
{
    const UnicodeString tableName = QString::fromUtf16(master.Table);
    const UnicodeString name = QString::fromUtf16(master.NameColumn);
    TSLtabCL table;
    table.SetTitle(1, kRank);
    table.SetTitle(2, name);
    if constexpr (kHasKeyStr<Element>)
        table.SetTitle(3, kKeyStr);

    nsDAOTransaction transaction(DB);
    // A begin another copy refused writes nothing: the delete would stand on its own.
    if (!transaction.Started())
        return false;
    // An empty table deletes no row, which is no failure.
    if (!DB.ExecuteCount(QStringLiteral("DELETE FROM ") + tableName))
        return false;
    for (const Element& element : master.List) {
        table.SetCellLong(1, kRank, element.順位);
        table.SetCell(1, name, element.*master.Name);
        if constexpr (kHasKeyStr<Element>)
            table.SetCell(1, kKeyStr, element.KEYSTR);
        UnicodeString sql;
        if (!table.MakeInsertSQL(DB, 1, tableName, sql))
            return false;
        const std::optional<long long> inserted = DB.ExecuteCount(sql);
        if (!inserted || *inserted != 1)
            return false;
    }
    return transaction.Commit();
}

Master<typStockPlaceMaster> StockPlaces() { return {u"保管場所マスタ", u"保管場所", &typStockPlaceMaster::保管場所, StockPlaceMaster}; }
Master<typChargePersonMaster> ChargePersons() { return {u"担当者マスタ", u"担当者", &typChargePersonMaster::担当者, ChargePersonMaster}; }
Master<typShipmentNameMaster> ShipmentNames() { return {u"出庫先マスタ", u"出庫先", &typShipmentNameMaster::出庫先, ShipmentNameMaster}; }
Master<typUnitNameMaster> UnitNames() { return {u"単位マスタ", u"単位", &typUnitNameMaster::単位, UnitNameMaster}; }
Master<typSupplierMaster> Suppliers() { return {u"仕入先マスタ", u"仕入先", &typSupplierMaster::仕入先, SupplierMaster}; }

} // namespace

bool GetStockPlaceMasterData() { return Read(StockPlaces()); }
bool GetChargePersonMasterData() { return Read(ChargePersons()); }
bool GetShipmentNameMasterData() { return Read(ShipmentNames()); }
bool GetUnitNameMasterData() { return Read(UnitNames()); }
bool GetSupplierMasterData() { return Read(Suppliers()); }

bool SetStockPlaceMasterData() { return Write(StockPlaces()); }
bool SetChargePersonMasterData() { return Write(ChargePersons()); }
bool SetShipmentNameMasterData() { return Write(ShipmentNames()); }
bool SetUnitNameMasterData() { return Write(UnitNames()); }
bool SetSupplierMasterData() { return Write(Suppliers()); }

} // namespace Tavrel
