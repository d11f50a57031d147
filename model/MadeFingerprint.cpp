/*
 * Fingerprints a database file in three lines (hash of its bytes, size, content) and later tells
 * whether the database still matches. The checks run from the file's bytes to the content, which
 * is read only when the bytes differ and the sizes agree.
 */
#include "model/MadeFingerprint.h"

#include "platform/dao/Connection.h"
#include "platform/dao/ContentFingerprint.h"
#include "platform/vcl/Exception.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace Tavrel {

namespace {

// Empty when the file cannot be read.
QByteArray FileBytesFingerprint(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

} // namespace

QByteArray MadeFingerprint(const QString& path, const AnsiString& key)
{
    const dao::ConnectionPtr db = dao::OpenConnection(path, true, key);
    return FileBytesFingerprint(path) + '\n' + QByteArray::number(QFileInfo(path).size()) + '\n' +
           dao::ContentFingerprint(db.get()) + '\n';
}

bool DiffersFromMade(const QString& path, sqlite3* db, const QByteArray& made)
{
    const QList<QByteArray> lines = made.trimmed().split('\n');
    const QByteArray bytes = lines.front().trimmed();
    if (bytes.isEmpty())
        return false;
    if (FileBytesFingerprint(path) == bytes)
        return false;
    // The line count is tested first because lines[1] and lines[2] exist only in a full
    // fingerprint; with one line, differing bytes alone give true.
    if (lines.size() < 3 || QFileInfo(path).size() != lines[1].trimmed().toLongLong())
        return true;
    try {
        return dao::ContentFingerprint(db) != lines[2].trimmed();
    } catch (const Exception&) {
        return true;
    }
}

} // namespace Tavrel
