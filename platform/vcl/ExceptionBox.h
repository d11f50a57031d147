#pragma once
// The program's exception box: what every handler's exception ends in once it reaches the
// event boundary or the event loop, as the run-time library shows it.
#include <QString>

#include <exception>

namespace vcl {

// The application's title, as VCL's Application->Title: the exception box's caption. Not
// Qt's display name, which the desktop appends to the title of every window and so cuts a
// dialog's own words out of its narrow title bar. Empty until set: the program's name.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Shows the exception box for the exception (its message, or an empty one).
void ShowExceptionBox(std::exception_ptr error);

} // namespace vcl
