#include "model/masters/SmallMasters.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "platform/vcl/FailureReasons.h"

#include <algorithm>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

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

// A row as the table holds it.
struct SmallMasterStored {
    long long Row = 0;
    nsLong Rank;
    UnicodeString Name;
    UnicodeString KeyStr;
    bool KeyStrSet = false; // KEYSTR holds a value, even an empty one
};

// The table's rows in rank order (equal ranks in the order they were stored).
template <typename Element>
bool ReadSmallMasterRows(const Master<Element>& master, std::vector<SmallMasterStored>& rows)
{
    const UnicodeString keyStr = kHasKeyStr<Element> ? u",KEYSTR,KEYSTR IS NOT NULL"_s : UnicodeString();
    const UnicodeString sql = u"SELECT rowid,順位,%1%2 FROM %3 ORDER BY 順位,rowid"_s.arg(
        QString::fromUtf16(master.NameColumn), keyStr, QString::fromUtf16(master.Table));
    std::vector<SmallMasterStored> read;
    if (!ReadCellRows(DB, sql, [](const CellTitles&) {}, [&read](const CellRow& row) {
            SmallMasterStored stored;
            stored.Row = QString::fromStdString(row.Text(1)).toLongLong();
            stored.Rank = row.Long(2);
            stored.Name = row.Wide(3);
            if constexpr (kHasKeyStr<Element>) {
                stored.KeyStr = row.Wide(4);
                stored.KeyStrSet = row.Text(5) == "1";
            }
            read.push_back(std::move(stored));
        })) {
        vcl::ReportFailure(u"a small master could not be read\n"_s + sql);
        return false;
    }
    rows = std::move(read);
    return true;
}

template <typename Element>
Element SmallMasterElement(const Master<Element>& master, nsLong rank, const UnicodeString& name, const UnicodeString& keyStr)
{
    Element element{};
    element.順位 = rank;
    element.*master.Name = name;
    if constexpr (kHasKeyStr<Element>)
        element.KEYSTR = keyStr;
    static_cast<void>(keyStr);
    return element;
}

template <typename Element>
bool Read(const Master<Element>& master, std::vector<SmallMasterRow>* shown)
{
    std::vector<SmallMasterStored> rows;
    if (!ReadSmallMasterRows(master, rows))
        return false;
    std::vector<Element> elements;
    std::vector<SmallMasterRow> shownRows;
    for (const SmallMasterStored& row : rows) {
        elements.push_back(SmallMasterElement(master, row.Rank, row.Name, row.KeyStr));
        shownRows.push_back({row.Row, row.Name});
    }
    master.List = std::move(elements);
    if (shown)
        *shown = std::move(shownRows);
    return true;
}

// Puts into `primary` each element of `secondary` it lacks, right after the element that came
// before it in `secondary` (at the front when none did): the order of `primary` stands, and
// what only `secondary` holds keeps its place beside its neighbour there.
std::vector<long long> MergeSmallMasterOrder(std::vector<long long> primary, const std::vector<long long>& secondary)
{
    std::set<long long> placed(primary.begin(), primary.end());
    for (std::size_t i = 0; i < secondary.size(); ++i) {
        if (placed.count(secondary[i]))
            continue;
        auto at = primary.begin();
        for (std::size_t j = i; j-- > 0;) {
            if (placed.count(secondary[j])) {
                at = std::find(primary.begin(), primary.end(), secondary[j]) + 1;
                break;
            }
        }
        primary.insert(at, secondary[i]);
        placed.insert(secondary[i]);
    }
    return primary;
}

// The list to store: each entry a stored row's number, or a negative key of a name to insert.
struct SmallMasterPlan {
    std::vector<long long> Order;
    std::unordered_map<long long, UnicodeString> Names; // the name each entry is to hold
    std::vector<long long> Deleted;                      // stored rows to delete
};

