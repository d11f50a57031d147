#pragma once
// The program's start: one copy per user, the database engine, the forms, the loop.
#include <QString>

#include <functional>

namespace Tavrel {

// The lock that lets one copy of the program run for the user, in the runtime folder.
QString SingleInstanceLockPath();

// Runs the program and returns 0 on every path. runLoop runs the event loop once the
// forms exist (the application's own loop when empty); tests give their own.
int ProgramEntry(const std::function<int()>& runLoop = {});

} // namespace Tavrel
