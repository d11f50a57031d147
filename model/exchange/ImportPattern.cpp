#include "model/exchange/ImportPattern.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/Globals.h"
#include "model/MovementWrite.h"
#include "foundation/nsLib.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

const UnicodeString kMasterTable = u"取込パターンマスタ"_s;
const UnicodeString kDataTable = u"取込パターンデータ"_s;

bool ReadPatterns(const UnicodeString& formName, std::vector<typImportPatternMaster>& patterns)
{
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, u"SELECT * FROM %1 WHERE FORM_NAME=%2 ORDER BY RANK"_s.arg(kMasterTable, QuotedSqlText(formName)), true))
        return false;
    for (uint32_t row = 1; row <= table.GetRowNum(); ++row) {
        typImportPatternMaster& pattern = patterns.emplace_back();
        pattern.ID = ToWideString(table.GetCell(row, u"ID"_s));
        pattern.FORM_NAME = ToWideString(table.GetCell(row, u"FORM_NAME"_s));
        pattern.NAME = ToWideString(table.GetCell(row, u"NAME"_s));
        pattern.RANK = static_cast<int>(table.GetCellLong(row, u"RANK"_s).value);
        pattern.TYPE = static_cast<int>(table.GetCellLong(row, u"TYPE"_s).value);
    }
    for (typImportPatternMaster& pattern : patterns) {
        TSLtabCL links;
        if (!links.ReadDAOSQL(DB, u"SELECT * FROM %1 WHERE ID=%2"_s.arg(kDataTable, QuotedSqlText(pattern.ID)), true))
            return false;
        for (uint32_t row = 1; row <= links.GetRowNum(); ++row)
            pattern.links.push_back({ToWideString(links.GetCell(row, u"P_FROM"_s)), ToWideString(links.GetCell(row, u"P_TO"_s))});
    }
    return true;
}

// The columns hold at most 64 characters, and a value is written between single quotes: a
// longer value or one with a quote does not go in, and the save is refused.
constexpr qsizetype kColumnChars = 64;

bool Storable(const typImportPatternMaster& pattern)
{
    const auto fits = [](const UnicodeString& value) {
        if (value.size() <= kColumnChars && !value.contains(u'\''))
            return true;
        vcl::ReportFailure(u"関連付けパターンに保存できない名前です（64文字まで、「'」は使えません）: "_s + value);
        return false;
    };
    if (!fits(pattern.ID) || !fits(pattern.FORM_NAME) || !fits(pattern.NAME))
        return false;
    for (const typImportPatternData& link : pattern.links)
        if (!fits(link.P_FROM) || !fits(link.P_TO))
            return false;
    return true;
}

bool InsertOne(const UnicodeString& sql)
{
    const std::optional<long long> inserted = DB.ExecuteCount(sql);
    return inserted && *inserted == 1;
}

