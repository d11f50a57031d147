#include "foundation/TSCommonLib.h"

#include "platform/vcl/NarrowText.h"

namespace {

// A unit of the line as a number, to compare with an ASCII separator or quote.
unsigned CodeOf(char c) { return static_cast<unsigned char>(c); }
unsigned CodeOf(QChar c) { return c.unicode(); }

// The splitting rules, on CP932 bytes or on wide text: the quote and the separators are ASCII
// and never the second byte of a double-byte character, so both split at the same places.
// The limits are checked on bytes only (limited); wide text is checked in its CP932 form first.
template <class Text>
int Divide(const Text& line, std::vector<Text>& fields, char separator, bool limited)
{
    fields.clear();
    if (line.size() == 0)
        return 0;
    if (limited && static_cast<size_t>(line.size()) > TSCommonLib::CSVLineMax)
        return TSCommonLib::CSVLineTooLong;

    Text field;
    bool quoted = false;
    auto endField = [&]() {
        if (limited && static_cast<size_t>(field.size()) > TSCommonLib::CSVFieldMax)
            return TSCommonLib::CSVFieldTooLong;
        if (fields.size() == TSCommonLib::CSVFieldsMax)
            return TSCommonLib::CSVTooManyFields;
        fields.push_back(std::move(field));
        field.clear();
        return 0;
    };

    const auto n = line.size();
    const unsigned quote = '"';
    const unsigned split = CodeOf(separator);
    for (decltype(line.size()) i = 0; i < n; ++i) {
        const auto c = line[i];
        int result = 0;
        if (CodeOf(c) == quote && !quoted) {
            quoted = true;
        } else if (CodeOf(c) == quote) {
            if (i + 1 < n && CodeOf(line[i + 1]) == split) {
                result = endField();
                quoted = false;
                ++i;
            } else if (i + 1 < n && CodeOf(line[i + 1]) == quote) {
                field += c;
                ++i;
            }
            // any other quote is dropped and the section goes on
        } else if (CodeOf(c) == split && !quoted) {
            result = endField();
        } else {
            field += c;
        }
        if (result < 0) {
            fields.clear();
            return result;
        }
    }
    if (const int result = endField(); result < 0) {
        fields.clear();
        return result;
    }
    return static_cast<int>(fields.size());
}

int DivideWide(const UnicodeString& line, std::vector<UnicodeString>& fields, char separator)
{
    fields.clear();
    std::vector<std::string> narrow;
    const int count = Divide(ToNarrowString(line), narrow, separator, true);
    for (const std::string& field : narrow)
        fields.push_back(ToWideString(field));
    return count;
}

int DivideKeeping(const UnicodeString& line, std::vector<UnicodeString>& fields, char separator)
{
    fields.clear();
    // The limits are those of the line's CP932 form, as the other splitters count them.
    std::vector<std::string> narrow;
    if (const int count = Divide(ToNarrowString(line), narrow, separator, true); count < 0)
        return count;
    return Divide(line, fields, separator, false);
}

} // namespace

namespace TSCommonLib {

int CSVDivide(const std::string& line, std::vector<std::string>& fields)
{
    return Divide(line, fields, ',', true);
}

int TABCSVDivide(const std::string& line, std::vector<std::string>& fields)
{
    return Divide(line, fields, '\t', true);
}

int CSVDivide(const UnicodeString& line, std::vector<UnicodeString>& fields)
{
    return DivideWide(line, fields, ',');
}

int TABCSVDivide(const UnicodeString& line, std::vector<UnicodeString>& fields)
{
    return DivideWide(line, fields, '\t');
}

int CSVDivideKeepingText(const UnicodeString& line, std::vector<UnicodeString>& fields)
{
    return DivideKeeping(line, fields, ',');
}

int TABCSVDivideKeepingText(const UnicodeString& line, std::vector<UnicodeString>& fields)
{
    return DivideKeeping(line, fields, '\t');
}

UnicodeString CSVLimitText(int result)
{
    switch (result) {
    case CSVLineTooLong:
        return QStringLiteral("1行が%1バイトを超えています。").arg(CSVLineMax);
    case CSVFieldTooLong:
        return QStringLiteral("1項目が%1バイトを超えています。").arg(CSVFieldMax);
    case CSVTooManyFields:
        return QStringLiteral("1行の項目数が%1を超えています。").arg(CSVFieldsMax);
    default:
        return {};
    }
}

} // namespace TSCommonLib