// Whether the stored row of that number still holds the name the dialog showed in it, as it
// was stored. The engine gives the number of a deleted last row to the next name added, and
// the tables have no key of their own: a row is the dialog's only while number and name both
// agree. The names are compared here, exactly: the store's own text comparison ignores case.
bool StillAsShown(const std::unordered_map<long long, const SmallMasterStored*>& storedRows, const SmallMasterRow& shown)
{
    const auto found = storedRows.find(shown.Row);
    return found != storedRows.end() && found->second->Name == shown.Name;
}

SmallMasterPlan PlanSmallMasterSave(const std::vector<SmallMasterStored>& stored, const std::vector<SmallMasterRow>& shown,
                                    const std::vector<SmallMasterItem>& items)
{
    SmallMasterPlan plan;
    std::unordered_map<long long, const SmallMasterStored*> storedRows;
    for (const SmallMasterStored& row : stored)
        storedRows.emplace(row.Row, &row);

    std::vector<bool> kept(shown.size(), false);
    bool reordered = false;
    std::optional<std::size_t> lastShown;
    std::vector<long long> ours;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SmallMasterItem& item = items[i];
        const long long newKey = -static_cast<long long>(i) - 1;
        if (!item.Shown || *item.Shown >= shown.size()) {
            ours.push_back(newKey);
            plan.Names[newKey] = item.Name;
            continue;
        }
        const std::size_t index = *item.Shown;
        kept[index] = true;
        if (lastShown && index < *lastShown)
            reordered = true;
        lastShown = index;
        const SmallMasterRow& was = shown[index];
        const bool renamed = item.Name != was.Name;
        if (StillAsShown(storedRows, was)) {
            ours.push_back(was.Row);
            plan.Names[was.Row] = item.Name;
        } else if (renamed) {
            // The row this dialog renamed is no longer the one it showed (another copy deleted
            // or renamed it, and its number may now hold another name): the name is stored anew.
            ours.push_back(newKey);
            plan.Names[newKey] = item.Name;
        }
    }
    std::set<long long> deleted;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!kept[i] && StillAsShown(storedRows, shown[i]) && deleted.insert(shown[i].Row).second)
            plan.Deleted.push_back(shown[i].Row);
    }
    std::vector<long long> theirs;
    for (const SmallMasterStored& row : stored) {
        if (deleted.count(row.Row))
            continue;
        theirs.push_back(row.Row);
        plan.Names.try_emplace(row.Row, row.Name);
    }
    // The order this dialog changed is the order saved; one it kept stays the stored one,
    // which another copy may have changed.
    plan.Order = reordered ? MergeSmallMasterOrder(ours, theirs) : MergeSmallMasterOrder(theirs, ours);
    return plan;
}

template <typename Element>
bool WriteSmallMasterPlan(const Master<Element>& master, const std::vector<SmallMasterStored>& stored,
                          const SmallMasterPlan& plan, std::vector<Element>& saved)
{
    const UnicodeString table = QString::fromUtf16(master.Table);
    const UnicodeString name = QString::fromUtf16(master.NameColumn);
    const UnicodeString clearKey = kHasKeyStr<Element> ? u",KEYSTR=NULL"_s : UnicodeString();
    const UnicodeString insert = u"INSERT INTO %1 (順位,%2) VALUES (?,?)"_s.arg(table, name);
    const UnicodeString update = u"UPDATE %1 SET 順位=?,%2=?%3 WHERE rowid=?"_s.arg(table, name, clearKey);
    const UnicodeString remove = u"DELETE FROM %1 WHERE rowid=?"_s.arg(table);
    std::unordered_map<long long, const SmallMasterStored*> storedRows;
    for (const SmallMasterStored& row : stored)
        storedRows.emplace(row.Row, &row);
    const auto runs = [](const UnicodeString& sql, const std::vector<Variant>& values) {
        const std::optional<long long> changed = DB.ExecuteBound(sql, values);
        return changed && *changed == 1;
    };
    // The inserts come before the deletes, so that no new row takes the number of a row
    // deleted in the same save, which another copy still shows.
    for (std::size_t i = 0; i < plan.Order.size(); ++i) {
        const long long key = plan.Order[i];
        const auto rank = static_cast<std::int32_t>(i + 1);
        const UnicodeString& text = plan.Names.at(key);
        if (key < 0) {
            if (!runs(insert, {Variant(rank), Variant(text)}))
                return false;
        } else {
            const SmallMasterStored& row = *storedRows.at(key);
            const bool same = !row.Rank.IsNull() && row.Rank.value == rank && row.Name == text && !row.KeyStrSet;
            if (!same && !runs(update, {Variant(rank), Variant(text), Variant(static_cast<qlonglong>(key))}))
                return false;
        }
        saved.push_back(SmallMasterElement(master, rank, text, UnicodeString()));
    }
    for (const long long row : plan.Deleted) {
        if (!runs(remove, {Variant(static_cast<qlonglong>(row))}))
            return false;
    }
    return true;
}

