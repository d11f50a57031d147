// Goods numbers: the last one used per project, stepping the numeric tail, proposing the
// next free one, and renaming one across the project's tables.
#include "model/GoodsTurn.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/CodePagePassage.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/StockColumns.h"
#include "model/StockData.h"
#include "model/TavrelSettings.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <algorithm>
#include <charconv>
#include <optional>

using namespace Tavrel;

namespace {

// The prefix and the numeric tail (the ASCII digits at the end) of a goods number.
struct GoodsTurnParts {
    UnicodeString prefix;
    UnicodeString tail;
};

std::optional<GoodsTurnParts> Split(const UnicodeString& goodsNumber)
{
    qsizetype start = goodsNumber.size();
    while (start > 0 && goodsNumber[start - 1] >= u'0' && goodsNumber[start - 1] <= u'9')
        --start;
    if (start == goodsNumber.size())
        return std::nullopt;
    return GoodsTurnParts{goodsNumber.left(start), goodsNumber.mid(start)};
}

// The tail stepped by delta at the tail's width; nothing when it does not fit in 32 bits,
// would fall below 0 or would grow longer.
std::optional<UnicodeString> Step(const GoodsTurnParts& parts, int delta)
{
    const std::string digits = parts.tail.toStdString();
    std::int32_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    const long long next = static_cast<long long>(n) + delta;
    if (next < 0 || next > INT32_MAX)
        return std::nullopt;
    const UnicodeString formatted = vcl::Format(u"%0*d", static_cast<int>(parts.tail.size()), static_cast<int>(next));
    if (formatted.size() > parts.tail.size())
        return std::nullopt;
    return parts.prefix + formatted;
}

UnicodeString Stepped(const UnicodeString& goodsNumber, int delta)
{
    const std::optional<GoodsTurnParts> parts = Split(goodsNumber);
    if (!parts)
        return {};
    return Step(*parts, delta).value_or(UnicodeString());
}

// Whether 在庫データ holds the goods number; nothing when the query cannot be read.
std::optional<bool> InUse(const UnicodeString& goodsNumber)
{
    const UnicodeString& column = StockColumns().品番;
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, vcl::Format(u"SELECT %s FROM %s WHERE %s=%s", column, kStockTable, column,
                                          QuotedSqlText(goodsNumber)),
                          true))
        return std::nullopt;
    return table.GetRowNum() > 0;
}

UnicodeString LastGoodsTurnIdent()
{
    return SelectAnken ? SelectAnken->symbol + u"-最終品番"_qs : UnicodeString();
}

} // namespace

// ---- the last goods number of the project

void ClsStockDataList::LoadLastGoodsTurn()
{
    const UnicodeString ident = LastGoodsTurnIdent();
    LastGoodsTurn = ident.isEmpty() ? UnicodeString() : GetINIValue(ident, u"");
}

void ClsStockDataList::SaveLastGoodsTurn()
{
    const UnicodeString ident = LastGoodsTurnIdent();
    if (!ident.isEmpty())
        SetINIValue(ident, LastGoodsTurn);
}

namespace {

// The letters the store's comparison folds, ASCII and full-width, in upper case; every other
// character as it is.
char16_t GoodsTurnLetterUp(char16_t u)
{
    if ((u >= u'a' && u <= u'z') || (u >= u'\uFF41' && u <= u'\uFF5A')) // a-z, ａ-ｚ
        return static_cast<char16_t>(u - 0x20);
    return u;
}

} // namespace

UnicodeString Tavrel::GoodsTurnAsStored(const UnicodeString& typed)
{
    UnicodeString stored = TakeLookAlikes(typed);
    // Most numbers are stored as they are: such a text is given back without a copy.
    if (std::none_of(stored.cbegin(), stored.cend(), [](QChar c) { return GoodsTurnLetterUp(c.unicode()) != c.unicode(); }))
        return stored;
    for (QChar& c : stored)
        c = QChar(GoodsTurnLetterUp(c.unicode()));
    return stored;
}

