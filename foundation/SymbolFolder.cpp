/*
 * Compares the text after the last slash with the previous symbol to choose between replacing and
 * appending.
 */
#include "foundation/SymbolFolder.h"

namespace Tavrel {

UnicodeString FolderFollowingSymbol(const UnicodeString& folder, const UnicodeString& lastSymbol,
                                    const UnicodeString& symbol)
{
    const qsizetype slash = folder.lastIndexOf(u'/');
    const UnicodeString last = slash < 0 ? folder : folder.mid(slash + 1);
    // Without a slash, left(0) is empty and the symbol alone becomes the folder.
    if (last == lastSymbol)
        return folder.left(slash + 1) + symbol;
    return folder + u'/' + symbol;
}

} // namespace Tavrel
