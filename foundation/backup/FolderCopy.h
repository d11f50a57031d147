#pragma once
// Copying a folder tree file by file, leaving out the files another step copies its own way.
#include "platform/vcl/UnicodeString.h"

#include <QFileInfo>

#include <functional>

namespace backup {

// Whether an entry directly in the source folder is left out.
using SkippedEntry = std::function<bool(const QFileInfo& entry)>;

// Copies every file and sub-folder of `source` into `target` (created when missing), except
// the entries directly in `source` that `skipped` names. A `target` inside `source` is left out
// of the copy wherever it lies.
// Throws Exception naming the first file or folder that could not be copied.
void CopyFolderTree(const UnicodeString& source, const UnicodeString& target, const SkippedEntry& skipped);

} // namespace backup
