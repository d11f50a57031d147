#pragma once
// The project folder that follows its symbol while the symbol is typed.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// The folder's last component becomes the new symbol when it is the symbol typed before;
// a folder that does not end with that symbol gets the new symbol as a new last component.
UnicodeString FolderFollowingSymbol(const UnicodeString& folder, const UnicodeString& lastSymbol,
                                    const UnicodeString& symbol);

} // namespace Tavrel
