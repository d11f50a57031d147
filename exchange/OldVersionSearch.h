#pragma once
// Where the free edition was installed. Its installer left an uninstall entry in the
// registry; here that registry is the Wine prefix's, kept as text in its files system.reg
// (the machine's keys) and user.reg (the user's). When no entry names the free edition, the
// fixed installation folders are looked for on the drives of the prefix.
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

// The direct subkeys of the uninstall key that one registry file in Wine's text form holds
// (section names relative to its root, backslashes doubled, strings escaped as Wine writes
// them), each with its string value "UninstallString"; both views of the key, the 64-bit
// one and the 32-bit one under "Wow6432Node", in file order.
std::vector<UninstallEntry> UninstallEntriesFromWineRegistry(const QString& text);
// The uninstall entries of the prefix's machine keys (system.reg) and then its user's keys
// (user.reg); a file that is missing or unreadable adds none. A name met again adds nothing.
std::vector<UninstallEntry> ReadWineUninstallEntries(const UnicodeString& prefix);

// The Wine prefix: WINEPREFIX, else "~/.wine".
UnicodeString WinePrefix();
// A Windows path ("C:\x\y") as the path of the prefix's drive link ("<prefix>/dosdevices/c:/x/y");
// empty for a path without a drive letter.
UnicodeString PathInWinePrefix(const UnicodeString& prefix, const UnicodeString& windowsPath);
// The first of the four fixed installation folders present under the prefix's drives
// "c:" and "d:"; empty when none is.
UnicodeString FindFixedOldFolder(const UnicodeString& prefix);

} // namespace Tavrel
