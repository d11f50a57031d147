/*
 * Ties each settings class to its own root key; the items store alone also refuses writes into
 * sections not yet made.
 */
#include "model/TVRegIni.h"

#include "model/RegistryKeys.h"

TVRegIni::TVRegIni() : TRegistryIniFile(INI_REG_ROOT) {}
TVRegIni::~TVRegIni() = default;

TVRegItems::TVRegItems() : TRegistryIniFile(INI_ITEMS_ROOT, SectionWrites::OnlyIntoExistingSections) {}
TVRegItems::~TVRegItems() = default;

TVHistRegIni::TVHistRegIni() : TRegistryIniFile(INI_REG_HIST_ROOT) {}
TVHistRegIni::~TVHistRegIni() = default;
