#pragma once
// The program's exception box: what every handler's exception ends in once it reaches the
// event boundary or the event loop, as the run-time library shows it.
#include <exception>

namespace vcl {

// Shows the exception box for the exception (its message, or an empty one).
void ShowExceptionBox(std::exception_ptr error);

} // namespace vcl
