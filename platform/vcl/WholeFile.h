#pragma once
// Every file the program writes for the user is written whole or not at all: into a temporary
// file in the target's folder, flushed to the disk, then renamed over the target (QSaveFile).
// A failure at any point leaves the earlier file as it was, and its reason names the system's
// cause ("No space left on device", "Permission denied", ...).
#include <QString>

#include <functional>

class QByteArray;
class QIODevice;

namespace vcl {

// Writes `bytes` as the file at `path`. False, with the reason in `reason` (when given) and
// reported through ReportFailure, when any step failed.
[[nodiscard]] bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// The same for a writer that writes into a device (a text stream, QImage::save, an SVG
// generator): `write` answers false when it failed, and may set its own reason in `why`.
using DeviceWriter = std::function<bool(QIODevice& device, QString& why)>;
[[nodiscard]] bool WriteFileWhole(const QString& path, const DeviceWriter& write, QString* reason = nullptr);

// Copies the file at `source` as the file at `target`, written whole the same way. False,
// with the reason, when the source cannot be read or the target written.
[[nodiscard]] bool CopyFileWhole(const QString& source, const QString& target, QString* reason = nullptr);

// Claims the name `path` for a file to be written whole later: creates it, empty, only when
// no entry has the name, and writes nothing into it (the later whole write replaces it). Two
// programs claiming one name at once: one gets it, the other is told it is taken.
enum class NameClaim { Claimed, Taken, Failed };
[[nodiscard]] NameClaim ClaimNewFile(const QString& path, QString* reason = nullptr);

// The system's text for an errno value as a file's errorString() gives it (in the user's
// language where Qt has the words).
QString SystemErrorText(int error);

} // namespace vcl
