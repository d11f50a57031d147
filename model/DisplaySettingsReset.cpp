/*
 * Builds the installation rows of three column-settings tables and hands each set to RewriteTable
 * as a list of INSERT statements. A row builder copies the default column table, patches entries
 * where the installation differs, and appends an end marker; Reinit turns the rows before the
 * marker into SQL. Patching by column id relies on the default tables standing in id order.
 */
#include "model/DisplaySettingsReset.h"

#include "foundation/dao/SqlQuoting.h"
#include "model/FldDef.h"
#include "model/TableRewrite.h"
#include "platform/vcl/Format.h"

#include <vector>

namespace Tavrel {

namespace {

constexpr int kEndOfList = -1;

std::vector<ClsShipmentDisp> RowsFrom(const DFldStru* master, int count)
{
    std::vector<ClsShipmentDisp> rows;
    for (int i = 0; i < count; ++i) {
        const DFldStru& e = master[i];
        // A default column has the same text for both names, so the field name also serves as the
        // title.
        rows.emplace_back(e.GetFieldName(), e.GetFieldName(), e.IsDisp ? 1 : 0, e.DispRank, e.Width);
    }
    return rows;
}

// The installation rows show the running number, which the defaults hide.
std::vector<ClsShipmentDisp> ShipmentRows()
{
    std::vector<ClsShipmentDisp> rows = RowsFrom(OSetsMaster, kOSetsCount);
    rows[ofSerialNumber].Disp = 1;
    rows.emplace_back(u"", u"", kEndOfList, 0, 0);
    return rows;
}

// As the defaults, but the running number shown and the photo columns placed between the
// extra columns.
std::vector<ClsShipmentDisp> WarehousingRows()
{
    std::vector<ClsShipmentDisp> rows = RowsFrom(DSetsMaster, kDSetsCount);
    rows[dfSerialNumber].Disp = 1;
    // Ranks 36 to 39 are only dealt out anew: 追加３ had 36 and 写真１ 38, now 写真１ has 36 and 追加３ 37.
    // 写真３ keeps 40, so the ranks 1 to 40 stay unique.
    rows[dfPhoto1] = ClsShipmentDisp(u"写真１", u"写真１", 0, 36, 70);
    rows[dfAddition3] = ClsShipmentDisp(u"追加３", u"追加３", 0, 37, 64);
    rows[dfPhoto2] = ClsShipmentDisp(u"写真２", u"写真２", 0, 38, 70);
    rows[dfAddition4] = ClsShipmentDisp(u"追加４", u"追加４", 0, 39, 64);
    rows.emplace_back(u"", u"", kEndOfList, 0, 0);
    return rows;
}

std::vector<ClsShipmentDisp> GoodsMasterRows()
{
    std::vector<ClsShipmentDisp> rows = RowsFrom(GSetsMaster, kGSetsCount);
    for (ClsShipmentDisp& row : rows)
        row.Disp = 1;
    rows.emplace_back(u"", u"", kEndOfList, 0, 0);
    return rows;
}

bool Reinit(const UnicodeString& table, const std::vector<ClsShipmentDisp>& rows)
{
    std::vector<UnicodeString> inserts;
    for (const ClsShipmentDisp& row : rows) {
        // The marker itself never becomes a table row.
        if (row.Disp == kEndOfList)
            break;
        // The statement names no columns, so the values must follow the table's column order.
        inserts.push_back(vcl::Format(u"INSERT INTO %s VALUES(%s,%s,%d,%d,%d)", table, QuotedSqlText(row.Item),
                                      QuotedSqlText(row.DispName), row.Disp, row.Rank, row.Width));
    }
    return RewriteTable(table, inserts);
}

} // namespace

bool ReinitShipmentTable() { return Reinit(QStringLiteral("出庫表示設定"), ShipmentRows()); }
bool ReinitWarehousingTable() { return Reinit(QStringLiteral("表示設定"), WarehousingRows()); }
bool ReinitGoodsMasterTable() { return Reinit(QStringLiteral("商品マスタ表示設定"), GoodsMasterRows()); }

} // namespace Tavrel
