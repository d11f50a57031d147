#include "model/SrchCondTable.h"

#include "foundation/TSLtabCL.h"
#include "foundation/nsLib.h"
#include "foundation/dao/ProjectSchema.h"
#include "foundation/dao/SchemaUpgradeServices.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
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

namespace {

// What the store held for a search ID when this desk last read the ID's row into Srchs or saved
// Srchs under it; its SrchID names that ID, and is empty when that read failed. Other roads (the
// quick search) change Srchs in memory only: a form that shows Srchs measures a person's changes
// against this row, not against Srchs.
ClsSrchCond& StoredAsLastKnown()
{
    static ClsSrchCond stored;
    return stored;
}

// The ID's one row into `cond` (emptied first, its own search ID kept); no row or several rows
// leave it empty. False, with the engine's reason, when the table could not be read.
bool ReadCondRow(const UnicodeString& id, ClsSrchCond& cond, UnicodeString& reason)
{
    ClearCondition(cond);
    TSLtabCL ltab;
    const UnicodeString sql = vcl::Format(u"SELECT * FROM %s WHERE %s=%s", kCondTable, kCondIdColumn, QuotedSqlText(id));
    if (!ltab.ReadDAOSQL(DB, sql, true, reason)) {
        nsDebug::sprintf(u"search condition [%s] not read: %s\n%s", id, reason, sql);
        return false;
    }
    if (ltab.GetRecordCount() != 1)
        return true;
    for (uint32_t c = 1; c <= ltab.GetColNum(); ++c)
        if (const SrchCondField* field = SrchCondFieldOf(ToWideString(ltab.GetTitle(c))))
            field->Read(cond, ltab.GetCell(1, c));
    return true;
}

} // namespace

bool ReadSrchCondTblFromDB(const UnicodeString& id, UnicodeString& reason)
{
    ClsSrchCond& stored = StoredAsLastKnown();
    if (!ReadCondRow(id, Srchs, reason)) {
        SrchsReadFailure = reason;
        stored = ClsSrchCond{};
        return false;
    }
    SrchsReadFailure.clear();
    stored = Srchs;
    stored.SrchID = id;
    return true;
}

bool GetStoredSrchCond(const UnicodeString& id, ClsSrchCond& cond)
{
    if (const ClsSrchCond& known = StoredAsLastKnown(); !known.SrchID.isEmpty() && known.SrchID == id) {
        cond = known;
        return true;
    }
    UnicodeString reason;
    cond.SrchID = id;
    return ReadCondRow(id, cond, reason);
}

UnicodeString GetSrchCondReadFailure()
{
    return SrchsReadFailure;
}

namespace {

// The ID's one row, or its rows replaced by one. An existing single row takes the columns whose
// value in Srchs differs from `shown` (what the store held for the ID when the person was shown
// the condition; every column when that is not known), and Srchs takes the row as stored then:
// what another copy stored of the rest stays in both.
bool StoreSrchCond(const UnicodeString& id, const std::optional<ClsSrchCond>& shown)
{
    const auto changed = [&shown](const SrchCondField& field) {
        return !shown || field.Stored(Srchs) != field.Stored(*shown);
    };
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
                if (!field || !changed(*field))
                    continue;
                row.SetTitle(++c, column);
                row.SetCell(1, c, field->Stored(Srchs));
            }
            // The condition as the row holds it with the changes: the unchanged columns as stored.
            for (uint32_t col = 1; col <= found.GetColNum(); ++col)
                if (const SrchCondField* field = SrchCondFieldOf(ToWideString(found.GetTitle(col))))
                    if (!changed(*field))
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
    StoredAsLastKnown() = stored;
    StoredAsLastKnown().SrchID = id;
    return true;
}

} // namespace

bool SetSrchCondTblToDB(const UnicodeString& id, const std::optional<ClsSrchCond>& shown)
{
    return StoreSrchCond(id, shown);
}

bool DeleteSrchCondTblFromDB(const UnicodeString& id)
{
    const bool deleted = WriteInTransaction(DB, [&id] {
        return CondTableChanged(vcl::Format(u"DELETE FROM %s WHERE %s=%s", kCondTable, kCondIdColumn, QuotedSqlText(id)), 0);
    });
    if (deleted && StoredAsLastKnown().SrchID == id)
        StoredAsLastKnown() = ClsSrchCond{};
    return deleted;
}

void NoteSrchCondStoredEmpty(const UnicodeString& id)
{
    ClsSrchCond& stored = StoredAsLastKnown();
    if (stored.SrchID.isEmpty() || stored.SrchID != id)
        return;
    ClearCondition(stored);
    ClearCondition(Srchs);
}

KeptSrchCond::KeptSrchCond() : srchs_(Srchs), stored_(StoredAsLastKnown()), readFailure_(SrchsReadFailure) {}

void KeptSrchCond::Restore() const
{
    Srchs = srchs_;
    StoredAsLastKnown() = stored_;
    SrchsReadFailure = readFailure_;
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
