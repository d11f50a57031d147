#pragma once
// The import dialogs' fixture: a project open with its main window, the clock fixed, a CSV
// file handed to the stock command through the file picker, and the dialog, its boxes and
// the pattern name question played through the seams.
#include "exchange/ImportForms.h"
#include "foundation/setFolderNameFrm.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/Clock.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QDateTime>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace testing_support {

class ImportProject : public MainWindowProject {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the text as a CP932 file in the input folder.
    QString WriteCsv(const QString& text, const QString& name = QStringLiteral("入力.csv")) const;
    // Runs the stock CSV command on the file with the script playing the dialog.
    void RunStockCommand(const QString& path, std::function<void(TInportForm&)> script);
    // Runs the shipment CSV command the same way.
    void RunDelivCommand(const QString& path, std::function<void(TDelivImportForm&)> script);
    // Runs the goods master window's CSV command, opened from the main window's menu while the
    // warehousing form shows a stock row, on the file: the dialog's OK pressed (and its cancel
    // when it stays open), the window closed. True when the dialog closed with OK.
    bool RunGoodsMasterCommand(const QString& path);
    // Answers the pattern name question with each name in turn until one is taken (nullopt:
    // cancels).
    void AnswerNames(std::vector<std::optional<QString>> names);

    // "target<-read" per linked target in list order, joined by ";".
    static QString Links(const TImportLinkForm& form);
    // The captions of the read list, joined by ";".
    static QString ReadItems(const TImportLinkForm& form);
    // Selects the list items whose texts are these (column 0 of the read list, the target
    // name of the target list).
    static void SelectRead(TImportLinkForm& form, const QString& caption);
    static void SelectTarget(TImportLinkForm& form, const QString& name);
    // A statement of another copy of the program, which waits for no open transaction.
    static void OtherCopyWrites();

    // How the dialog stands after a run cancelled a few rows in.
    struct CancelledRun {
        bool open = false;    // no OK result
        bool enabled = false; // OK can be pressed again
        bool hidden = false;  // the progress bar is gone
    };
    // Presses OK and, while the run lets its message loop turn, a few turns in, calls
    // `midway` and presses the cancel. The cancel request is expected to be cleared after.
    static CancelledRun RunAndCancel(TImportLinkForm& form, const std::function<void()>& midway);

    TempFolder input_;
    ScriptedBoxes boxes_;
    ScriptedModal modal_;
    std::vector<QString> asked_; // captions of the name questions
    std::optional<ScopedSeam<shell::FilePicker>> picker_;
    std::optional<ScopedSeam<std::optional<QDateTime>>> clock_;
};

} // namespace testing_support
