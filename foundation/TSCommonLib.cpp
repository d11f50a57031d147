#include "foundation/TSCommonLib.h"

#include "platform/vcl/NarrowText.h"

namespace {

int Divide(const std::string& line, std::vector<std::string>& fields, char separator)
{
    fields.clear();
    if (line.empty())
        return 0;
    if (line.size() > TSCommonLib::CSVLineMax)
        return TSCommonLib::CSVLineTooLong;

    std::string field;
    bool quoted = false;
    auto endField = [&]() {
        if (field.size() > TSCommonLib::CSVFieldMax)
            return TSCommonLib::CSVFieldTooLong;
        if (fields.size() == TSCommonLib::CSVFieldsMax)
            return TSCommonLib::CSVTooManyFields;
        fields.push_back(std::move(field));
        field.clear();
        return 0;
    };

    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = line[i];
        int result = 0;
        if (c == '"' && !quoted) {
            quoted = true;
        } else if (c == '"') {
            if (i + 1 < n && line[i + 1] == separator) {
                result = endField();
                quoted = false;
                ++i;
            } else if (i + 1 < n && line[i + 1] == '"') {
                field += '"';
                ++i;
            }
            // any other quote is dropped and the section goes on
        } else if (c == separator && !quoted) {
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
    const int count = Divide(ToNarrowString(line), narrow, separator);
    for (const std::string& field : narrow)
        fields.push_back(ToWideString(field));
    return count;
}

} // namespace

namespace TSCommonLib {

int CSVDivide(const std::string& line, std::vector<std::string>& fields)
{
    return Divide(line, fields, ',');
}

int TABCSVDivide(const std::string& line, std::vector<std::string>& fields)
{
    return Divide(line, fields, '\t');
}

int CSVDivide(const UnicodeString& line, std::vector<UnicodeString>& fields)
{
    return DivideWide(line, fields, ',');
}

int TABCSVDivide(const UnicodeString& line, std::vector<UnicodeString>& fields)
{
    return DivideWide(line, fields, '\t');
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
