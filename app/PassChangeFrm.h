#pragma once
// Changing or removing the open project's user password. The old password is checked
// against the stored hash; the new one is stored hashed.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TPassChangeForm : public TForm {
    Q_OBJECT
public:
    explicit TPassChangeForm(QWidget* parent = nullptr);

    TLabel* HeadLabel = nullptr;
    TEdit* PasswordEdit = nullptr;
    TEdit* NewPasswordEdit = nullptr;
    TEdit* ReinputPassword = nullptr;
    TButton* UserResistBtn = nullptr;
    TButton* CloseBtn = nullptr;

    void FormShow(QObject* Sender);
    void UserResistBtnClick(QObject* Sender);
    void CloseBtnClick(QObject* Sender);
};

// Created once by the program; null until then.
extern TPassChangeForm* PassChangeForm;
