#pragma once
// Copying a folder tree file by file, leaving out the files another step copies its own way.
#include "platform/vcl/UnicodeString.h"

#include <QFileInfo>

#include <functional>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace backup {

// A file or folder as the file system knows it, whatever path leads to it: a second spelling,
// a link followed or a bind mount of a folder all lead to the same device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the entry at `path` itself (a link is not followed); none when it is missing.
std::optional<FileIdentity> IdentityOf(const QString& path);

// Whether an entry directly in the source folder is left out.
using SkippedEntry = std::function<bool(const QFileInfo& entry)>;

// Copies every file and sub-folder of `source` into `target` (created when missing), except
// the entries directly in `source` that `skipped` names, and wherever it lies any entry that
// is `target` itself or one of `leftOut` by the file system's identity: a copy never enters its
// own target, however the path inside the source reaches it. A symbolic link is copied as a
// link, pointing where it points, whether or not that exists.
// An entry gone between the listing of its folder and its copy (removed or renamed by the
// program at work) is passed over. Throws Exception naming the first file or folder that
// exists and could not be copied.
void CopyFolderTree(const UnicodeString& source, const UnicodeString& target, const SkippedEntry& skipped,
                    const std::vector<FileIdentity>& leftOut = {});

} // namespace backup