// The one pattern the person saved, onto the rows as stored under the write lock: a stored
// pattern of its ID takes its name, type and links; a new one, or one another copy deleted
// meanwhile, is inserted after the dialog's last stored pattern. The other patterns stay as
// another copy may have left them.
bool WriteOnePattern(const UnicodeString& formName, typImportPatternMaster& pattern, UnicodeString& takenBy)
{
    takenBy.clear();
    if (!Storable(pattern))
        return false;
    const UnicodeString form = QuotedSqlText(formName);
    UnicodeString id = pattern.ID.isEmpty() ? NewMovementID() : pattern.ID;
    int rank = pattern.RANK;
    const bool written = WriteInTransaction(DB, [&] {
        const UnicodeString quotedID = QuotedSqlText(id);
        // The stored names decide whether the name is taken: the dialog's list may lack a
        // pattern another copy saved since. A read that fails writes nothing either.
        TSLtabCL taken;
        if (!taken.ReadDAOSQL(DB, u"SELECT ID FROM %1 WHERE FORM_NAME=%2 AND NAME=%3 AND ID<>%4"_s.arg(
                                      kMasterTable, form, QuotedSqlText(pattern.NAME), quotedID),
                              true))
            return false;
        if (taken.GetRowNum() > 0) {
            takenBy = ToWideString(taken.GetCell(1, u"ID"_s));
            return false;
        }
        const std::optional<long long> updated = pattern.ID.isEmpty()
            ? std::optional<long long>(0)
            : DB.ExecuteCount(u"UPDATE %1 SET FORM_NAME=%2,NAME=%3,TYPE=%4 WHERE ID=%5"_s.arg(
                  kMasterTable, QuotedSqlText(pattern.FORM_NAME), QuotedSqlText(pattern.NAME),
                  QString::number(pattern.TYPE), quotedID));
        if (!updated)
            return false;
        if (*updated > 0) {
            TSLtabCL stored;
            if (!stored.ReadDAOSQL(DB, u"SELECT RANK FROM %1 WHERE ID=%2"_s.arg(kMasterTable, quotedID), true) ||
                stored.GetRowNum() == 0)
                return false;
            rank = static_cast<int>(stored.GetCellLong(1, u"RANK"_s).value);
            if (!DB.ExecuteCount(u"DELETE FROM %1 WHERE ID=%2"_s.arg(kDataTable, quotedID)))
                return false;
        } else {
            TSLtabCL last;
            if (!last.ReadDAOSQL(DB, u"SELECT MAX(RANK) AS LAST FROM %1 WHERE FORM_NAME=%2"_s.arg(kMasterTable, form), true))
                return false;
            const nsLong lastRank = last.GetRowNum() > 0 ? last.GetCellLong(1, u"LAST"_s) : nsLong();
            rank = lastRank.IsNull() ? 0 : lastRank.value + 1;
            if (!InsertOne(u"INSERT INTO %1 (ID,FORM_NAME,RANK,NAME,TYPE) VALUES(%2,%3,%4,%5,%6)"_s.arg(
                    kMasterTable, quotedID, QuotedSqlText(pattern.FORM_NAME), QString::number(rank),
                    QuotedSqlText(pattern.NAME), QString::number(pattern.TYPE))))
                return false;
        }
        for (const typImportPatternData& link : pattern.links) {
            if (!InsertOne(u"INSERT INTO %1 (ID,P_FROM,P_TO) VALUES(%2,%3,%4)"_s.arg(kDataTable, quotedID,
                                                                                    QuotedSqlText(link.P_FROM),
                                                                                    QuotedSqlText(link.P_TO))))
                return false;
        }
        return true;
    });
    if (written) {
        pattern.ID = id;
        pattern.RANK = rank;
    }
    return written;
}

bool DeletePattern(const UnicodeString& id)
{
    return WriteInTransaction(DB, [&id] {
        // A pattern is deleted through its links: one without link rows stays, and the delete
        // is refused.
        const std::optional<long long> links =
            DB.ExecuteCount(u"DELETE FROM %1 WHERE ID=%2"_s.arg(kDataTable, QuotedSqlText(id)));
        if (!links || *links == 0)
            return false;
        const std::optional<long long> deleted =
            DB.ExecuteCount(u"DELETE FROM %1 WHERE ID=%2"_s.arg(kMasterTable, QuotedSqlText(id)));
        return deleted && *deleted > 0;
    });
}

// Runs one of the pattern roads; an exception of the engine counts as a failure (the
// transaction object has rolled back by then).
template <class Work>
bool Guarded(const char16_t* what, Work work)
{
    try {
        return work();
    } catch (const Exception& e) {
        nsDebug::sprintf(u"%s: %s", UnicodeString::fromUtf16(what), e.Message);
        return false;
    }
}

} // namespace

bool GetImportPatternMasteFromFormName(const UnicodeString& formName, std::vector<typImportPatternMaster>& patterns)
{
    patterns.clear();
    return Guarded(u"import patterns not read", [&] { return ReadPatterns(formName, patterns); });
}

bool SaveImportPattern(const UnicodeString& formName, typImportPatternMaster& pattern, UnicodeString* takenBy)
{
    UnicodeString taken;
    const bool saved = Guarded(u"import pattern not saved", [&] { return WriteOnePattern(formName, pattern, taken); });
    if (takenBy)
        *takenBy = saved ? UnicodeString() : taken;
    return saved;
}

bool DeleteImportPatternMaster(const UnicodeString& id)
{
    return Guarded(u"import pattern not deleted", [&] { return DeletePattern(id); });
}

} // namespace Tavrel
