#pragma once
// Texts about the system and the program for the about box and the support mail, the
// list of running processes, and the on-screen keyboard.
#include "platform/vcl/UnicodeString.h"

#include <QString>
#include <QStringView>

#include <optional>

#include <vector>

class QWidget;

struct typProcess {
    UnicodeString ProcName; // the process's command name
    UnicodeString ProcPath; // its program file; empty when it cannot be read
};

namespace Tavrel {

// The system's product name and, in place of a build number, its kernel version.
UnicodeString GetOSInfString();

// "Version a.b.c Build(d)" from the program's four-part version.
UnicodeString GetFileVer();
// The same from a given version: split at its last full stop; "Version 1.0" unless both
// parts are there.
UnicodeString FileVersionText(QStringView fileVersion);

// The share of the memory in use, in whole percent: 1 - MemAvailable / MemTotal of the
// kernel's memory counters. No value when they cannot be read.
std::optional<int> GetMemoryLoad(const QString& meminfoFile = QStringLiteral("/proc/meminfo"));

// Replaces the list's content by the running processes.
void GetProcess(std::vector<typProcess>& list);

// Starts the on-screen keyboard "onboard" unless it runs already; when it is not
// installed or does not start, an information box says so. Always true.
[[nodiscard]] bool dispScreenKeyboard(QWidget* owner);

} // namespace Tavrel
