#pragma once
// The password that protects every project database: the same for every project, kept
// as the setting SYSTEM_SETTING\PROJECTDB_PASSWORD of the program's main key, whose
// default is the password the program has always used (so existing projects open).
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

UnicodeString GetProjectDBPassword();

// The password the program has always used: the setting's default, and the key of the
// template project made at build time (which must not read the builder's own settings).
UnicodeString DefaultProjectDBPassword();

} // namespace Tavrel
