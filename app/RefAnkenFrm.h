#pragma once
// The register dialog: makes an existing project folder known to this copy of the program.
#include "app/AnkenEditFrm.h"

class TRefAnkenForm : public TAnkenEditForm {
    Q_OBJECT
public:
    explicit TRefAnkenForm(QWidget* parent = nullptr);

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;

    void FormShow(QObject* Sender);
    void FLB_01Click(QObject* Sender);
    void OkBtnClick(QObject* Sender);
};

extern TRefAnkenForm* RefAnkenForm;
