/*
 * Gathers the details of one file or folder as CP932 texts that are looked up by column header.
 * The constructor prepares the header names, loadFolerAtter fills the values under them, and
 * getValueOfAttrName reads them back. Each load replaces the values of the one before.
 */
#include "foundation/nsFolerAtter.h"

#include "foundation/NarrowPath.h"
#include "platform/shell/OnlineStorage.h"
#include "platform/vcl/NarrowText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// The columns in their order, with the file manager's Japanese headers.
constexpr std::array<const char16_t*, 5> kColumns{u"名前", u"更新日時", u"種類", u"サイズ", u"属性"};

QString AttributeLetters(const QFileInfo& info)
{
    // Letters are added in a fixed order, so a read-only hidden folder gives "RHD".
    QString letters;
    if (!info.isWritable())
        letters += u'R';
    if (info.isHidden())
        letters += u'H';
    letters += info.isDir() ? u'D' : u'A';
    if (info.isDir() && shell::IsOnlineStorageFolder(info.absoluteFilePath()))
        letters += u'P';
    return letters;
}

QString SizeText(const QFileInfo& info)
{
    if (info.isDir())
        return {};
    // Rounds up to whole kilobytes: 1 byte gives 1 KB, 1025 bytes give 2 KB, and an empty file
    // gives 0 KB.
    return QString::number((info.size() + 1023) / 1024) + QStringLiteral(" KB");
}

} // namespace

nsFolerAtter::nsFolerAtter(bool /*initialiseComponents*/)
{
    for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) {
        const AnsiString name = ToNarrowString(QString::fromUtf16(kColumns[static_cast<size_t>(i)]));
        columnIndex_[name] = i;
        columnName_[i] = name;
    }
}

bool nsFolerAtter::loadFolerAtter(const char* path)
{
    // Cleared before any check, so a failed load leaves no values of an earlier path behind.
    values_.clear();
    if (path == nullptr)
        return false;
    const QString full = ToWideString(path);
    // Without a "/" lastIndexOf gives -1, so the whole path is taken as the item.
    const QString item = full.mid(full.lastIndexOf(u'/') + 1);
    if (item.isEmpty())
        return false;
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(nsPath::FromNarrow(path).native())));
    if (!info.exists())
        return false;

    // The order must match kColumns, since each text is stored under the header with the same
    // index.
    const std::array<QString, 5> texts{
        info.fileName(),
        info.lastModified().toString(QStringLiteral("yyyy/MM/dd hh:mm")),
        info.isDir() ? QStringLiteral("ファイル フォルダー") : QStringLiteral("ファイル"),
        SizeText(info),
        AttributeLetters(info),
    };
    for (size_t i = 0; i < texts.size(); ++i)
        values_[columnName_[static_cast<int>(i)]] = ToNarrowString(texts[i]);
    return true;
}

AnsiString nsFolerAtter::getValueOfAttrName(const char* name) const
{
    if (name == nullptr)
        return {};
    // Keys are CP932 bytes, so the name must be CP932 as well to match.
    const auto found = values_.find(name);
    return found == values_.end() ? AnsiString() : found->second;
}
