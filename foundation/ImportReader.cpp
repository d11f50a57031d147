#include "foundation/ImportReader.h"

#include "foundation/TSCommonLib.h"
#include "foundation/UnstorableText.h"
#include "foundation/dao/CodePagePassage.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <QMimeData>
#include <QStringList>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

// Blanks and control characters, as the trim of the last line takes them, but not the tab:
// a row that begins or ends with empty cells keeps them.
bool TrimmedAway(QChar c)
{
    return c.unicode() <= u' ' && c != u'\t';
}
bool TrimmedAway(char c)
{
    return static_cast<unsigned char>(c) <= ' ' && c != '\t';
}

UnicodeString TrimKeepingTabs(const UnicodeString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && TrimmedAway(text[first]))
        ++first;
    while (last > first && TrimmedAway(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// The table of the first HTML table of the text, each cell's line breaks as line feeds;
// empty when there is none.
ImportTable HtmlTableCells(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    QTextTable* table = nullptr;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(frame)) != nullptr)
            break;
    ImportTable cells;
    if (!table)
        return cells;
    for (int row = 0; row < table->rows(); ++row) {
        std::vector<UnicodeString>& out = cells.emplace_back();
        for (int col = 0; col < table->columns(); ++col) {
            const QTextTableCell cell = table->cellAt(row, col);
            // A merged cell gives its text once, at its first place.
            if (cell.row() != row || cell.column() != col) {
                out.emplace_back();
                continue;
            }
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QString text = cursor.selectedText();
            text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
            out.push_back(text);
        }
    }
    return cells;
}

std::string Mid(const std::string& text, std::size_t start, std::size_t count) { return text.substr(start, count); }
QString Mid(const QString& text, std::size_t start, std::size_t count)
{
    return text.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(count));
}

// Where the character first stands in [from, to) of the text, -1 when it does not: memchr on
// bytes and Qt's own search on wide text.
std::ptrdiff_t FindIn(const std::string& text, char c, std::size_t from, std::size_t to)
{
    const void* at = std::memchr(text.data() + from, c, to - from);
    return at ? static_cast<const char*>(at) - text.data() : -1;
}
std::ptrdiff_t FindIn(const QString& text, char c, std::size_t from, std::size_t to)
{
    const qsizetype at = QStringView(text).mid(static_cast<qsizetype>(from), static_cast<qsizetype>(to - from)).indexOf(QLatin1Char(c));
    return at < 0 ? -1 : static_cast<std::ptrdiff_t>(from) + at;
}

// The separator of the source's cells.
char SeparatorOf(ImportSource source)
{
    return source == ImportSource::Paste ? '\t' : ',';
}

// Where a record's reading stands: at the start of a cell, inside a cell that began with its
// quote, or in the rest of a cell (one that began otherwise, or whose quoted part has closed).
enum class RecordCellState { CellStart, QuotedCell, CellRest };

// Reads [from, to) of the text, a piece of one line without its line end, from the state; a
// cell in quoted state sets opened. Only a cell that begins with its quote is quoted, as
// spreadsheets write such cells: a quote further in (an inch mark) never carries the record
// over the line end. Inside, two quotes are one; any other quote closes the quoted part (a
// quote at the piece's end stands before the line end). Each step looks for the next quote or
// separator with the search of FindIn, not character by character.
template <class Text>
RecordCellState ReadRecordCells(const Text& text, std::size_t from, std::size_t to, char separator,
                                RecordCellState state, bool& opened)
{
    const auto at = [&text](std::size_t i) { return text[static_cast<decltype(text.size())>(i)]; };
    std::size_t i = from;
    while (i < to) {
        switch (state) {
        case RecordCellState::CellStart:
            if (at(i) == u'"') {
                state = RecordCellState::QuotedCell;
                opened = true;
                ++i;
            } else {
                state = RecordCellState::CellRest; // a separator here ends an empty cell
            }
            break;
        case RecordCellState::QuotedCell: {
            const std::ptrdiff_t quote = FindIn(text, '"', i, to);
            if (quote < 0)
                return state;
            i = static_cast<std::size_t>(quote) + 1;
            if (i < to && at(i) == u'"')
                ++i;
            else
                state = RecordCellState::CellRest;
            break;
        }
        case RecordCellState::CellRest: {
            const std::ptrdiff_t next = FindIn(text, separator, i, to);
            if (next < 0)
                return state;
            i = static_cast<std::size_t>(next) + 1;
            state = RecordCellState::CellStart;
            break;
        }
        }
    }
    return state;
}