template <typename Element>
bool Write(const Master<Element>& master, const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items)
{
    std::vector<Element> saved;
    const bool written = WriteInTransaction(DB, [&] {
        saved.clear();
        std::vector<SmallMasterStored> stored;
        return ReadSmallMasterRows(master, stored) &&
               WriteSmallMasterPlan(master, stored, PlanSmallMasterSave(stored, shown, items), saved);
    });
    if (written)
        master.List = std::move(saved);
    return written;
}

Master<typStockPlaceMaster> StockPlaces() { return {u"保管場所マスタ", u"保管場所", &typStockPlaceMaster::保管場所, StockPlaceMaster}; }
Master<typChargePersonMaster> ChargePersons() { return {u"担当者マスタ", u"担当者", &typChargePersonMaster::担当者, ChargePersonMaster}; }
Master<typShipmentNameMaster> ShipmentNames() { return {u"出庫先マスタ", u"出庫先", &typShipmentNameMaster::出庫先, ShipmentNameMaster}; }
Master<typUnitNameMaster> UnitNames() { return {u"単位マスタ", u"単位", &typUnitNameMaster::単位, UnitNameMaster}; }
Master<typSupplierMaster> Suppliers() { return {u"仕入先マスタ", u"仕入先", &typSupplierMaster::仕入先, SupplierMaster}; }

} // namespace

bool GetStockPlaceMasterData() { return Read(StockPlaces(), nullptr); }
bool GetChargePersonMasterData() { return Read(ChargePersons(), nullptr); }
bool GetShipmentNameMasterData() { return Read(ShipmentNames(), nullptr); }
bool GetUnitNameMasterData() { return Read(UnitNames(), nullptr); }
bool GetSupplierMasterData() { return Read(Suppliers(), nullptr); }
bool GetStockPlaceMasterData(std::vector<SmallMasterRow>& shown) { return Read(StockPlaces(), &shown); }
bool GetChargePersonMasterData(std::vector<SmallMasterRow>& shown) { return Read(ChargePersons(), &shown); }
bool GetShipmentNameMasterData(std::vector<SmallMasterRow>& shown) { return Read(ShipmentNames(), &shown); }
bool GetUnitNameMasterData(std::vector<SmallMasterRow>& shown) { return Read(UnitNames(), &shown); }
bool GetSupplierMasterData(std::vector<SmallMasterRow>& shown) { return Read(Suppliers(), &shown); }

bool SetStockPlaceMasterData(const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items)
{
    return Write(StockPlaces(), shown, items);
}
bool SetChargePersonMasterData(const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items)
{
    return Write(ChargePersons(), shown, items);
}
bool SetShipmentNameMasterData(const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items)
{
    return Write(ShipmentNames(), shown, items);
}
bool SetUnitNameMasterData(const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items)
{
    return Write(UnitNames(), shown, items);
}
bool SetSupplierMasterData(const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items)
{
    return Write(Suppliers(), shown, items);
}

} // namespace Tavrel
