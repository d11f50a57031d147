#pragma once
// The window shown while the free edition's data is taken over: how far the rows are, and
// the button that stops the take-over (nothing of it is kept then).
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TTakeOverProgressForm : public TForm {
    Q_OBJECT
public:
    explicit TTakeOverProgressForm(QWidget* parent = nullptr);

    TLabel* MessageLabel = nullptr;
    TProgressBar* ProgressBar = nullptr;
    TButton* CancelBtn = nullptr;
};
