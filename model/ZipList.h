#pragma once
// The national zip-code table "zip.csv" beside the program, held in memory for the address
// fields of the company and shipment windows.
#include "platform/vcl/UnicodeString.h"

#include <QString>

namespace Tavrel {

// Loads zip.csv beside the program into ZipList; false (the table kept) when it cannot be opened.
bool ReadZipList();
// The same from a given file.
bool ReadZipListFrom(const QString& path);

// Looks a code up exactly as written in the file (no normalisation); the outputs stay as
// they were when the code is unknown. A town that only says "以下に掲載がない場合" is empty.
bool GetAdressFromZipCode(const UnicodeString& zipCode, UnicodeString& prefecture, UnicodeString& city,
                          UnicodeString& town);

} // namespace Tavrel
