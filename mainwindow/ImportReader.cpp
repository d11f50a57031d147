/*
 * Turns CSV bytes or clipboard contents into rows of cell texts. File bytes are decoded, cut into
 * lines, split into fields and passed through ImportCell; clipboard text joins that path at the
 * line cutting. A clipboard HTML table already has its cells, so it skips both splits but still
 * goes through ImportCell. A line the splitter refuses makes the whole read fail with a message,
 * and no partial table is handed over.
 */
#include "mainwindow/ImportReader.h"

#include "foundation/TSCommonLib.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <QMimeData>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

// Blanks and control characters, as the trim of the last line takes them, but not the tab:
// a row that begins or ends with empty cells keeps them.
bool TrimmedAway(QChar c)
{
    // Compares the code unit, so wider blanks such as the ideographic space U+3000 are not
    // trimmed.
    return c.unicode() <= u' ' && c != u'\t';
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
    // Only frames directly under the root are looked at. The cast gives null for a frame that is
    // not a table, so the loop ends with the first table or with null.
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
                // For a place covered by a merged cell, cellAt returns that cell with its first
                // row and column. With columns 0 and 1 merged, column 1 gets an empty text here,
                // which keeps column 2 in its place.
                out.emplace_back();
                continue;
            }
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QString text = cursor.selectedText();
            // selectedText gives breaks as Unicode paragraph and line separators, not as line
            // feeds.
            text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
            out.push_back(text);
        }
    }
    return cells;
}

} // namespace

std::vector<UnicodeString> SplitImportLines(const UnicodeString& text)
{
    std::vector<UnicodeString> lines;
    qsizetype start = 0;
    // One CR LF anywhere decides for the whole text, and quotes are then not looked at: "a", CR
    // LF, "b", LF, "c" gives two lines, the second holding the line feed.
    if (text.contains(u"\r\n"_s)) {
        for (qsizetype at = text.indexOf(u"\r\n"_s); at >= 0; at = text.indexOf(u"\r\n"_s, start)) {
            lines.push_back(text.mid(start, at - start));
            start = at + 2;
        }
    } else {
        // Text written with line feeds alone: a line feed inside a quoted cell is the cell's.
        bool quoted = false;
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text[at];
            if (c == u'"') {
                // A doubled quote inside a quoted cell flips this twice and so leaves it
                // unchanged.
                quoted = !quoted;
            } else if (c == u'\n' && !quoted) {
                lines.push_back(text.mid(start, at - start));
                start = at + 1;
            }
        }
    }
    // Only this last piece is trimmed and dropped when empty; blank lines before it stay as lines.
    // Two tabs and a space become two tabs, which still count as a line.
    if (const UnicodeString rest = TrimKeepingTabs(text.mid(start)); !rest.isEmpty())
        lines.push_back(rest);
    return lines;
}

UnicodeString ImportCell(const UnicodeString& cell, ImportSource source)
{
    UnicodeString text = cell;
    // The length test keeps a lone quote, which both starts and ends its text. Only one pair goes:
    // two quotes on each side leave one on each side.
    if (source != ImportSource::StockCsv && text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    return text.replace(u"\n"_s, u"\\r\\n"_s);
}

// The error text is written only on failure, so a caller that reads it after a success sees what
// it held before.
bool FillImportTable(const std::vector<UnicodeString>& lines, ImportSource source, ImportTable& table,
                     UnicodeString& error)
{
    table.clear();
    table.reserve(lines.size());
    std::vector<UnicodeString> fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int count = source == ImportSource::Paste ? TSCommonLib::TABCSVDivide(lines[i], fields)
                                                        : TSCommonLib::CSVDivide(lines[i], fields);
        if (count < 0) {
            table.clear();
            error = vcl::Format(u"%d行目: %s", static_cast<int>(i + 1), TSCommonLib::CSVLimitText(count));
            return false;
        }
        std::vector<UnicodeString>& row = table.emplace_back();
        row.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k)
            row.push_back(ImportCell(fields[static_cast<std::size_t>(k)], source));
    }
    return true;
}

bool ReadImportCsv(const QByteArray& bytes, ImportSource source, ImportTable& table, UnicodeString& error)
{
    // Cut before decoding, so nothing after the zero byte is converted. Bytes that begin with one
    // give an empty table and still return true.
    const qsizetype end = bytes.indexOf('\0');
    const QByteArray text = end < 0 ? bytes : bytes.left(end);
    return FillImportTable(SplitImportLines(ToWideString(text.toStdString())), source, table, error);
}

bool ReadImportClipboard(const QMimeData& data, ImportTable& table, UnicodeString& error)
{
    // Cleared first, so that false with an empty error means there was nothing to read, while a
    // refused line brings a message.
    error.clear();
    if (data.hasHtml()) {
        ImportTable cells = HtmlTableCells(data.html());
        // HTML without a table falls through to the plain text.
        if (!cells.empty()) {
            // Each cell as the text's split gives it: through the ANSI code page and back.
            for (std::vector<UnicodeString>& row : cells)
                for (UnicodeString& cell : row)
                    cell = ImportCell(ToWideString(ToNarrowString(cell)), ImportSource::Paste);
            table = std::move(cells);
            return true;
        }
    }
    // The caller's table is left as it was here.
    if (!data.hasText())
        return false;
    return FillImportTable(SplitImportLines(data.text()), ImportSource::Paste, table, error);
}

} // namespace Tavrel
