#pragma once
// Removing the stored files of photo slots once no row names them any more.
#include "platform/vcl/UnicodeString.h"

#include <vector>

namespace Tavrel {

// The query that counts the rows of the goods master and of the stock naming a photo
// reference; `ref` stands for the reference in it (a bound mark or a quoted text). The goods
// master and other stock rows share one file by its reference, not by a copy.
UnicodeString PhotoNamesQuery(const UnicodeString& ref);

// Removes each referenced file with its thumbnail once no row of the open project names it:
// a file already gone, a reference that leads out of the IMAGE folder, or a file whose rows
// cannot be read, is passed over. While another copy has the project open, the references are
// noted instead, for the next start where no copy holds the project (ClearPendingPhotos).
void RemovePhotoFiles(const std::vector<UnicodeString>& refs);

} // namespace Tavrel
