#include "platform/vcl/FontSetUp.h"

#include <fontconfig/fontconfig.h>

namespace vcl {

// Nothing of Qt is touched here: the thread may still run when the application is made.
// A set-up that fails is fontconfig's to report again to its next caller.
FontSetUpAhead::FontSetUpAhead() : thread_([] { static_cast<void>(FcInit()); }) {}

void FontSetUpAhead::Wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace vcl
