#pragma once
// Copying a folder tree file by file, leaving out the files another step copies its own way.
#include "platform/vcl/UnicodeString.h"

#include <QStringList>

namespace backup {

// Copies every file and sub-folder of `source` into `target` (created when missing), except
// the files directly in `source` whose names are in `skipped` (compared without case).
// Throws Exception naming the first file or folder that could not be copied.
void CopyFolderTree(const UnicodeString& source, const UnicodeString& target, const QStringList& skipped);

} // namespace backup
