#pragma once
// Folders the program finds by their role rather than by a fixed path.
#include <QString>

namespace shell {

// The person's documents folder (XDG documents folder, else the home folder).
QString DocumentsFolder();

// The folder of the running program's executable.
QString ProgramFolder();

} // namespace shell
