/*
 * Turns sheet cells into the stored forms of goods numbers, dates and times, and words the notes
 * an import ends with. The cell readers pass the text through StrToHan before reading it; the two
 * stored-form functions hand back the original cell, not the half-width text, when it holds no
 * valid value.
 */
#include "model/exchange/SheetCells.h"

#include "foundation/TextConversions.h"
#include "foundation/dao/CodePagePassage.h"
#include "model/StrToHan.h"
#include "platform/vcl/Format.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

constexpr std::size_t kTodayDatedShown = 5;

} // namespace

UnicodeString SheetGoodsNumber(const UnicodeString& cell)
{
    return StrToHan(TakeLookAlikes(cell)).toUpper().trimmed();
}

QDate SheetDate(const UnicodeString& cell)
{
    const UnicodeString text = StrToHan(cell).replace(u'-', u'/');
    return text.trimmed().isEmpty() ? QDate() : ConvertDateTimeText(text);
}

UnicodeString StoredDateForm(const UnicodeString& cell)
{
    const QDate date = SheetDate(cell);
    return date.isValid() ? DateText(date) : cell;
}

UnicodeString StoredTimeForm(const UnicodeString& cell)
{
    const QTime time = ConvertTimeText(StrToHan(cell));
    // "9:05" becomes "090500": hour, minute and second are padded to two digits each.
    return time.isValid() ? time.toString(u"HHmmss"_s) : cell;
}

UnicodeString TodayDatedNote(const UnicodeString& column, const std::vector<int>& lines)
{
    if (lines.empty())
        return {};
    QStringList shown;
    for (std::size_t i = 0; i < lines.size() && i < kTodayDatedShown; ++i)
        shown << vcl::Format(u"%d行目", lines[i]);
    UnicodeString text = vcl::Format(u"%sを日付として読めなかった%d行は、今日の日付で取り込みました。\n%s", column,
                                     static_cast<int>(lines.size()), shown.join(u", "_s));
    // Seven lines show the first five and then this mark; exactly five show no mark.
    if (lines.size() > kTodayDatedShown)
        text += u" ほか"_s;
    return text;
}

UnicodeString JoinedNotes(const std::vector<UnicodeString>& notes)
{
    QStringList shown;
    for (const UnicodeString& note : notes)
        if (!note.isEmpty())
            shown << note;
    return shown.join(u'\n');
}

} // namespace Tavrel
