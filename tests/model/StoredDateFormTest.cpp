// A date or time read as the imports read them is stored in the program's own form; any other
// text is kept as it stands.
#include "model/exchange/SheetCells.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Text that cannot be read comes back exactly as given, blanks included: a lone blank stays a
// blank, while " 2026/1/5 " loses its blanks because it reads as a date. 2026/2/30 has the shape
// of a date but names no real day, so it is kept unpadded.
TEST(StoredDateForm, AReadableDateOrTimeInTheProgramsFormAnyOtherTextAsItStands)
{
    using Form = UnicodeString (*)(const UnicodeString&);
    // Pointers of one signature let a single table drive both conversions.
    const Form date = Tavrel::StoredDateForm;
    const Form time = Tavrel::StoredTimeForm;
    const struct {
        Form form;
        QString cell, stored;
    } cases[] = {
        {date, u"2026/1/5"_s, u"2026/01/05"_s},
        {date, u"2026/01/05"_s, u"2026/01/05"_s},
        {date, u"2026-1-5"_s, u"2026/01/05"_s},
        {date, u"２０２６/１/５"_s, u"2026/01/05"_s},
        {date, u" 2026/1/5 "_s, u"2026/01/05"_s},
        {date, u"2026.1.5"_s, u"2026/01/05"_s},
        {date, u"20260105"_s, u"2026/01/05"_s},
        {date, u"2026/2/30"_s, u"2026/2/30"_s},
        {date, u"不明"_s, u"不明"_s},
        {date, u" "_s, u" "_s},
        {date, QString(), QString()},
        {time, u"9:05"_s, u"090500"_s},
        {time, u"9:05:07"_s, u"090507"_s},
        {time, u"13:30"_s, u"133000"_s},
        {time, u"１３：３０"_s, u"133000"_s},
        {time, u"093005"_s, u"093005"_s},
        {time, u"25:00"_s, u"25:00"_s},
        {time, u"朝"_s, u"朝"_s},
        {time, u" "_s, u" "_s},
        {time, QString(), QString()},
    };
    // Comparing the pointer with date tells which conversion failed, since both share this line. A
    // time without seconds gains 00, so 9:05 becomes 090500.
    for (const auto& c : cases)
        EXPECT_EQ(c.form(c.cell), c.stored) << (c.form == date ? "date " : "time ") << c.cell.toStdString();
}

} // namespace
