#include "platform/shell/FolderPicker.h"

#include <QFileDialog>
#include <utility>

namespace shell {

namespace {

FolderPicker& CurrentPicker()
{
    static FolderPicker picker;
    return picker;
}

std::optional<QString> PickWithQFileDialog(const FolderPickRequest& request)
{
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    if (!request.allowNewFolder)
        options |= QFileDialog::ReadOnly;
    const QString chosen =
        QFileDialog::getExistingDirectory(request.owner, request.title, request.initialFolder, options);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace

std::optional<QString> PickFolder(const FolderPickRequest& request)
{
    if (const FolderPicker picker = CurrentPicker(); picker)
        return picker(request);
    return PickWithQFileDialog(request);
}

FolderPicker SetFolderPicker(FolderPicker picker)
{
    return std::exchange(CurrentPicker(), std::move(picker));
}

} // namespace shell
