#pragma once
// The restore dialog's place in the program: the project window opens it at start after an
// abnormal end and from its menu. It restores nothing yet; its own step fills it.
#include "platform/vcl/Forms.h"

class TRestoreForm : public TForm {
    Q_OBJECT
public:
    explicit TRestoreForm(QWidget* parent = nullptr);
};

extern TRestoreForm* RestoreForm;
