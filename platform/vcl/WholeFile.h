#pragma once
// Every file the program writes for the user is written whole or not at all: into a temporary
// file in the target's folder, flushed to the disk, then renamed over the target.
// A failure at any point leaves the earlier file as it was, and its reason names the system's
// cause ("No space left on device", "Permission denied", ...).
// A write cut off (the program killed, the machine off) leaves its temporary file, named so
// that it is told from every file of the user's; the next start removes those no running
// program holds (RemoveCutOffTemporaries).
#include <QString>
#include <QStringList>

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

// The mark in the name of a whole write's temporary file: the target's name, this mark and
// six letters or digits ("list.csv.tavrel-part-Ab12Cd"). Its writer holds it locked from its
// creation until it has taken the target's name or is gone.
inline constexpr char16_t kWholeWriteMark[] = u".tavrel-part-";

// Whether `name` is the name of a whole write's temporary file.
bool IsWholeWriteTemporary(QStringView name);

// Removes the temporary files that cut-off whole writes left in `folder` and, when `below`,
// in every folder under it (links to folders are not followed). One that a running program
// is writing (it holds it locked) stays, and so does one where the system takes no lock. The
// paths removed; a file that cannot be removed is reported (ReportFailure) and left.
QStringList RemoveCutOffTemporaries(const QString& folder, bool below);

// The system's text for an errno value as a file's errorString() gives it (in the user's
// language where Qt has the words).
QString SystemErrorText(int error);

} // namespace vcl
