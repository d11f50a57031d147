#pragma once
// What the database of a project folder being made held when the make left it, written beside
// the make's note so that the next start can tell a database that only the make wrote from one
// that holds what a restore or a take-over brought.
#include "platform/vcl/UnicodeString.h"

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace Tavrel {

// The fingerprint of the database at `path`, opened with `key`: one line each for the file's
// bytes, its size and what it holds (dao::ContentFingerprint). Throws Exception.
QByteArray MadeFingerprint(const QString& path, const AnsiString& key);

// Whether the database at `path`, open as `db` with every journal played back, holds other
// than the `made` fingerprint says; false when `made` is empty. Its bytes alike, it holds the
// same; else its size and what it holds are compared, since a played-back journal restores what
// was held in other bytes. A fingerprint of the file's bytes alone (an earlier version's) is
// compared with the bytes only. A database whose content cannot be read counts as holding more.
bool DiffersFromMade(const QString& path, sqlite3* db, const QByteArray& made);

} // namespace Tavrel
