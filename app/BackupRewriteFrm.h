#pragma once
// Restoring a backup over a registered project: the restore dialog's hidden second road.
#include "app/ManageListView.h"
#include "app/RestoreSteps.h"
#include "model/AnkenData.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <vector>

class TBackupRewriteForm : public TForm {
    Q_OBJECT
public:
    explicit TBackupRewriteForm(QWidget* parent = nullptr);

    // The backup to restore; set by the restore dialog before every showing.
    Tavrel::BackupEntry Entry;

    TManageListView* AnkenListView = nullptr;
    TButton* RewriteBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    // Restores the backup over the selected project; closes with OK once it is restored.
    void RewriteBtnClick(QObject* Sender);

private:
    TManageItemLook ItemLook(int row) const;

    std::vector<ClsAnkenData> projects_;
};

extern TBackupRewriteForm* BackupRewriteForm;
