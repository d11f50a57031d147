/*
 * Takes a snapshot of the folder entries that match a wildcard pattern and serves them by index.
 * MakeDirList splits the pattern into folder and name, lets QDir match and sort, then packs each
 * hit into a fixed-size ffblk in entries_. GetDirList hands out pointers into that vector, so they
 * hold only until the next MakeDirList on the same object.
 */
#include "foundation/nsSearchDir.h"

#include "foundation/NarrowPath.h"
#include "platform/vcl/NarrowText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

// Splits at the last separator; the system's "\" is taken as well as "/".
void SplitPattern(const QString& pattern, QString& folder, QString& name)
{
    const qsizetype slash = std::max(pattern.lastIndexOf(u'/'), pattern.lastIndexOf(u'\\'));
    folder = slash < 0 ? QStringLiteral(".") : pattern.left(slash);
    if (slash == 0)
        folder = QStringLiteral("/");
    name = pattern.mid(slash + 1);
}

} // namespace

int nsSearchDir::MakeDirList(const UnicodeString& pattern)
{
    return MakeDirList(ToNarrowString(pattern).c_str());
}

int nsSearchDir::MakeDirList(const char* pattern)
{
    entries_.clear();
    if (pattern == nullptr || *pattern == '\0')
        return -1;
    QString folder;
    QString name;
    SplitPattern(ToWideString(pattern), folder, name);
    if (name.isEmpty())
        return -1;
    // Qt would ask for a real dot in the name and so miss names such as "README".
    if (name == u"*.*")
        name = QStringLiteral("*");

    QDir dir(folder);
    dir.setNameFilters({name});
    // Without QDir::System: FIFOs, sockets, devices and dangling links are system files.
    dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : dir.entryInfoList()) {
        const bool isFolder = info.isDir();
        // QDir::Hidden is in the filter for the sake of hidden folders, so hidden files are
        // dropped here.
        if (!isFolder && info.isHidden())
            continue;
        ffblk entry;
        entry.ff_attrib = isFolder ? FA_DIREC : FA_ARCH;
        entry.ff_fsize = isFolder ? 0 : static_cast<uint32_t>(info.size());
        std::error_code error;
        const auto written = std::filesystem::last_write_time(QFile::encodeName(info.filePath()).toStdString(), error);
        // An entry whose time cannot be read stays in the list with date and time 0.
        if (!error) {
            const nsPath::DosTime stamp = nsPath::ToDosTime(written);
            entry.ff_ftime = stamp.time;
            entry.ff_fdate = stamp.date;
        }
        const AnsiString narrowName = ToNarrowString(info.fileName());
        // At most 255 bytes are copied; the zero-filled array supplies the terminator.
        std::memcpy(entry.ff_name, narrowName.data(), std::min(narrowName.size(), sizeof(entry.ff_name) - 1));
        entries_.push_back(entry);
    }
    return entries_.empty() ? -1 : 0;
}

int nsSearchDir::GetCount() const
{
    return static_cast<int>(entries_.size());
}

const ffblk* nsSearchDir::GetDirList(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &entries_[static_cast<size_t>(index)];
}
