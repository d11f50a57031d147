// Reading the goods master: the whole list in its sort order, the rows a typed pattern
// matches, and whether a goods ID is known.
#include "model/masters/GoodsMaster.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/CellRows.h"
#include "foundation/dao/CodePagePassage.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/masters/GoodsMasterColumns.h"
#include "platform/vcl/Trim.h"

#include <optional>

namespace Tavrel {

namespace {

using namespace goods_master;

// One record from cell(title), the CP932 text under that column title, its wide text and its
// number taken without that text where the cell can give them.
template <class Cell>
typGoodsMasterData RecordFrom(Cell cell)
{
    typGoodsMasterData data;
    for (const TextColumn& column : TextColumns())
        data.*column.Field = WideCell(cell, column.Name);
    for (const NumberColumn& column : NumberColumns())
        data.*column.Field = NumberCell(cell, column.Name);
    return data;
}

// Replaces the list by the rows the query reads, straight from the engine into records;
// false, the list unchanged, when they cannot be read.
bool ReadRecords(const UnicodeString& sql, std::vector<typGoodsMasterData>& list)
{
    return ReadCellList(DB, sql, list, [](auto cell) { return RecordFrom(cell); });
}

// The column of 商品マスタ that a sort key names, as the table spells it; none when the
// key names no column, so that no other text reaches the statement.
std::optional<UnicodeString> MasterColumn(const UnicodeString& name)
{
    std::vector<nsDaoDef::FieldInf> fields;
    if (name.isEmpty() || !DB.GetTableFieldDef(UnicodeString::fromUtf16(kTable), fields))
        return std::nullopt;
    for (const nsDaoDef::FieldInf& field : fields)
        if (field.Name.compare(name, Qt::CaseInsensitive) == 0)
            return field.Name;
    return std::nullopt;
}

UnicodeString OrderBy(const SortStru& sort)
{
    UnicodeString keys;
    for (int k = 0; k < 3; ++k) {
        if (sort.Keys[k].Vect == 0)
            continue;
        const std::optional<UnicodeString> column = MasterColumn(sort.Keys[k].FldName);
        if (!column)
            continue;
        if (!keys.isEmpty())
            keys += QStringLiteral(", ");
        keys += *column + (sort.Keys[k].Vect < 0 ? QStringLiteral(" DESC ") : QStringLiteral(" "));
    }
    return keys.isEmpty() ? keys : QStringLiteral(" ORDER BY ") + keys;
}

// ASCII and full-width Latin letters fold to lower case, as the case-blind order does.
char16_t FoldLetter(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0xFF21 && c <= 0xFF3A)) // and Ａ..Ｚ
        return static_cast<char16_t>(c + 0x20);
    return c;
}

// The bounds of the texts that start with a case-variant of a pattern's literal prefix, when
// the pattern is such a prefix followed by '*'. In the case-blind order of the text columns
// (letters folded, then code points) those texts are exactly the ones from the folded prefix
// up to, not including, the folded prefix with its last character one higher; a character
// that cannot go higher is dropped and the one before it raised instead. The range lets the
// engine pass over the rows the LIKE cannot match, and find the rest in an index of the
// column; the LIKE stays beside it, so the rows are those the LIKE alone gives.
struct PrefixRange {
    UnicodeString from;
    std::optional<UnicodeString> below; // none when every character is the highest
};

// The string table sends its statements through the narrow code page: a character outside it
// arrives as '?', which the LIKE takes for a wildcard. The range is built from the text the
// engine sees, and a bound is used only as the engine will see it.
UnicodeString AsTheEngineSees(const UnicodeString& text) { return PassedThroughCodePage(text); }

