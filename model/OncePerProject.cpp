/*
 * Runs a piece of work for the open project unless its stored flag is on, and turns exceptions
 * into a run log entry.
 */
#include "model/OncePerProject.h"

#include "model/Globals.h"
#include "model/TVRegIni.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"

using namespace Qt::StringLiterals;

namespace Tavrel {

bool OncePerProject(const char16_t* flag, bool (*work)(), const UnicodeString& what)
{
    if (SelectAnken == nullptr)
        return false;
    const UnicodeString section = SelectAnken->symbol;
    try {
        if (TVRegItems().ReadBool(section, flag, false))
            return true;
        if (!work())
            return false;
        // When this store fails the work is already done and runs again at the next opening, so it
        // must bear repeating.
        TVRegItems().WriteBool(section, flag, true);
        return true;
    } catch (const Exception& e) {
        vcl::ReportFailure(what + u" were not fixed: "_s + e.Message);
        return false;
    }
}

} // namespace Tavrel
