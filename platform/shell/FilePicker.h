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

struct SaveFilePickRequest {
    QWidget* owner = nullptr;
    QString title;
    QString initialFolder;
    QString fileName;         // the name proposed
    QString filter;           // as FilePickRequest's: "PDFファイル(*.pdf)|*.pdf"
    QString defaultExtension; // given to a name typed without one ("pdf"); empty: the first pattern's
    // When set: receives the 1-based index of the filter entry chosen, and a name typed
    // without an extension comes back as typed, for the caller to complete by that entry.
    int* chosenFilter = nullptr;
};

// The file-save picker: a file name to write (it may exist; the picker asked before
// replacing it), or nothing when the person cancelled; asked the same way.
using SaveFilePicker = std::function<std::optional<QString>(const SaveFilePickRequest& request)>;
std::optional<QString> PickSaveFile(const SaveFilePickRequest& request);
SaveFilePicker SetSaveFilePicker(SaveFilePicker picker);

} // namespace shell
