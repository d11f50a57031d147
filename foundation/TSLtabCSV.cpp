// The string table's comma- and tab-separated files.
#include "foundation/TSCommonLib.h"
#include "foundation/TSFileStreamCL.h"
#include "foundation/TSLtabCL.h"

#include "platform/vcl/NarrowText.h"

#include <algorithm>

void TSLtabCL::FailCSV(const UnicodeString& message)
{
    csvError_ = message;
}

// The table changes only once the file is open: a path that cannot be opened leaves the old
// contents in place, while an empty file or a line beyond the limits leaves a table with no
// columns at all.
bool TSLtabCL::ReadSeparatedFile(const char* path, bool tabSeparated)
{
    csvError_.clear();
    const UnicodeString shownPath = ToWideString(path);
    std::vector<std::string> noted;
    // The caller's titles are copied here because ClearAll below drops them.
    GetTitleList(noted);

    TSFileStreamCL file;
    if (!file.Open(path, TSFileStreamCL::omRead)) {
        FailCSV(QStringLiteral("ファイル %1 を開けません。").arg(shownPath));
        return false;
    }
    ClearAll();

    // Both dividers answer alike: a negative result is a limit code for CSVLimitText, any other
    // the number of fields used below.
    const auto divide = [tabSeparated](const std::string& line, std::vector<std::string>& fields) {
        return tabSeparated ? TSCommonLib::TABCSVDivide(line, fields) : TSCommonLib::CSVDivide(line, fields);
    };
    // A line beyond the limits empties the table: half a file is no file.
    const auto refuse = [&](uint32_t lineNumber, int result) {
        ClearAll();
        FailCSV(QStringLiteral("ファイル %1 の %2 行目: %3")
                    .arg(shownPath)
                    .arg(lineNumber)
                    .arg(TSCommonLib::CSVLimitText(result)));
        return false;
    };

    std::string line;
    std::vector<std::string> fields;
    if (!file.Fgets(line)) {
        FailCSV(QStringLiteral("ファイル %1 は空です。").arg(shownPath));
        return false;
    }
    if (const int result = divide(line, fields); result < 0)
        return refuse(1, result);
    for (uint32_t c = 1; c <= fields.size(); ++c) {
        SetTitle(c, fields[c - 1].c_str());
        // One match is struck off per file column, so a title noted twice but present once in the
        // file is still added once at the end.
        if (const auto match = std::find(noted.begin(), noted.end(), fields[c - 1]); match != noted.end())
            noted.erase(match);
    }
    // Taken now because the loop below refills fields with every data line.
    const auto titleCount = static_cast<uint32_t>(fields.size());

    for (uint32_t row = 1; file.Fgets(line); ++row) {
        const int result = divide(line, fields);
        if (result < 0)
            return refuse(row + 1, result);
        // The title line fixes the width: under three titles, a line of five fields loses its last
        // two, and a line of two leaves the third cell unwritten.
        const uint32_t used = std::min(static_cast<uint32_t>(result), titleCount);
        for (uint32_t c = 1; c <= used; ++c)
            SetCell(row, c, fields[c - 1].c_str());
    }

    // Columns that the caller set up before reading stay, even when the file lacks them.
    for (const std::string& title : noted)
        SetTitle(colNum_ + 1, title.c_str());
    return true;
}

bool TSLtabCL::ReadCSVFile(const char* path)
{
    return ReadSeparatedFile(path, false);
}

bool TSLtabCL::ReadCSVFile(const UnicodeString& path)
{
    // The narrow text is a temporary that lives until the call returns, so its pointer must not be
    // kept beyond it.
    return ReadCSVFile(ToNarrowString(path).c_str());
}

bool TSLtabCL::ReadTABCSVFile(const char* path)
{
    return ReadSeparatedFile(path, true);
}

bool TSLtabCL::CSVConvert(const std::string& src, std::string& dst)
{
    dst.clear();
    bool quote = false;
    // Going byte by byte suits CP932, whose second bytes start at 0x40 and so never equal a quote
    // (0x22) or a comma (0x2C).
    for (const char c : src) {
        dst += c;
        if (c == '"')
            dst += c;
        quote = quote || c == '"' || c == ',';
    }
    // The text a"b,c has become a""b,c by now and leaves as "a""b,c"; a text with neither
    // character stays as it is.
    if (quote)
        dst = '"' + dst + '"';
    return true;
}

bool TSLtabCL::WriteCSVFile(const char* path)
{
    csvError_.clear();
    const UnicodeString shownPath = ToWideString(path);
    TSFileStreamCL file;
    if (!file.Open(path, TSFileStreamCL::omWrite)) {
        FailCSV(QStringLiteral("ファイル %1 を作成できません。").arg(shownPath));
        return false;
    }
    if (colNum_ == 0) {
        FailCSV(QStringLiteral("表に列がありません。"));
        return false;
    }
    const auto refuse = [&](uint32_t lineNumber, int result) {
        FailCSV(QStringLiteral("ファイル %1 の %2 行目: %3")
                    .arg(shownPath)
                    .arg(lineNumber)
                    .arg(TSCommonLib::CSVLimitText(result)));
        return false;
    };

    // Line 1 holds the titles, line k + 1 data row k.
    for (uint32_t lineNumber = 1; lineNumber <= GetRowNum() + 1; ++lineNumber) {
        std::string line;
        std::string field;
        for (uint32_t c = 1; c <= colNum_; ++c) {
            if (c > 1)
                line += ',';
            const std::string text = lineNumber == 1 ? GetTitle(c) : GetCell(lineNumber - 1, c);
            // The comma is already in place, so an empty middle cell gives a,,b and the columns
            // keep their positions.
            if (text.empty())
                continue;
            CSVConvert(text, field);
            // Measured after quoting, so doubled and enclosing quotes count towards the limit.
            if (field.size() > TSCommonLib::CSVFieldMax)
                return refuse(lineNumber, TSCommonLib::CSVFieldTooLong);
            line += field;
        }
        if (colNum_ > TSCommonLib::CSVFieldsMax)
            return refuse(lineNumber, TSCommonLib::CSVTooManyFields);
        // The line feed is added afterwards and does not count.
        if (line.size() > TSCommonLib::CSVLineMax)
            return refuse(lineNumber, TSCommonLib::CSVLineTooLong);
        line += '\n';
        if (!file.Fputs(line.c_str())) {
            FailCSV(QStringLiteral("ファイル %1 に書き込めません。").arg(shownPath));
            return false;
        }
    }
    // A failure that shows only on closing fails the whole write too.
    if (!file.Close()) {
        FailCSV(QStringLiteral("ファイル %1 に書き込めません。").arg(shownPath));
        return false;
    }
    return true;
}

bool TSLtabCL::WriteCSVFile(const UnicodeString& path)
{
    return WriteCSVFile(ToNarrowString(path).c_str());
}
