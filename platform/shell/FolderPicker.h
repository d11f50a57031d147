#pragma once
// The folder picker. Goes through one replaceable function so that tests can answer it.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace shell {

struct FolderPickRequest {
    QWidget* owner = nullptr;
    QString title;
    QString initialFolder;
    bool allowNewFolder = true; // the picker offers its button for a new folder
};

// The chosen folder, or nothing when the person cancelled.
using FolderPicker = std::function<std::optional<QString>(const FolderPickRequest& request)>;

// Asks through the current picker (QFileDialog unless a test set one).
std::optional<QString> PickFolder(const FolderPickRequest& request);

// Installs a picker; an empty one restores the real one. Returns the previous one.
FolderPicker SetFolderPicker(FolderPicker picker);

} // namespace shell