// Cuts the text into records at each line end outside a quoted cell: a line break inside a
// quoted cell, whether CR LF or LF alone, is the cell's, as spreadsheets write such cells. With
// crLf the lines end at CR LF (a lone CR or LF stays in its line), else at each LF. Answers
// where the rest after the last cut begins, and sets openLine to the line (from 1) where a
// quoted cell still open at the end of the text began, 0 when every quoted cell closed.
template <class Text>
std::size_t CutRecords(const Text& text, bool crLf, char separator, std::vector<Text>& lines, int& openLine)
{
    const auto size = static_cast<std::size_t>(text.size());
    std::size_t start = 0;
    int line = 1;
    int quotedSince = 0;
    auto state = RecordCellState::CellStart;
    // Reads a piece of the current line; most pieces hold no quote and are passed over whole.
    const auto read = [&](std::size_t from, std::size_t to) {
        if (state != RecordCellState::QuotedCell && FindIn(text, '"', from, to) < 0) {
            if (from < to)
                state = text[static_cast<decltype(text.size())>(to - 1)] == static_cast<char16_t>(separator)
                            ? RecordCellState::CellStart
                            : RecordCellState::CellRest;
            return;
        }
        bool opened = false;
        state = ReadRecordCells(text, from, to, separator, state, opened);
        if (opened && state == RecordCellState::QuotedCell)
            quotedSince = line;
    };
    std::size_t from = 0;
    for (std::ptrdiff_t feed = FindIn(text, '\n', 0, size); feed >= 0; feed = FindIn(text, '\n', from, size)) {
        const auto at = static_cast<std::size_t>(feed);
        read(from, at);
        from = at + 1;
        const bool pair = at > 0 && text[static_cast<decltype(text.size())>(at - 1)] == u'\r';
        if (crLf && !pair) {
            // A lone LF is a character of its cell.
            if (state != RecordCellState::QuotedCell)
                state = RecordCellState::CellRest;
            continue;
        }
        ++line;
        if (state != RecordCellState::QuotedCell) {
            const std::size_t end = crLf ? at - 1 : at;
            lines.push_back(Mid(text, start, end - start));
            start = at + 1;
            state = RecordCellState::CellStart;
        }
    }
    read(from, size);
    openLine = state == RecordCellState::QuotedCell ? quotedSince : 0;
    return start;
}

// Whether a line read alone ends inside a quoted cell, as the record cut reads it.
template <class Text>
bool EndsQuoted(const Text& line, char separator)
{
    bool opened = false;
    return ReadRecordCells(line, 0, static_cast<std::size_t>(line.size()), separator, RecordCellState::CellStart,
                           opened)
           == RecordCellState::QuotedCell;
}

// Where the next CR LF from `from` on begins, -1 when none.
std::ptrdiff_t FindCrLf(const std::string& text, std::size_t from)
{
    const std::size_t at = text.find("\r\n", from);
    return at == std::string::npos ? -1 : static_cast<std::ptrdiff_t>(at);
}
std::ptrdiff_t FindCrLf(const QString& text, std::size_t from)
{
    return text.indexOf(u"\r\n"_s, static_cast<qsizetype>(from));
}

// The lines of text written with CR LF, cut at every CR LF whatever the quotes: how a text is
// read whose quotes do not pair up into records.
template <class Text>
std::size_t CutAtEveryCrLf(const Text& text, std::vector<Text>& lines)
{
    lines.clear();
    std::size_t start = 0;
    for (std::ptrdiff_t at = FindCrLf(text, 0); at >= 0; at = FindCrLf(text, start)) {
        lines.push_back(Mid(text, start, static_cast<std::size_t>(at) - start));
        start = static_cast<std::size_t>(at) + 2;
    }
    return start;
}

