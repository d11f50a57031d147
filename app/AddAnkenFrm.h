#pragma once
// The create dialog: a new project's name, symbol and folder (also the restore's dialog
// for the project a backup becomes).
#include "app/AnkenEditFrm.h"

class TAddAnkenForm : public TAnkenEditForm {
    Q_OBJECT
public:
    explicit TAddAnkenForm(QWidget* parent = nullptr);

    // On in the restore's use of the dialog; the caption follows it at every show.
    bool RestoreMode = false;

    void FormShow(QObject* Sender);
    void SymbolEditChange(QObject* Sender);
    void FLB_01Click(QObject* Sender);
    void OkBtnClick(QObject* Sender);

private:
    UnicodeString lastSymbol_; // the symbol the folder text ends with
};

extern TAddAnkenForm* AddAnkenForm;
