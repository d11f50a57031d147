/*
 * Turns rows of strings into quoted, separated text or an HTML table, and keeps the chosen export
 * columns in the open project's settings. Text enters through ExportSink: Headings once, then Row
 * for each record. Finish is not part of that interface, so whoever owns the concrete writer calls
 * it last. DelimitedTextWriter passes its text on in pieces, while DelimitedText and
 * HtmlTextWriter gather it whole. WriteStockExportRows also registers photos as it goes, so their
 * list is complete only after the last row.
 */
#include "model/exchange/ExportText.h"

#include "model/AnkenData.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/StockData.h"
#include "model/TVRegIni.h"
#include "model/exchange/ExportPhotos.h"
#include "platform/registry/RegistryIniFile.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/StringList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

const QString kCrLf = u"\r\n"_s;
// A piece of delimited text is handed on once it holds this many UTF-16 units.
constexpr qsizetype kPieceUnits = 64 * 1024;

bool IsStockPhoto(DFldDef id) { return id == dfPhoto1 || id == dfPhoto2 || id == dfPhoto3; }

// A value on its way between quotes, written at out: a CR LF becomes LF and a double quote
// is doubled, so that a reader gives the value back whole. Writes at most twice its length.
char16_t* CopyMarked(char16_t* out, const UnicodeString& value)
{
    // constData, not utf16: the latter copies a literal or an unset text to end it with a NUL.
    const auto* in = reinterpret_cast<const char16_t*>(value.constData());
    const char16_t* const end = in + value.size();
    for (; in < end; ++in) {
        const char16_t c = *in;
        if (c == u'"') {
            *out++ = u'"';
            *out++ = u'"';
        } else if (c == u'\r' && in + 1 < end && in[1] == u'\n') {
            *out++ = u'\n';
            // Together with the loop's own step this passes both characters of the pair; a CR
            // without an LF after it is copied as it is.
            ++in;
        } else {
            *out++ = c;
        }
    }
    return out;
}

// Quotes are put back because the text goes only between tags, never into an attribute. A value
// that itself holds "&quot;" survives: its "&" is escaped first, giving "&amp;quot;", which the
// replace does not match.
UnicodeString EscapeHtml(const UnicodeString& text) { return text.toHtmlEscaped().replace(u"&quot;"_s, u"\""_s); }

UnicodeString HtmlCellText(HtmlCell kind, const UnicodeString& value)
{
    const UnicodeString escaped = EscapeHtml(value);
    switch (kind) {
    case HtmlCell::Text:
        return u"    <td class=xSTR>"_s + UnicodeString(escaped).replace(kCrLf, u"<BR>"_s) + u"</td>"_s;
    case HtmlCell::Date:
        return u"    <td class=xSTR>"_s + escaped + u"</td>"_s;
    case HtmlCell::Plain:
        break;
    }
    return u"    <td>"_s + escaped + u"</td>"_s;
}

// A key of the open project's section.
UnicodeString ProjectKey(const QString& section)
{
    // With no project open the key is just a backslash and the section name.
    return (SelectAnken ? SelectAnken->symbol : UnicodeString()) + u'\\' + section;
}

bool SaveSection(const QString& section, const std::vector<DFldStru>& items)
{
    std::vector<std::pair<QString, QString>> values;
    values.reserve(items.size());
    for (const DFldStru& item : items)
        values.emplace_back(item.GetDispName(), QString());
    TVRegItems().ReplaceSection(ProjectKey(section), values);
    return true;
}

bool LoadSection(const QString& section, TStringList* names)
{
    // Emptied first, so names of an earlier load do not mix with those read now.
    names->Clear();
    QStringList read;
    TVRegItems().ReadSection(ProjectKey(section), read);
    for (const QString& name : read)
        names->Add(name);
    return true;
}

} // namespace

HtmlCell HtmlCellOf(int dataType)
{
    // Types other than text and date fall through to Plain, where the spreadsheet may convert what
    // it reads.
    if (dataType == dftText)
        return HtmlCell::Text;
    if (dataType == dftDate)
        return HtmlCell::Date;
    return HtmlCell::Plain;
}

DelimitedTextWriter::DelimitedTextWriter(QChar separator, bool breakAfterHeading, Put put)
    : separator_(separator), breakAfterHeading_(breakAfterHeading), put_(std::move(put))
{
    // A row is added whole before the size is checked, so the buffer passes the limit by up to a
    // row; the extra quarter (65536 + 16384 units) usually spares a reallocation.
    pending_.reserve(kPieceUnits + kPieceUnits / 4);
}

void DelimitedTextWriter::Headings(const std::vector<UnicodeString>& headings, const std::vector<HtmlCell>& /*cells*/)
{
    pending_ += QStringList(headings.begin(), headings.end()).join(separator_);
    if (breakAfterHeading_)
        pending_ += kCrLf;
}

