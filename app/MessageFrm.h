#pragma once
// The wait panel: shown over the program during a long operation, hidden afterwards.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

class TMessageForm : public TForm {
    Q_OBJECT
public:
    explicit TMessageForm(QWidget* parent = nullptr);

    TPanel* Panel1 = nullptr;
};

extern TMessageForm* MessageForm;
