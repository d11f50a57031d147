#pragma once
// The user-password entry shown before a protected project loads. It checks the entry
// against the project's stored hash; it never keeps what was typed.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TResistForm : public TForm {
    Q_OBJECT
public:
    explicit TResistForm(QWidget* parent = nullptr);

    // Wrong entries after which the entry gives up as if closed.
    static constexpr int kMaxWrongEntries = 5;

    TLabel* HeadLabel = nullptr;
    TLabel* PasswordLabel = nullptr;
    TEdit* PasswordEdit = nullptr;
    TButton* UserResistBtn = nullptr;
    TButton* CloseBtn = nullptr;

    void FormShow(QObject* Sender);
    void UserResistBtnClick(QObject* Sender);
    void CloseBtnClick(QObject* Sender);

private:
    int wrongEntries_ = 0;
};

extern TResistForm* ResistForm;