void DelimitedTextWriter::Row(const std::vector<UnicodeString>& row)
{
    // With breakAfterHeading_ the heading has already ended its line, so the first row adds no
    // break: heading CR LF "1" CR LF "2". Without it the first row brings its own: heading CR LF
    // "1".
    const bool lineBreak = !breakAfterHeading_ || !firstRow_;
    firstRow_ = false;
    // Room for the line as if every character were a quote; the rest is cut off after.
    qsizetype room = 2 + 3 * static_cast<qsizetype>(row.size());
    // The 2 is for CR LF and the 3 for a field's two quotes and separator. Fields a" and b get 2 +
    // 6 + 4 + 2 = 14 units; with the break 11 are written and 3 cut off.
    for (const UnicodeString& value : row)
        room += 2 * value.size();
    const qsizetype at = pending_.size();
    pending_.resize(at + room);
    // Taken only after the resize, which may move the buffer.
    char16_t* const begin = reinterpret_cast<char16_t*>(pending_.data());
    char16_t* out = begin + at;
    if (lineBreak) {
        *out++ = u'\r';
        *out++ = u'\n';
    }
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            *out++ = separator_.unicode();
        *out++ = u'"';
        out = CopyMarked(out, row[i]);
        *out++ = u'"';
    }
    pending_.truncate(out - begin);
    if (pending_.size() >= kPieceUnits)
        PutFull();
}

void DelimitedTextWriter::Finish()
{
    // Without this call the rows since the last full piece, fewer than kPieceUnits units, would be
    // lost.
    if (!pending_.isEmpty())
        PutFull();
}

void DelimitedTextWriter::PutFull()
{
    put_(pending_);
    // The buffer keeps its room for the next piece, unless put kept the text.
    pending_.resize(0);
    if (pending_.capacity() < kPieceUnits)
        pending_.reserve(kPieceUnits + kPieceUnits / 4);
}

// The lambda holds this object's address, so a copy or a moved object would still add its pieces
// to the first one's text.
DelimitedText::DelimitedText(QChar separator, bool breakAfterHeading)
    : writer_(separator, breakAfterHeading, [this](const UnicodeString& piece) { text_ += piece; })
{
}

UnicodeString DelimitedText::Finish()
{
    writer_.Finish();
    return text_;
}

// The styles are for Excel: same-cell keeps a <BR> inside its cell instead of starting a new row,
// and the "@" format keeps "007" from turning into 7.
HtmlTextWriter::HtmlTextWriter()
    : text_(u"<html><HEAD><STYLE>\r\n"
            u"<!--table\r\n"
            u"br{mso-data-placement:same-cell;}\r\n"
            u".xSTR {mso-number-format:\"@\";}\r\n"
            u"-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n"
            u"<TABLE>\r\n"_s)
{
}

void HtmlTextWriter::Headings(const std::vector<UnicodeString>& headings, const std::vector<HtmlCell>& cells)
{
    // Kept for Row, which has no kinds of its own; a column without one is written as Plain.
    cells_ = cells;
    text_ += u"  <TR>\r\n"_s;
    for (const UnicodeString& heading : headings)
        text_ += u"    <td class=xSTR>"_s + EscapeHtml(heading) + u"    </td>\r\n"_s;
    text_ += u"  </TR>\r\n"_s;
}

void HtmlTextWriter::Row(const std::vector<UnicodeString>& row)
{
    text_ += u"  <TR>\r\n"_s;
    for (std::size_t i = 0; i < row.size(); ++i)
        text_ += HtmlCellText(i < cells_.size() ? cells_[i] : HtmlCell::Plain, row[i]) + kCrLf;
    text_ += u"  </TR>\r\n"_s;
}

UnicodeString HtmlTextWriter::Finish() { return text_ + u"</TABLE>\r\n</BODY></HTML>\r\n"_s; }

void WriteStockExportRows(ExportSink& sink, const std::vector<ClsStockData*>& records,
                          const std::vector<DFldDef>& columns, ExportPhotos* photos)
{
    // One row's texts, refilled for every record.
    std::vector<UnicodeString> row(columns.size());
    // The pointers are used unchecked, so none may be null.
    for (const ClsStockData* record : records) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            UnicodeString value = record->GetItemDataFromID(columns[i]);
            // An empty photo field stays empty and registers no photo. Field only notes the copy
            // and gives the name; the files follow when the caller runs CopyAll.
            if (photos && IsStockPhoto(columns[i]) && !value.isEmpty())
                value = photos->Field(value, false);
            row[i] = std::move(value);
        }
        sink.Row(row);
    }
}

void PutExportOnClipboard(const UnicodeString& text, bool html)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    if (html)
        data->setHtml(text);
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

UnicodeString ExportDoneText(const UnicodeString& message, const std::vector<UnicodeString>& notCopied)
{
    if (notCopied.empty())
        return message;
    return message + u"\n\nコピーできなかった写真があります。\n"_s +
           QStringList(notCopied.begin(), notCopied.end()).join(u'\n');
}

// The section names are the stored format: under a changed name, choices saved earlier would no
// longer be found.
bool SaveExcelOutitems(std::vector<DFldStru>& items) { return SaveSection(u"SOUTITEMS"_s, items); }
bool LoadExcelOutitems(TStringList* names) { return LoadSection(u"SOUTITEMS"_s, names); }
bool SaveDelivExcelOutitems(std::vector<DFldStru>& items) { return SaveSection(u"DELIVOUT_ITEMS"_s, items); }
bool LoadDelivExcelOutitems(TStringList* names) { return LoadSection(u"DELIVOUT_ITEMS"_s, names); }

} // namespace Tavrel
