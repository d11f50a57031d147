#include "model/ErrorEnd.h"

#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"

namespace Tavrel {

bool LoadErrorEnd()
{
    const TVRegIni ini;
    return ini.ReadInteger(INI_DEF_STANDARD, INI_ERROR_END, 0) != 0;
}

void SaveErrorEnd(bool errorEnd)
{
    TVRegIni ini;
    ini.WriteInteger(INI_DEF_STANDARD, INI_ERROR_END, errorEnd ? 1 : 0);
}

} // namespace Tavrel
