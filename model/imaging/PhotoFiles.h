#pragma once
// Removing the stored files of photo slots once the rows naming them are gone for good.
#include "platform/vcl/UnicodeString.h"

#include <vector>

namespace Tavrel {

// Removes each referenced file with its thumbnail; a file already gone, or a reference
// that leads out of the IMAGE folder, is passed over.
void RemovePhotoFiles(const std::vector<UnicodeString>& refs);

} // namespace Tavrel
