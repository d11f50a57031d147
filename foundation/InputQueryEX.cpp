#include "foundation/InputQueryEX.h"

#include "foundation/setFolderNameFrm.h"

namespace Tavrel {

int InputQueryEX(UnicodeString& text, const UnicodeString& message, const UnicodeString& itemLabel,
                 const UnicodeString& caption, TInputType type, int maxLength, bool allowEmpty)
{
    // A fresh dialog for each question: nothing of one question reaches the next.
    TsetFolderNameForm form;
    form.AnswerText = text;
    form.MessageLabel->SetCaption(message);
    form.InputItemLabel->SetCaption(itemLabel);
    form.SetCaption(caption);
    form.SetInputType(type);
    form.FolderNameEdit->SetMaxLength(maxLength);
    form.AllowEmpty = allowEmpty;

    const int result = form.ShowModal();
    if (result == mrOk)
        text = form.AnswerText;
    return result;
}

} // namespace Tavrel
