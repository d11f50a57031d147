/*
 * Asks where to save a file and hands back the chosen path, or nothing after a cancel.
 * PickSaveFile uses the picker installed through SetSaveFilePicker and falls back to a Qt dialog
 * when that slot is empty. The slot is a single static shared by the whole process, so an
 * installed picker stays in force until it is replaced.
 */
#include "platform/shell/SaveFilePicker.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include <utility>

namespace shell {

namespace {

SaveFilePicker& CurrentPicker()
{
    static SaveFilePicker picker;
    return picker;
}

std::optional<QString> PickWithQFileDialog(const SaveFilePickRequest& request)
{
    // Qt's own dialog, in the program's Japanese whatever the desktop's language.
    QFileDialog dialog(request.owner, request.title, QDir(request.initialFolder).filePath(request.fileName));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Hiding the details drops the pattern appended below, so a label already ending in "(*.pdf)"
    // does not show it twice.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(request.defaultExtension);
    QStringList filters;
    const QStringList parts = request.filter.split(u'|');
    // Labels and patterns alternate: "Images|*.jpg;*.jpeg" becomes "Images (*.jpg *.jpeg)". A last
    // label without a pattern is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ') + u')';
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> PickSaveFile(const SaveFilePickRequest& request)
{
    // The copy keeps the picker alive even if it installs another one while it runs.
    if (const SaveFilePicker picker = CurrentPicker(); picker)
        return picker(request);
    return PickWithQFileDialog(request);
}

SaveFilePicker SetSaveFilePicker(SaveFilePicker picker)
{
    return std::exchange(CurrentPicker(), std::move(picker));
}

} // namespace shell
