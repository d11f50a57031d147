#pragma once
// Opening one SQLCipher connection the way every database of the program is opened.
#include "platform/vcl/UnicodeString.h"

#include <memory>
#include <optional>

class QTemporaryFile;
struct sqlite3;

namespace dao {

struct ConnectionCloser {
    void operator()(sqlite3* db) const;
};
using ConnectionPtr = std::unique_ptr<sqlite3, ConnectionCloser>;

// How long a connection waits for another copy's lock before it gives up.
inline constexpr int kDefaultBusyTimeoutMs = 5000;

// Most pages a connection keeps decrypted (KiB). A list read in the order of an index looks up
// its rows all over the table; with the engine's default 2 MB each look-up read and decrypted
// a page again. This holds the whole of a large project's table, and is taken only as used.
inline constexpr int kPageCacheKiB = 64 * 1024;

// Opens an existing file with the key (none: a plain file), reads it once so that a wrong
// key or a file that is no database shows now, and sets the rollback journal, the busy
// timeout, the page cache and the Access text rules. Throws Exception.
ConnectionPtr OpenConnection(const UnicodeString& path, bool readOnly, const std::optional<AnsiString>& password);

// Writes the whole database of `db` into a new file encrypted with `password` (empty: plain).
// Throws Exception.
void ExportTo(sqlite3* db, const UnicodeString& targetPath, const AnsiString& password);

// A database file is never rewritten in place: its new content goes into a new empty file
// beside it (same file system), which then takes its place by rename. The new file is
// removed with its owner unless the rename happened. The new file takes the permissions
// (and, where we may, the group) of the file it replaces, or of `modeFrom` when given.
// Both throw Exception.
// Its name is the file's, this mark and six letters or digits, so that one a killed program
// left can be told from a file of the user's (CutOffWork.h).
inline constexpr char16_t kNewFileMark[] = u".tavrel-new-";
std::unique_ptr<QTemporaryFile> NewFileBeside(const UnicodeString& path);
void ReplaceByRename(QTemporaryFile& newFile, const UnicodeString& path, const UnicodeString& modeFrom = {});

} // namespace dao
