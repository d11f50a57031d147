#include "platform/shell/FolderPicker.h"

#include <QFileDialog>
#include <utility>

namespace shell {

namespace {

FolderPicker& currentPicker()
{
    static FolderPicker picker;
    return picker;
}

std::optional<QString> pickWithQFileDialog(const FolderPickRequest& request)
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
    if (const FolderPicker picker = currentPicker(); picker)
        return picker(request);
    return pickWithQFileDialog(request);
}

FolderPicker SetFolderPicker(FolderPicker picker)
{
    return std::exchange(currentPicker(), std::move(picker));
}

} // namespace shell
