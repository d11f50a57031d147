/*
 * Builds a small form of fixed client size whose one button ends a modal run with mrCancel.
 */
#include "foundation/PendingForm.h"

#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"

using namespace Qt::StringLiterals;

TPendingForm::TPendingForm(const UnicodeString& objectName, const UnicodeString& caption, QWidget* parent)
    : TForm(parent)
{
    setObjectName(objectName);
    SetCaption(caption);
    SetClientSize(320, 120);
    auto* close = vcl::Place<TButton>(this, {110, 70, 100, 30}, u"閉じる"_s);
    close->setObjectName(u"CloseBtn"_s);
    // Escape presses this button as well, so both ways out give the same result.
    close->SetCancel(true);
    close->ModalResult = mrCancel;
}
