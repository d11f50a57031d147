#pragma once
// The restore dialog: lists the backups in the backup folder and restores one as a new
// project (the project window opens it from its menu and at start after an abnormal end).
#include "app/RestoreSteps.h"
#include "app/RowListView.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QTreeWidget>

#include <functional>
#include <vector>

class QPainter;

// The backup list: report style, whole rows, drawn by the dialog's own rule.
class TBackupListView : public TRowListView {
    Q_OBJECT
public:
    explicit TBackupListView(QWidget* parent = nullptr);

    std::function<void(QPainter* painter, int row, const QRect& rowRect)> OnDrawItem;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TRestoreForm : public TForm {
    Q_OBJECT
public:
    explicit TRestoreForm(QWidget* parent = nullptr);

    TLabel* HeadLabel = nullptr;
    TBackupListView* BackupListView = nullptr;
    TLabel* ReturnLbl = nullptr;
    TButton* NewAnkenBtn = nullptr;
    TButton* RewriteBtn = nullptr; // not offered: hidden and disabled
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    // The list's order: newer folders first; equal times keep the listing's order.
    static int BackupListViewCompare(const Tavrel::BackupEntry& a, const Tavrel::BackupEntry& b);
    void BackupListViewCustomDrawItem(QPainter* painter, int row, const QRect& rowRect);
    // Restores the selected backup as a new project; closes with OK once it is restored.
    void NewAnkenBtnClick(QObject* Sender);
    // Restores the selected backup over a registered project, through its own dialog.
    void RewriteBtnClick(QObject* Sender);

    // The backups listed, one per row.
    const std::vector<Tavrel::BackupEntry>& Entries() const { return entries_; }

private:
    void HideReturnLabel();

    std::vector<Tavrel::BackupEntry> entries_;
};

extern TRestoreForm* RestoreForm;