bool Tavrel::SameGoodsTurn(const UnicodeString& a, const UnicodeString& b)
{
    // Taking look-alikes and folding keep a text's length. Compared a character at a time
    // without a copy, as a look-up over a long list asks; only a pair that differs in a
    // character beyond ASCII is compared as stored whole (a look-alike may be the difference).
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if (ca == cb || GoodsTurnLetterUp(ca) == GoodsTurnLetterUp(cb))
            continue;
        if (ca < 0x80 && cb < 0x80)
            return false;
        return GoodsTurnAsStored(a) == GoodsTurnAsStored(b);
    }
    return true;
}

void ClsStockDataList::SetLastGoodsTurn(const UnicodeString& goodsNumber)
{
    LastGoodsTurn = goodsNumber;
    SaveLastGoodsTurn();
}

// ---- stepping and proposing

UnicodeString ClsStockDataList::GetNextGoodsTurn(const UnicodeString& goodsNumber)
{
    return Stepped(goodsNumber, 1);
}

UnicodeString ClsStockDataList::GetPrevGoodsTurn(const UnicodeString& goodsNumber)
{
    return Stepped(goodsNumber, -1);
}

void ClsStockDataList::GetLatestGoodsTurn(UnicodeString& result)
{
    result.clear();
    for (;;) {
        const std::optional<GoodsTurnParts> parts = Split(LastGoodsTurn);
        if (!parts)
            return;
        const std::optional<UnicodeString> next = Step(*parts, 1);
        if (!next)
            return; // result stays the last number tried, which is in use
        result = *next;
        const std::optional<bool> used = InUse(result);
        if (!used) {
            result.clear(); // a number that cannot be checked is not proposed
            return;
        }
        if (!*used)
            return;
        LastGoodsTurn = result;
    }
}

bool ClsStockDataList::CheckExsistGoodsTurn(const UnicodeString& goodsNumber)
{
    return InUse(goodsNumber).value_or(true);
}

// ---- free functions

bool Tavrel::ChkSameGoodsTurn(const UnicodeString& goodsNumber)
{
    return InUse(goodsNumber).value_or(true);
}

bool Tavrel::CheckGoodsTurnExsist(const UnicodeString& goodsNumber)
{
    return InUse(goodsNumber).value_or(true);
}

bool Tavrel::GetAllGoodsTurn(std::vector<UnicodeString>& out)
{
    out.clear();
    const UnicodeString& column = StockColumns().品番;
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, vcl::Format(u"SELECT %s FROM %s", column, kStockTable), true))
        return false;
    out.reserve(table.GetRowNum());
    for (std::uint32_t r = 1; r <= table.GetRowNum(); ++r)
        out.push_back(ToWideString(table.GetCell(r, 1u)));
    std::sort(out.begin(), out.end()); // QString orders by UTF-16 code units
    return true;
}

bool Tavrel::ChangeGoodsTurn(const UnicodeString& oldNumber, const UnicodeString& newNumber)
{
    const std::pair<UnicodeString, const char16_t*> columns[] = {
        {kStockTable, u"品番"}, {kSalesTable, u"品番"}, {kWareHistTable, u"品番"},
        {kColonyTable, u"親品番"}, {kColonyTable, u"子品番"},
    };
    try {
        const bool changed = WriteInTransaction(DB, [&] {
            for (const auto& [table, column] : columns) {
                const UnicodeString sql = vcl::Format(u"UPDATE %s SET %s=%s WHERE %s=%s", table, column,
                                                      QuotedSqlText(newNumber), column, QuotedSqlText(oldNumber));
                if (!DB.ExecuteCount(sql))
                    return false;
            }
            return true;
        });
        if (!changed)
            return false;
    } catch (const Exception& e) {
        nsDebug::sprintf(u"goods number change failed: %s", e.Message);
        return false;
    }
    // The change is stored; a row that cannot be read back now shows at the next refresh.
    static_cast<void>(Stock.LoadFromGoodTurn(newNumber, true));
    return true;
}

bool Tavrel::IsColonyCell(const UnicodeString& goodsNumber)
{
    TSLtabCL table;
    table.ReadDAOSQL(DB, vcl::Format(u"SELECT %s FROM %s WHERE %s=%s", u"親品番", kColonyTable, u"子品番",
                                     QuotedSqlText(goodsNumber)),
                     true);
    return table.GetRowNum() > 0;
}
