#pragma once
// The document editor on a project open with its main window: today fixed, the settings
// store empty of documents, the pickers, the preview and the boxes answered by the test.
#include "platform/report/QuickRep.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/Clock.h"
#include "printing/DocumentFrm.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <functional>
#include <optional>

namespace testing_support {

class DocumentFixture : public MainWindowProject {
protected:
    void SetUp() override;

    // Shows the editor and runs the script while it is open.
    void Open(const std::function<void(TDocumentForm&)>& script);
    // Types a text into an item cell through the grid's editor.
    static void TypeCell(TDocumentForm& f, int row, int col, const QString& text);
    // Types into a total box through its inner edit.
    static void TypeTotal(TBorderEdit* box, const QString& text);
    // Clicks the history item whose caption, customer and subject are these; false when none.
    static bool ClickHistory(TDocumentForm& f, const QString& date, const QString& customer);
    static QStringList HistoryRows(const TDocumentForm& f);
    // Writes a value of the editor's SYSTEM_SETTING.
    static void SetSystemValue(const QString& name, int value);
    // Writes a bitmap of the size into the temp folder.
    QString Bitmap(const QString& name, int width, int height) const;

    ScriptedBoxes boxes_;
    ScriptedModal modal_;
    TempFolder files_;
    QDate today_{2024, 3, 5};
    ScopedSeam<std::optional<QDateTime>> clock_{vcl::SetNowForTesting, QDateTime(QDate(2024, 3, 5), QTime(9, 0))};
    std::optional<QString> saveAs_;
    std::optional<QString> pickFile_;
    ScopedSeam<shell::SaveFilePicker> savePicker_{shell::SetSaveFilePicker,
                                                 [this](const shell::SaveFilePickRequest&) { return saveAs_; }};
    ScopedSeam<shell::FilePicker> filePicker_{shell::SetFilePicker,
                                             [this](const shell::FilePickRequest&) { return pickFile_; }};
    int previews_ = 0;
    std::vector<TQRPreparedPage> previewed_;
    ScopedSeam<report::Previewer> previewer_{report::SetPreviewer, [this](TQuickRep& report) {
                                                 ++previews_;
                                                 previewed_ = report.Pages();
                                             }};
};

} // namespace testing_support
