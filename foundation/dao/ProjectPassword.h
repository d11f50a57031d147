#pragma once
// The password that protects every project database. It is built into the program and
// the same for every project; it is read only through GetProjectDBPassword so that it
// can become a setting with this value as its default.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

UnicodeString GetProjectDBPassword();

} // namespace Tavrel
