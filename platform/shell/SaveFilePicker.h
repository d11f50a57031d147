#pragma once
// The save-file picker. Goes through one replaceable function so that tests can answer it.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace shell {

struct SaveFilePickRequest {
    QWidget* owner = nullptr;
    QString title;
    QString initialFolder;
    QString fileName;         // proposed name
    QString filter;           // as FilePickRequest's: "PDFファイル(*.pdf)|*.pdf"
    QString defaultExtension; // added to a name typed without one ("pdf")
};

// The chosen file name (it may exist; the picker asked before replacing it), or nothing when
// the person cancelled.
using SaveFilePicker = std::function<std::optional<QString>(const SaveFilePickRequest& request)>;

// Asks through the current picker (QFileDialog unless a test set one).
std::optional<QString> PickSaveFile(const SaveFilePickRequest& request);

// Installs a picker; an empty one restores the real one. Returns the previous one.
SaveFilePicker SetSaveFilePicker(SaveFilePicker picker);

} // namespace shell
