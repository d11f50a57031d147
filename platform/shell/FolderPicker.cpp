/*
 * Asks the person for one folder, through an installed picker when there is one and otherwise
 * through a modal QFileDialog. Asking and installing share one function-local static, so an
 * installed picker answers later requests until it is replaced. Cancelling the dialog gives
 * nullopt.
 */
#include "platform/shell/FolderPicker.h"

#include <QFileDialog>
#include <utility>

namespace shell {

namespace {

FolderPicker& CurrentFolderPicker()
{
    static FolderPicker picker;
    return picker;
}

std::optional<QString> PickWithQFileDialog(const FolderPickRequest& request)
{
    // Qt's own dialog, not the desktop's: it speaks the program's Japanese whatever
    // language the desktop is set to.
    QFileDialog::Options options = QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog;
    if (!request.allowNewFolder)
        options |= QFileDialog::ReadOnly;
    QFileDialog dialog(request.owner, request.title, request.initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> PickFolder(const FolderPickRequest& request)
{
    // The copy keeps the picker alive while it runs, even if it installs another one itself.
    if (const FolderPicker picker = CurrentFolderPicker(); picker)
        return picker(request);
    return PickWithQFileDialog(request);
}

FolderPicker SetFolderPicker(FolderPicker picker)
{
    return std::exchange(CurrentFolderPicker(), std::move(picker));
}

} // namespace shell
