#pragma once
// The file-open picker. Goes through one replaceable function so that tests can answer it.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace shell {

struct FilePickRequest {
    QWidget* owner = nullptr;
    QString title;
    QString initialFolder;
    // Pairs of a shown name and its patterns, all joined by "|" ("全てのファイル(*.*)|*.*");
    // patterns within a pair are separated by ";". "*.*" means every file, as the forms
    // mean it, names without an extension included.
    QString filter;
};

// The chosen existing file, or nothing when the person cancelled.
using FilePicker = std::function<std::optional<QString>(const FilePickRequest& request)>;

// Asks through the current picker (QFileDialog unless a test set one).
std::optional<QString> PickFile(const FilePickRequest& request);

// Installs a picker; an empty one restores the real one. Returns the previous one.
FilePicker SetFilePicker(FilePicker picker);

// The file-save picker: a file name to write, asked the same way; the request's filter
// gives the kinds, and a name typed without an extension is given the first pattern's.
using SaveFilePicker = std::function<std::optional<QString>(const FilePickRequest& request)>;
std::optional<QString> PickSaveFile(const FilePickRequest& request);
SaveFilePicker SetSaveFilePicker(SaveFilePicker picker);

} // namespace shell
