#pragma once
// The change dialog: only a project's name can be changed.
#include "app/AnkenEditFrm.h"

class TChangeAnkenForm : public TAnkenEditForm {
    Q_OBJECT
public:
    explicit TChangeAnkenForm(QWidget* parent = nullptr);

    void FormShow(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
};

extern TChangeAnkenForm* ChangeAnkenForm;
