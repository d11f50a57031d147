#pragma once
// Asks how a set goods is warehoused: by collecting existing stock of its components, or as
// it stands.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TSetMethodForm : public TForm {
    Q_OBJECT
public:
    explicit TSetMethodForm(QWidget* parent = nullptr);

    // True after 既存の在庫を集めて構成, false after そのまま入庫.
    bool CollectMode = false;

    TLabel* MethodLabel = nullptr;
    TButton* CollectBtn = nullptr;
    TButton* AsItIsBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void CollectBtnClick(QObject* Sender);
    void AsItIsBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
};

extern TSetMethodForm* SetMethodForm;
