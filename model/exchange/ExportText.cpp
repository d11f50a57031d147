#include "model/exchange/ExportText.h"

#include "model/AnkenData.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/imaging/ImagePaths.h"
#include "platform/registry/RegistryIniFile.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/StringList.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

const QString kCrLf = u"\r\n"_s;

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

UnicodeString ItemsKey()
{
    return QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + (SelectAnken ? SelectAnken->symbol : UnicodeString());
}

bool SaveSection(const QString& section, const std::vector<DFldStru>& items)
{
    std::vector<std::pair<QString, QString>> values;
    values.reserve(items.size());
    for (const DFldStru& item : items)
        values.emplace_back(item.GetDispName(), QString());
    TRegistryIniFile key(ItemsKey());
    key.ReplaceSection(section, values);
    return true;
}

bool LoadSection(const QString& section, TStringList* names)
{
    names->Clear();
    const TRegistryIniFile key(ItemsKey());
    QStringList read;
    key.ReadSection(section, read);
    for (const QString& name : read)
        names->Add(name);
    return true;
}

} // namespace

HtmlCell HtmlCellOf(int dataType)
{
    if (dataType == dftText)
        return HtmlCell::Text;
    if (dataType == dftDate)
        return HtmlCell::Date;
    return HtmlCell::Plain;
}

UnicodeString ExportField(const UnicodeString& value)
{
    UnicodeString text = value;
    text.replace(kCrLf, u"\n"_s);
    text.replace(u'"', u"\"\""_s);
    return u'"' + text + u'"';
}

UnicodeString ExportDelimitedText(const ExportTable& table, QChar separator, bool breakAfterHeading)
{
    UnicodeString text = QStringList(table.Headings.begin(), table.Headings.end()).join(separator);
    if (breakAfterHeading)
        text += kCrLf;
    bool first = true;
    for (const std::vector<UnicodeString>& row : table.Rows) {
        if (!breakAfterHeading || !first)
            text += kCrLf;
        first = false;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += separator;
            text += ExportField(row[i]);
        }
    }
    return text;
}

UnicodeString ExportHtmlText(const ExportTable& table)
{
    UnicodeString text = u"<html><HEAD><STYLE>\r\n"
                         u"<!--table\r\n"
                         u"br{mso-data-placement:same-cell;}\r\n"
                         u".xSTR {mso-number-format:\"@\";}\r\n"
                         u"-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n"
                         u"<TABLE>\r\n"
                         u"  <TR>\r\n"_s;
    for (const UnicodeString& heading : table.Headings)
        text += u"    <td class=xSTR>"_s + EscapeHtml(heading) + u"    </td>\r\n"_s;
    text += u"  </TR>\r\n"_s;
    for (const std::vector<UnicodeString>& row : table.Rows) {
        text += u"  <TR>\r\n"_s;
        for (std::size_t i = 0; i < row.size(); ++i)
            text += HtmlCellText(i < table.Cells.size() ? table.Cells[i] : HtmlCell::Plain, row[i]) + kCrLf;
        text += u"  </TR>\r\n"_s;
    }
    text += u"</TABLE>\r\n</BODY></HTML>\r\n"_s;
    return text;
}

ExportCsvFile::ExportCsvFile(const UnicodeString& path) : file_(std::make_unique<QSaveFile>(path)) {}

ExportCsvFile::~ExportCsvFile() = default;

bool ExportCsvFile::Open()
{
    // Unbuffered: a write cut short (a full device) is seen in write()'s count, where a
    // buffered flush would pass it over.
    if (file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    reason_ = file_->errorString();
    return false;
}

bool ExportCsvFile::Write(const UnicodeString& text)
{
    AnsiString bytes = ToNarrowString(text);
    bytes.push_back('\0');
    const auto size = static_cast<qint64>(bytes.size());
    if (file_->write(bytes.data(), size) != size || !file_->commit()) {
        reason_ = file_->errorString();
        file_->cancelWriting();
        return false;
    }
    return true;
}

UnicodeString ExportCsvFile::Folder() const { return QFileInfo(file_->fileName()).absolutePath(); }

void PutExportOnClipboard(const UnicodeString& text, bool html)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    if (html)
        data->setHtml(text);
    QGuiApplication::clipboard()->setMimeData(data.release());
}

bool CopyExportPhoto(const UnicodeString& ref, const UnicodeString& csvFolder, bool keepFolder)
{
    const UnicodeString source = GetImageFullPath(ref);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return false;
    const UnicodeString target =
        csvFolder + u'/' + (keepFolder ? UnicodeString(ref).replace(u'\\', u'/') : PhotoFileName(ref));
    const QString folder = QFileInfo(target).absolutePath();
    // One level: the reference's own folder beside the CSV.
    if (!QFileInfo::exists(folder) && !QDir().mkdir(folder))
        return false;
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    return QFile::copy(source, target);
}

UnicodeString ExportDoneText(const UnicodeString& message, const std::vector<UnicodeString>& notCopied)
{
    if (notCopied.empty())
        return message;
    return message + u"\n\nコピーできなかった写真があります。\n"_s +
           QStringList(notCopied.begin(), notCopied.end()).join(u'\n');
}

bool SaveExcelOutitems(std::vector<DFldStru>& items) { return SaveSection(u"SOUTITEMS"_s, items); }
bool LoadExcelOutitems(TStringList* names) { return LoadSection(u"SOUTITEMS"_s, names); }
bool SaveDelivExcelOutitems(std::vector<DFldStru>& items) { return SaveSection(u"DELIVOUT_ITEMS"_s, items); }
bool LoadDelivExcelOutitems(TStringList* names) { return LoadSection(u"DELIVOUT_ITEMS"_s, names); }

} // namespace Tavrel