// The records of the text, and where the rest after the last one begins. A CR LF text whose
// quoted cell stays open to its end cannot be read as records: it is cut at every CR LF as
// before, with cutAtEveryLine set (its lines that end inside a quoted cell are for the caller
// to tell apart; no record read as such does), and openLine is 0.
template <class Text>
std::size_t CutText(const Text& text, char separator, std::vector<Text>& lines, int& openLine,
                    bool& cutAtEveryLine)
{
    const bool crLf = FindCrLf(text, 0) >= 0;
    const std::size_t start = CutRecords(text, crLf, separator, lines, openLine);
    cutAtEveryLine = crLf && openLine != 0;
    if (!cutAtEveryLine)
        return start;
    openLine = 0;
    return CutAtEveryCrLf(text, lines);
}

// The records of a file's text with the rest after the last one trimmed, as SplitImportLines
// gives them. On CP932 bytes, CR, LF, the quote, the comma, the tab and the blanks never occur
// as the second byte of a double-byte character, so the bytes cut where the text would.
template <class Text>
std::vector<Text> SplitFileLines(const Text& text, char separator, int& openLine, bool& cutAtEveryLine)
{
    std::vector<Text> lines;
    const std::size_t start = CutText(text, separator, lines, openLine, cutAtEveryLine);
    const auto at = [&text](std::size_t i) { return text[static_cast<decltype(text.size())>(i)]; };
    std::size_t first = start;
    auto last = static_cast<std::size_t>(text.size());
    while (first < last && TrimmedAway(at(first)))
        ++first;
    while (last > first && TrimmedAway(at(last - 1)))
        --last;
    if (first < last)
        lines.push_back(Mid(text, first, last - first));
    return lines;
}

UnicodeString OpenQuoteText(int line)
{
    return vcl::Format(u"%d行目: 引用符(\")が閉じられないままファイルが終わっています。", line);
}

} // namespace

std::vector<UnicodeString> SplitImportLines(const UnicodeString& text, ImportSource source, int* openLine)
{
    std::vector<UnicodeString> lines;
    int open = 0;
    bool cutAtEveryLine = false;
    const auto start = static_cast<qsizetype>(CutText(text, SeparatorOf(source), lines, open, cutAtEveryLine));
    if (openLine)
        *openLine = open;
    if (const UnicodeString rest = TrimKeepingTabs(text.mid(start)); !rest.isEmpty())
        lines.push_back(rest);
    return lines;
}

UnicodeString ImportCell(const UnicodeString& cell, ImportSource source)
{
    // Most cells need neither change and stay shared with the split's text.
    UnicodeString text = cell;
    if (source != ImportSource::StockCsv && text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        text = text.mid(1, text.size() - 2);
    // A line break of a quoted cell, CR LF or LF alone, is one line break.
    if (text.contains(u'\n'))
        text.replace(u"\r\n"_s, u"\n"_s).replace(u"\n"_s, u"\\r\\n"_s);
    return text;
}

namespace {

// Splits every line into a row of cells, tab-separated or comma-separated; a line the splitter
// refuses leaves the table empty and names its line.
template <class Text>
bool DivideIntoTable(const std::vector<Text>& lines, bool tabSeparated, ImportSource source, ImportTable& table,
                     UnicodeString& error)
{
    table.clear();
    table.reserve(lines.size());
    std::vector<Text> fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Wide text keeps its characters as read: the importers see what the file or the
        // clipboard held, look-alikes included, and take them where they store or compare.
        int count = 0;
        if constexpr (std::is_same_v<Text, UnicodeString>)
            count = tabSeparated ? TSCommonLib::TABCSVDivideKeepingText(lines[i], fields)
                                 : TSCommonLib::CSVDivideKeepingText(lines[i], fields);
        else
            count = tabSeparated ? TSCommonLib::TABCSVDivide(lines[i], fields) : TSCommonLib::CSVDivide(lines[i], fields);
        if (count < 0) {
            table.clear();
            error = vcl::Format(u"%d行目: %s", static_cast<int>(i + 1), TSCommonLib::CSVLimitText(count));
            return false;
        }
        std::vector<UnicodeString>& row = table.emplace_back();
        row.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            Text& field = fields[static_cast<std::size_t>(k)];
            if constexpr (std::is_same_v<Text, UnicodeString>)
                row.push_back(ImportCell(std::move(field), source));
            else
                row.push_back(ImportCell(ToWideString(field), source));
        }
    }
    return true;
}

} // namespace

bool FillImportTable(const std::vector<UnicodeString>& lines, ImportSource source, ImportTable& table,
                     UnicodeString& error)
{
    return DivideIntoTable(lines, source == ImportSource::Paste, source, table, error);
}

