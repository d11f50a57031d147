#pragma once
// Small conversions shared by the data classes, the exchange code and the services.
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/UnicodeString.h"

#include <QDate>
#include <QTime>

namespace Tavrel {

// Every occurrence of search replaced by replacement, left to right; text that a
// replacement produced is never searched again. An empty search changes nothing.
std::string SubstituteString(std::string text, const std::string& search, const std::string& replacement);
std::string SubstituteString(const UnicodeString& text, const std::string& search, const std::string& replacement);
// Works on the CP932 form of all three, so a character outside CP932 comes back as "?".
UnicodeString SubstituteString(const UnicodeString& text, const UnicodeString& search,
                               const UnicodeString& replacement);

// Year, month and day of a date text ("yyyy/mm/dd", or the ISO form); false and the
// outputs untouched for an empty or impossible date.
bool DivideTimeString(const UnicodeString& dateText, int* year, int* month, int* day);
UnicodeString ConstructDateString(int year, int month, int day);
// A date as "yyyy/mm/dd", as the movements and the imports write it.
UnicodeString DateText(const QDate& date);

// Dates read without the user's regional settings: year, month and day as numbers separated
// by "/" or "." ("2016/1/5", "2016.1.5" and "2016/01/05" alike) or as eight digits
// ("20160105"); blanks around the text ignored. An invalid date when the text is none.
QDate ConvertMovementDate(const UnicodeString& text);
// The same, a time of day ("h:mm" or "h:mm:ss") after a blank allowed and ignored.
QDate ConvertDateTimeText(const UnicodeString& text);
// A time of day written "h:mm" or "h:mm:ss" (blanks around it ignored); an invalid time when
// the text is none or names no time of day.
QTime ConvertTimeText(const UnicodeString& text);

// The eight bytes of a double, lowest first, as 16 upper-case hex digits, and back;
// a text that is not 16 characters long gives 0.0.
UnicodeString ChangeDoubleToString(double value);
double ChangeStringToDouble(const UnicodeString& text);

} // namespace Tavrel
