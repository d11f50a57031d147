#include "model/SrchCondTable.h"

#include "foundation/TSLtabCL.h"
#include "foundation/nsLib.h"
#include "foundation/dao/ProjectSchema.h"
#include "foundation/dao/SchemaUpgradeServices.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/FolderSelection.h"
#include "model/Globals.h"
#include "model/SrchCondFields.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

namespace Tavrel {

namespace {

constexpr const char16_t* kCondTable = u"検索条件マスタ";
constexpr const char16_t* kCondIdColumn = u"検索ID";
constexpr const char16_t* kCondNameColumn = u"検索名称１５２１";

void ClearCondition(ClsSrchCond& cond)
{
    const UnicodeString id = cond.SrchID;
    cond = ClsSrchCond{};
    cond.SrchID = id;
}

bool CondTableChanged(const UnicodeString& sql, long long atLeast)
{
    return DB.ExecuteCount(sql).value_or(-1) >= atLeast;
}

// The one row to store for the ID: its 59 columns and the display name kept for it.
void FillRow(TSLtabCL& row, const UnicodeString& id, const UnicodeString& keptName)
{
    std::vector<UnicodeString> columns = ProjectSchema::SearchConditionColumns();
    uint32_t c = 0;
    for (const UnicodeString& column : columns) {
        row.SetTitle(++c, column);
        const SrchCondField* field = SrchCondFieldOf(column);
        row.SetCell(1, c, field ? field->Stored(Srchs) : id);
    }
    row.SetTitle(++c, UnicodeString::fromUtf16(kCondNameColumn));
    row.SetCell(1, c, keptName);
}

} // namespace

UnicodeString CreateSrchTableSQL()
{
    // The upgrade's own default is made from the same column list.
    return DefaultCreateSrchTableSQL();
}

bool GetSrchTableFieldList(std::vector<UnicodeString>& names)
{
    names = ProjectSchema::SearchConditionColumns();
    return true;
}

bool GetSrchCondTblFromDB(const UnicodeString& id)
{
    UnicodeString reason;
    // A read that failed is kept in SrchsReadFailure for the list that is built from Srchs.
    static_cast<void>(ReadSrchCondTblFromDB(id, reason));
    return true;
}

bool ReadSrchCondTblFromDB(const UnicodeString& id, UnicodeString& reason)
{
    ClearCondition(Srchs);
    TSLtabCL ltab;
    const UnicodeString sql = vcl::Format(u"SELECT * FROM %s WHERE %s=%s", kCondTable, kCondIdColumn, QuotedSqlText(id));
    if (!ltab.ReadDAOSQL(DB, sql, true, reason)) {
        nsDebug::sprintf(u"search condition [%s] not read: %s\n%s", id, reason, sql);
        SrchsReadFailure = reason;
        return false;
    }
    SrchsReadFailure.clear();
    if (ltab.GetRecordCount() != 1)
        return true;
    for (uint32_t c = 1; c <= ltab.GetColNum(); ++c)
        if (const SrchCondField* field = SrchCondFieldOf(ToWideString(ltab.GetTitle(c))))
            field->Read(Srchs, ltab.GetCell(1, c));
    return true;
}

UnicodeString GetSrchCondReadFailure()
{
    return SrchsReadFailure;
}

namespace {

// The ID's one row, or its rows replaced by one. An existing single row takes only the columns
// whose value in Srchs differs from `shown` (the condition the person saw), and Srchs takes
// the row as stored then: what another copy stored of the rest stays in both.
bool StoreSrchCond(const UnicodeString& id, const ClsSrchCond& shown)
{
    const UnicodeString quotedId = QuotedSqlText(id);
    const UnicodeString table = UnicodeString::fromUtf16(kCondTable);
    ClsSrchCond stored = Srchs;
    const bool written = WriteInTransaction(DB, [&] {
        TSLtabCL found;
        if (!found.ReadDAOSQL(DB,
                              vcl::Format(u"SELECT * FROM %s WHERE %s=%s ORDER BY rowid", kCondTable, kCondIdColumn, quotedId),
                              true))
            return false;
        TSLtabCL row;
        UnicodeString sql;
        if (found.GetRecordCount() == 1) {
            // The columns the person changed, the ID choosing the row.
            uint32_t c = 0;
            row.SetTitle(++c, UnicodeString::fromUtf16(kCondIdColumn));
            row.SetCell(1, c, id);
            for (const UnicodeString& column : ProjectSchema::SearchConditionColumns()) {
                const SrchCondField* field = SrchCondFieldOf(column);
                if (!field || field->Stored(Srchs) == field->Stored(shown))
                    continue;
                row.SetTitle(++c, column);
                row.SetCell(1, c, field->Stored(Srchs));
            }
            // The condition as the row holds it with the changes: the unchanged columns as stored.
            for (uint32_t col = 1; col <= found.GetColNum(); ++col)
                if (const SrchCondField* field = SrchCondFieldOf(ToWideString(found.GetTitle(col))))
                    if (field->Stored(Srchs) == field->Stored(shown))
                        field->Read(stored, found.GetCell(1, col));
            if (c == 1)
                return true; // nothing changed
            row.MakeUpdateSQL(DB, 1, table, {UnicodeString::fromUtf16(kCondIdColumn)}, sql);
        } else {
            // No row, or copies that would read as an empty condition: one row replaces them,
            // keeping the first display name any of them held.
            UnicodeString keptName;
            for (uint32_t r = 1; r <= static_cast<uint32_t>(found.GetRecordCount()) && keptName.isEmpty(); ++r)
                keptName = ToWideString(found.GetCell(r, UnicodeString::fromUtf16(kCondNameColumn)));
            if (!CondTableChanged(vcl::Format(u"DELETE FROM %s WHERE %s=%s", kCondTable, kCondIdColumn, quotedId), 0))
                return false;
            FillRow(row, id, keptName);
            row.MakeInsertSQL(DB, 1, table, sql);
        }
        return !sql.isEmpty() && CondTableChanged(sql, 1);
    });
    if (!written)
        return false;
    Srchs = stored;
    SrchsReadFailure.clear(); // Srchs is now what the file holds
    return true;
}

} // namespace

bool SetSrchCondTblToDB(const UnicodeString& id, const ClsSrchCond& shown)
{
    return StoreSrchCond(id, shown);
}

bool DeleteSrchCondTblFromDB(const UnicodeString& id)
{
    return WriteInTransaction(DB, [&id] {
        return CondTableChanged(vcl::Format(u"DELETE FROM %s WHERE %s=%s", kCondTable, kCondIdColumn, QuotedSqlText(id)), 0);
    });
}

bool GetSrchCondVoid()
{
    std::vector<UnicodeString> columns = ProjectSchema::SearchConditionColumns();
    columns.push_back(u"単位"_qs); // held in memory only
    for (const UnicodeString& column : columns)
        if (const SrchCondField* field = SrchCondFieldOf(column); field && field->IsSet(Srchs))
            return false;
    return true;
}

UnicodeString GetNowSrchCondID()
{
    const ClsStockFolderData* folder = SelectStockFolder.Get();
    if (folder && !folder->VIRTUAL.isEmpty())
        return folder->VIRTUAL;
    return UnicodeString::fromUtf16(kCommonSrchID);
}

} // namespace Tavrel
