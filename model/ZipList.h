#pragma once
// The national zip-code table "zip.csv" beside the program, held in memory for the address
// fields of the company and shipment windows. Reading it takes half a second, so it is read
// at the first look-up of a run, not with every project.
#include "platform/vcl/UnicodeString.h"

#include <QString>

#include <functional>

namespace Tavrel {

// Loads zip.csv beside the program into ZipList; false (the table kept) when it cannot be opened.
[[nodiscard]] bool ReadZipList();
// The same from a given file.
[[nodiscard]] bool ReadZipListFrom(const QString& path);

// Looks a code up exactly as written in the file (no normalisation); the outputs stay as
// they were when the code is unknown. A town that only says "以下に掲載がない場合" is empty.
// The first look-up of a run reads the table unless a read came before it.
[[nodiscard]] bool GetAdressFromZipCode(const UnicodeString& zipCode, UnicodeString& prefecture, UnicodeString& city,
                          UnicodeString& town);

// Where ReadZipList and the first look-up find the table (zip.csv beside the program unless
// set); setting it makes the next look-up read from it. Hands back the source in place before.
using ZipListSource = std::function<UnicodeString()>;
ZipListSource SetZipListSource(ZipListSource source);

} // namespace Tavrel
