#pragma once
// A window whose own work is still to come: it shows its caption and a "閉じる" button,
// so that a command opening it runs its whole road and comes back cancelled.
#include "platform/vcl/Forms.h"

class TPendingForm : public TForm {
    Q_OBJECT
public:
    TPendingForm(const UnicodeString& objectName, const UnicodeString& caption, QWidget* parent = nullptr);
};
