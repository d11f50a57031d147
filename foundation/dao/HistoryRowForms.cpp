#include "foundation/dao/HistoryRowForms.h"

#include "platform/vcl/Format.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

// Each [x-y] stands for one character from x to y, anything else for itself.
constexpr char16_t kDatePattern[] = u"[0-9][0-9][0-9][0-9]/[0-1][0-9]/[0-3][0-9]";
constexpr char16_t kTimePattern[] = u"[0-2][0-9][0-5][0-9][0-5][0-9]";

// How many characters a text of the pattern has.
qsizetype PatternLength(QStringView pattern)
{
    return pattern.size() - pattern.count(u'[') * 4;
}

// Unset, or a whole kind of those given.
template <std::size_t N>
UnicodeString PlainKind(const int (&kinds)[N])
{
    QStringList list;
    for (const int kind : kinds)
        list << QString::number(kind);
    return vcl::Format(u"(種別 IS NULL OR (typeof(種別)='integer' AND 種別 IN (%s)))", list.join(u','));
}

UnicodeString PlainAmount(QStringView column)
{
    return vcl::Format(u"(%s IS NULL OR (typeof(%s) IN ('integer','real') AND ABS(%s)<%s AND %s*16=CAST(%s*16 AS INTEGER)))",
                       column, column, column, QString::number(static_cast<qint64>(kPlainAmountBelow)), column, column);
}

// Unset, empty, or the pattern over the text's every byte (a text may hold more after a zero
// byte, which the readers cut off).
UnicodeString PlainText(QStringView column, QStringView pattern)
{
    return vcl::Format(u"(%s IS NULL OR (typeof(%s)='text' AND (length(CAST(%s AS BLOB))=0 OR "
                       u"(length(CAST(%s AS BLOB))=%d AND %s GLOB '%s'))))",
                       column, column, column, column, static_cast<int>(PatternLength(pattern)), column, pattern);
}

// Whether the text is of the pattern, as GLOB tells.
bool Matches(QStringView text, QStringView pattern)
{
    qsizetype p = 0;
    for (const QChar c : text) {
        if (p >= pattern.size())
            return false;
        if (pattern[p] == u'[') {
            const char16_t low = pattern[p + 1].unicode(), high = pattern[p + 3].unicode();
            if (c.unicode() < low || c.unicode() > high)
                return false;
            p += 5;
        } else {
            if (c != pattern[p])
                return false;
            ++p;
        }
    }
    return p == pattern.size();
}

} // namespace

UnicodeString OtherFormCondition(bool shipments)
{
    QStringList plain;
    if (shipments) {
        plain << PlainKind(kShipmentRowKinds);
        for (const char16_t* amount : {u"出庫数", u"粗利", u"販売価格", u"手数料", u"振込金額", u"出庫経費"})
            plain << PlainAmount(amount);
        plain << PlainText(u"販売日", kDatePattern);
    } else {
        plain << PlainKind(kWarehousingRowKinds) << PlainAmount(u"入庫数") << PlainText(u"日付", kDatePattern);
    }
    plain << PlainText(u"時刻", kTimePattern);
    return u"NOT ("_s + plain.join(u" AND "_s) + u')';
}

bool IsPlainDate(QStringView date)
{
    return date.isEmpty() || Matches(date, kDatePattern);
}

bool IsPlainTime(QStringView time)
{
    return time.isEmpty() || Matches(time, kTimePattern);
}

} // namespace Tavrel