std::optional<PrefixRange> RangeOfPrefixPattern(const UnicodeString& typed)
{
    const UnicodeString pattern = AsTheEngineSees(typed);
    qsizetype wildcard = -1;
    for (qsizetype i = 0; i < pattern.size() && wildcard < 0; ++i)
        if (IsLikeWildcard(pattern[i]))
            wildcard = i;
    if (wildcard <= 0 || pattern[wildcard] != u'*')
        return std::nullopt;
    UnicodeString folded = pattern.first(wildcard);
    for (QChar& c : folded)
        c = QChar(FoldLetter(c.unicode()));
    PrefixRange range{folded, std::nullopt};
    while (!folded.isEmpty()) {
        const char16_t last = folded.back().unicode();
        folded.chop(1);
        // U+FFFF cannot go higher; a character whose next one the code page lacks is raised
        // through the one before it, as is the highest.
        if (last == 0xFFFF)
            continue;
        const UnicodeString below = folded + QChar(static_cast<char16_t>(last + 1));
        if (AsTheEngineSees(below) != below)
            continue;
        range.below = below;
        break;
    }
    return range;
}

// "column LIKE pattern", with the prefix range in front of it when the pattern has one.
UnicodeString LikeCondition(const UnicodeString& column, const UnicodeString& pattern)
{
    UnicodeString condition;
    if (const std::optional<PrefixRange> range = RangeOfPrefixPattern(pattern)) {
        condition = QStringLiteral("%1 >= %2 AND ").arg(column, QuotedSqlText(range->from));
        if (range->below)
            condition += QStringLiteral("%1 < %2 AND ").arg(column, QuotedSqlText(*range->below));
    }
    // The pattern keeps its wildcards; only a quote is doubled, so it cannot end the literal.
    return condition + QStringLiteral("%1 LIKE %2").arg(column, QuotedSqlText(pattern));
}

} // namespace

bool GetGoodsMasterData(std::vector<typGoodsMasterData>& list)
{
    const UnicodeString sql = QStringLiteral("SELECT * FROM ") + UnicodeString::fromUtf16(kTable) + OrderBy(SortGoodsMasterList);
    return ReadRecords(sql, list);
}

bool GetGoodsMasterDataFromGoodsID(const UnicodeString& pattern, std::vector<typGoodsMasterData>& list)
{
    list.clear();
    if (pattern.isEmpty())
        return false;
    const UnicodeString sql = QStringLiteral("SELECT * FROM %1 WHERE (%2) or (%3)")
                                  .arg(UnicodeString::fromUtf16(kTable), LikeCondition(ColumnName(dfGoodsID), pattern),
                                       LikeCondition(ColumnName(dfTradeName), pattern));
    return ReadRecords(sql, list) && !list.empty();
}

std::optional<bool> GoodsIDInMaster(const UnicodeString& goodsID)
{
    const UnicodeString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = %3")
                                  .arg(ColumnName(dfGoodsID), UnicodeString::fromUtf16(kTable), QuotedSqlText(vcl::Trim(goodsID)));
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, sql, true))
        return std::nullopt;
    return table.GetRowNum() > 0;
}

namespace {

// The first row a query reads: true with the record filled, false when it reads none.
std::optional<bool> FirstRecord(const UnicodeString& sql, typGoodsMasterData& record)
{
    std::vector<typGoodsMasterData> list;
    if (!ReadRecords(sql, list))
        return std::nullopt;
    if (list.empty())
        return false;
    record = list.front();
    return true;
}

} // namespace

std::optional<bool> GetGoodsMasterRecord(const UnicodeString& goodsID, typGoodsMasterData& record)
{
    return FirstRecord(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
                           .arg(UnicodeString::fromUtf16(kTable), ColumnName(dfGoodsID), QuotedSqlText(vcl::Trim(goodsID))),
                       record);
}

std::optional<bool> goods_master::RecordAtRow(long long rowid, typGoodsMasterData& record)
{
    return FirstRecord(QStringLiteral("SELECT * FROM %1 WHERE rowid = %2").arg(UnicodeString::fromUtf16(kTable)).arg(rowid),
                       record);
}

bool CheckExisitGoodIDFromGoodsMaster(const UnicodeString& goodsID)
{
    return GoodsIDInMaster(goodsID).value_or(false);
}

} // namespace Tavrel
