/*
 * Shows the text under the common title, the list handed over separately, and returns the box's
 * result.
 */
#include "foundation/ListMsgBox.h"

#include "foundation/nsLib.h"

namespace nsLib {

int InfListMsgBox(QWidget* owner, QStringView text, const UnicodeString& list)
{
    return vcl::ShowMessageBox({owner, text.toString(), QString::fromUtf16(wMsgTitle), kInf, {}, list}).result;
}

} // namespace nsLib