namespace {

// A file's text, CP932 bytes or wide text, into the table: see ReadImportCsv.
template <class Text>
bool ReadFileRecords(const Text& text, ImportSource source, ImportTable& table, UnicodeString& error,
                     std::vector<int>* openQuoteLines)
{
    int openLine = 0;
    bool cutAtEveryLine = false;
    const std::vector<Text> lines = SplitFileLines(text, ',', openLine, cutAtEveryLine);
    table.clear();
    if (openLine > 0) {
        // Joining every line after it into one cell would lose them without a word.
        error = OpenQuoteText(openLine);
        return false;
    }
    if (openQuoteLines) {
        openQuoteLines->clear();
        // Records read as such end outside quotes: only lines cut whatever the quotes may not.
        for (std::size_t i = 0; cutAtEveryLine && i < lines.size(); ++i)
            if (EndsQuoted(lines[i], ','))
                openQuoteLines->push_back(static_cast<int>(i + 1));
    }
    return DivideIntoTable(lines, false, source, table, error);
}

} // namespace

bool ReadImportCsv(const QByteArray& bytes, ImportSource source, ImportTable& table, UnicodeString& error,
                   std::vector<int>* openQuoteLines)
{
    const qsizetype end = bytes.indexOf('\0');
    // The file is CP932 already: its lines are cut and split as bytes, and only the cells
    // become wide text, which gives what converting the whole file first would.
    return ReadFileRecords((end < 0 ? bytes : bytes.left(end)).toStdString(), source, table, error, openQuoteLines);
}

bool ReadImportCsvText(const UnicodeString& text, ImportSource source, ImportTable& table, UnicodeString& error,
                       std::vector<int>* openQuoteLines)
{
    const qsizetype end = text.indexOf(QChar(u'\0'));
    return ReadFileRecords(end < 0 ? text : text.left(end), source, table, error, openQuoteLines);
}

bool LooksLikeUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoded to the end: hasError tells only afterwards.
    return !QString(utf8.decode(bytes)).isNull() && !utf8.hasError();
}

UnicodeString Utf8Text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

UnicodeString UnstorableLinesReason(const std::vector<UnicodeString>& lines)
{
    constexpr int kShown = 10;
    QStringList shown;
    int count = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const UnicodeString characters = CharactersCodePageCannotKeep(lines[i]);
        if (characters.isEmpty())
            continue;
        if (++count <= kShown) {
            UnicodeString line = vcl::Format(u"%d行目: %s", static_cast<int>(i + 1), characters);
            if (const UnicodeString advice = UnstorableCharactersAdvice(characters); !advice.isEmpty())
                line += u' ' + advice;
            shown << line;
        }
    }
    if (count == 0)
        return {};
    UnicodeString text = u"次の行に保存できない文字があります。別の文字に置き換えてから取り込んでください。\n"_s + shown.join(u'\n');
    if (count > kShown)
        text += vcl::Format(u"\nほか%d行", count - kShown);
    return text;
}

bool ReadImportClipboard(const QMimeData& data, ImportTable& table, UnicodeString& error)
{
    error.clear();
    if (data.hasHtml()) {
        ImportTable cells = HtmlTableCells(data.html());
        if (!cells.empty()) {
            std::vector<UnicodeString> rows;
            for (const std::vector<UnicodeString>& row : cells)
                rows.push_back(QStringList(row.begin(), row.end()).join(u'\t'));
            if (error = UnstorableLinesReason(rows); !error.isEmpty())
                return false;
            // Each cell as the text's split gives it, its characters as they were copied.
            for (std::vector<UnicodeString>& row : cells)
                for (UnicodeString& cell : row)
                    cell = ImportCell(cell, ImportSource::Paste);
            table = std::move(cells);
            return true;
        }
    }
    if (!data.hasText())
        return false;
    int openLine = 0;
    const std::vector<UnicodeString> lines = SplitImportLines(data.text(), ImportSource::Paste, &openLine);
    if (error = UnstorableLinesReason(lines); !error.isEmpty()) {
        table.clear();
        return false;
    }
    if (openLine > 0) {
        table.clear();
        error = OpenQuoteText(openLine);
        return false;
    }
    return FillImportTable(lines, ImportSource::Paste, table, error);
}

} // namespace Tavrel
