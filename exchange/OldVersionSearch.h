#pragma once
// Where the free edition was installed. On Windows its installer left an uninstall entry;
// here the entries are handed in as names and values (the machine has no such key), and
// the fixed installation folders are looked for on the drives of the Wine prefix.
#include "platform/vcl/UnicodeString.h"

#include <vector>

namespace Tavrel {

// One uninstall subkey: its name and its value "UninstallString" (empty when missing).
struct UninstallEntry {
    UnicodeString Name;
    UnicodeString UninstallString;
};

// The folder part of a Windows path, without the last separator ("C:\a\b.exe" gives "C:\a").
UnicodeString WindowsFileDir(const UnicodeString& path);

// The installation folder (a Windows path) the entries name: the last, by descending
// name, of those naming the free edition when it is an installer's entry ("_is"), else
// the command line of the entry "Tavrel". Empty when no entry names the free edition.
UnicodeString OldFolderFromUninstallEntries(const std::vector<UninstallEntry>& entries);

// The Wine prefix: WINEPREFIX, else "~/.wine".
UnicodeString WinePrefix();
// A Windows path ("C:\x\y") as the path of the prefix's drive link ("<prefix>/dosdevices/c:/x/y");
// empty for a path without a drive letter.
UnicodeString PathInWinePrefix(const UnicodeString& prefix, const UnicodeString& windowsPath);
// The first of the four fixed installation folders present under the prefix's drives
// "c:" and "d:"; empty when none is.
UnicodeString FindFixedOldFolder(const UnicodeString& prefix);

} // namespace Tavrel
