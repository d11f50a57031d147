#include "foundation/UnstorableTextBox.h"

#include "foundation/UnstorableText.h"
#include "foundation/nsLib.h"

#include <QWidget>

namespace Tavrel {

bool RefuseUnstorableText(QWidget* owner, const std::vector<StoredTextField>& fields)
{
    for (const StoredTextField& field : fields) {
        const UnicodeString reason = UnstorableTextReason(field.Name, field.Text);
        if (reason.isEmpty())
            continue;
        nsLib::ErrMsgBox(owner, u"%s\n別の文字に置き換えてください。", reason);
        if (field.Control)
            field.Control->setFocus();
        return true;
    }
    return false;
}

} // namespace Tavrel
