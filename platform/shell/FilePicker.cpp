#include "platform/shell/FilePicker.h"

#include "platform/vcl/FailureReasons.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QStringList>
#include <QTreeView>
#include <utility>

namespace shell {

namespace {

FilePicker& CurrentPicker()
{
    static FilePicker picker;
    return picker;
}

// "name|patterns|name|patterns" as Qt's filters. Qt reads the patterns from the last
// parentheses and, with the details hidden, shows only the name as the form gives it.
QStringList QtNameFilters(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // On this system "*.*" would pass only names with a dot.
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

// Qt's dialog opens small, its size, type and date columns cutting their Japanese texts
// ("6 バイト", "CSV ファイル"): wider, and those columns as wide as their contents.
void SizeForJapaneseDetails(QFileDialog& dialog)
{
    dialog.resize(820, 500);
    // The details view is the dialog's one tree view (the list and the side bar are list
    // views); it is Qt's own, so it is found by its type rather than by a name Qt may change.
    // A Qt built otherwise is noted in the run log, and the picker's test fails on it.
    const QList<QTreeView*> views = dialog.findChildren<QTreeView*>();
    if (views.size() != 1) {
        vcl::LogNote(QStringLiteral("file dialog: %1 tree views, the details columns left as Qt sizes them")
                         .arg(views.size()));
        return;
    }
    QHeaderView* header = views.front()->header();
    for (int section = 1; section < header->count(); ++section)
        header->setSectionResizeMode(section, QHeaderView::ResizeToContents);
}

std::optional<QString> PickWithQFileDialog(const FilePickRequest& request)
{
    // Qt's own dialog, not the desktop's: it speaks the program's Japanese whatever
    // language the desktop is set to.
    QFileDialog dialog(request.owner, request.title, request.initialFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    if (const QStringList filters = QtNameFilters(request.filter); !filters.isEmpty())
        dialog.setNameFilters(filters);
    SizeForJapaneseDetails(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

SaveFilePicker& CurrentSavePicker()
{
    static SaveFilePicker picker;
    return picker;
}

std::optional<QString> PickSaveWithQFileDialog(const SaveFilePickRequest& request)
{
    QFileDialog dialog(request.owner, request.title, QDir(request.initialFolder).filePath(request.fileName));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    QString extension = request.defaultExtension;
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // "*.jpg" gives "jpg".
        const QString first = request.filter.section(u'|', 1, 1).section(u';', 0, 0).trimmed();
        if (extension.isEmpty() && first.startsWith(QStringLiteral("*.")) && first != QStringLiteral("*.*"))
            extension = first.mid(2);
    }
    if (!request.chosenFilter)
        dialog.setDefaultSuffix(extension);
    SizeForJapaneseDetails(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    if (request.chosenFilter)
        *request.chosenFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> PickSaveFile(const SaveFilePickRequest& request)
{
    if (const SaveFilePicker picker = CurrentSavePicker(); picker)
        return picker(request);
    return PickSaveWithQFileDialog(request);
}

SaveFilePicker SetSaveFilePicker(SaveFilePicker picker)
{
    return std::exchange(CurrentSavePicker(), std::move(picker));
}

std::optional<QString> PickFile(const FilePickRequest& request)
{
    if (const FilePicker picker = CurrentPicker(); picker)
        return picker(request);
    return PickWithQFileDialog(request);
}

FilePicker SetFilePicker(FilePicker picker)
{
    return std::exchange(CurrentPicker(), std::move(picker));
}

} // namespace shell
