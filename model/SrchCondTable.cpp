#include "model/SrchCondTable.h"

#include "foundation/TSLtabCL.h"
#include "foundation/nsLib.h"
#include "foundation/dao/ProjectSchema.h"
#include "foundation/dao/SchemaUpgradeServices.h"
#include "foundation/dao/SqlQuoting.h"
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

// The one row to store for the ID: its 59 columns, and the display name when one is kept.
void FillRow(TSLtabCL& row, const UnicodeString& id, const UnicodeString* keptName)
{
    std::vector<UnicodeString> columns = ProjectSchema::SearchConditionColumns();
    uint32_t c = 0;
    for (const UnicodeString& column : columns) {
        row.SetTitle(++c, column);
        const SrchCondField* field = SrchCondFieldOf(column);
        row.SetCell(1, c, field ? field->Stored(Srchs) : id);
    }
    if (keptName) {
        row.SetTitle(++c, UnicodeString::fromUtf16(kCondNameColumn));
        row.SetCell(1, c, *keptName);
    }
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

bool SetSrchCondTblToDB(const UnicodeString& id)
{
    const UnicodeString quotedId = QuotedSqlText(id);
    const bool written = WriteInTransaction(DB, [&] {
        TSLtabCL found;
        if (!found.ReadDAOSQL(DB,
                              vcl::Format(u"SELECT %s FROM %s WHERE %s=%s ORDER BY rowid", kCondNameColumn, kCondTable,
                                          kCondIdColumn, quotedId),
                              true))
            return false;

        TSLtabCL row;
        UnicodeString sql;
        if (found.GetRecordCount() == 1) {
            FillRow(row, id, nullptr); // the row's display name stays as it is
            row.MakeUpdateSQL(DB, 1, UnicodeString::fromUtf16(kCondTable), {UnicodeString::fromUtf16(kCondIdColumn)}, sql);
        } else {
            // No row, or copies that would read as an empty condition: one row replaces them,
            // keeping the first display name any of them held.
            UnicodeString keptName;
            for (uint32_t r = 1; r <= static_cast<uint32_t>(found.GetRecordCount()) && keptName.isEmpty(); ++r)
                keptName = ToWideString(found.GetCell(r, 1));
            if (!CondTableChanged(vcl::Format(u"DELETE FROM %s WHERE %s=%s", kCondTable, kCondIdColumn, quotedId), 0))
                return false;
            FillRow(row, id, &keptName);
            row.MakeInsertSQL(DB, 1, UnicodeString::fromUtf16(kCondTable), sql);
        }
        return !sql.isEmpty() && CondTableChanged(sql, 1);
    });
    if (!written)
        return false;
    SrchsReadFailure.clear(); // Srchs is now what the file holds
    return true;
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
