/*
 * Decides what a text names (a program, a document or an address) and starts or opens it
 * accordingly. Both entry points go through Resolve, which only classifies and starts nothing.
 * Shell returns at once and records its outcome in LastErr, while ShellAndWait asks for a waiting
 * start and leaves LastErr as it was.
 */
#include "foundation/nsShellApi.h"

#include "platform/shell/OpenUrl.h"
#include "platform/shell/ProgramStart.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace nsShellApi {

int LastErr = 0;

namespace {

struct Target {
    enum Kind { None, Program, Document, Address } kind = None;
    QString program; // a program's full path
    QUrl url;        // what the desktop opens
};

// A file the system can run: executable, and a program or a script. On FAT and NTFS
// mounts every file looks executable; a document there is opened, not run.
bool IsRunnable(const QFileInfo& info)
{
    // A folder usually has its execute bit set too, so isFile has to be asked as well.
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Four bytes are enough for both marks; a shorter file simply fails the comparison with the
    // ELF one.
    const QByteArray head = file.read(4);
    return head.startsWith("#!") || head == QByteArrayLiteral("\x7f" "ELF");
}

Target Resolve(const UnicodeString& file)
{
    Target target;
    const QUrl url(file, QUrl::TolerantMode);
    // A one-letter scheme is taken for a drive letter, so "C:\a.txt" is no address. An existing
    // file whose name merely looks like an address is treated as a file.
    if (url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(file)) {
        target.kind = Target::Address;
        target.url = url;
        return target;
    }
    const QFileInfo info(file);
    if (info.exists()) {
        // A file that exists but cannot be run is still a usable target, as is a folder: both go
        // to the desktop.
        if (IsRunnable(info)) {
            target.kind = Target::Program;
            target.program = info.absoluteFilePath();
        } else {
            target.kind = Target::Document;
            target.url = QUrl::fromLocalFile(info.absoluteFilePath());
        }
        return target;
    }
    // The PATH is searched last and for bare names only, so a file of that name in the current
    // folder wins over an installed program.
    if (!file.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(file);
        if (!found.isEmpty()) {
            target.kind = Target::Program;
            target.program = found;
        }
    }
    return target;
}

} // namespace

bool Shell(const UnicodeString& file, const QStringList& parameters)
{
    if (file.isEmpty()) {
        LastErr = -1;
        return false;
    }
    const Target target = Resolve(file);
    bool started = false;
    switch (target.kind) {
    case Target::None:
        LastErr = kErrFileNotFound;
        return false;
    case Target::Program:
        started = shell::StartProgram({target.program, parameters, false});
        break;
    case Target::Document:
    case Target::Address:
        started = shell::OpenUrl(target.url);
        break;
    }
    // The two kinds of start share one error code; a target that was not found has already
    // returned with its own.
    LastErr = started ? 0 : kErrNoAssociation;
    return started;
}

bool ShellAndWait(const UnicodeString& file, const QStringList& parameters, int /*showCommand*/)
{
    const Target target = Resolve(file);
    switch (target.kind) {
    case Target::None:
        return false;
    case Target::Program:
        return shell::StartProgram({target.program, parameters, true});
    case Target::Document:
    case Target::Address:
        break;
    }
    // A document has no program of its own to wait for, so the wait is for the xdg-open process.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // A local file is passed as a plain path, an address as its full text.
    const QString what = target.url.isLocalFile() ? target.url.toLocalFile() : target.url.toString();
    return shell::StartProgram({opener, {what}, true});
}

bool IsProgramFile(const UnicodeString& path)
{
    return !path.isEmpty() && IsRunnable(QFileInfo(path));
}

int GetLastErr()
{
    return LastErr;
}

} // namespace nsShellApi
