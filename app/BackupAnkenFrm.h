#pragma once
// The backup dialog: shows where the selected project's backup goes and makes it.
#include "model/AnkenData.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TBackupAnkenForm : public TForm {
    Q_OBJECT
public:
    explicit TBackupAnkenForm(QWidget* parent = nullptr);

    // Set by the backup command before every showing.
    UnicodeString AnkenSymbol;
    UnicodeString AnkenName;
    ClsAnkenData* pAnken = nullptr; // the project's record in AnkenList

    TPanel* Panel = nullptr;
    TLabel* SymbolLabel = nullptr;
    TEdit* SymbolEdit = nullptr;
    TLabel* NameLabel = nullptr;
    TEdit* NameEdit = nullptr;
    TLabel* PrjPosLabel = nullptr;
    TEdit* PrjPosEdit = nullptr;
    TLabel* CopingLbl = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    // Makes the target folder and the backup; closes with OK once the backup is whole.
    void OkBtnClick(QObject* Sender);
};

extern TBackupAnkenForm* BackupAnkenForm;
