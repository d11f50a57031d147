#pragma once
// The backup folder dialog: chooses the folder that receives the project backups, makes
// it when asked, tests that a folder can be made in it and saves it.
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TBackupFolderForm : public TForm {
    Q_OBJECT
public:
    explicit TBackupFolderForm(QWidget* parent = nullptr);

    TPanel* Panel = nullptr;
    TLabel* PrjPosLabel = nullptr;
    TEdit* PrjPosEdit = nullptr;
    TSpeedButton* FLB_01 = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    void FLB_01Click(QObject* Sender);
    // Makes the folder when missing and asked to, tests it and saves it; closes with OK
    // only when it was saved.
    void OkBtnClick(QObject* Sender);

private:
    // Makes and removes the folder "@TEST" inside `folder`; false after its box.
    bool WriteTest(const UnicodeString& folder);
};

extern TBackupFolderForm* BackupFolderForm;
