#pragma once
// The export dialogs' fixture: a project open with its main window, the save picker answered
// with a file of a temporary folder, the dialog played through the seams and its three
// outputs (the CSV's bytes, the tab text and the HTML table of the clipboard) gathered.
#include "controls/XnsGrid.h"
#include "exchange/ExportFrm.h"
#include "exchange/ExportLinks.h"
#include "model/FldDef.h"
#include "platform/shell/FilePicker.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAction;

namespace testing_support {

struct ExportOutputs {
    QByteArray Csv;
    QString Tab;
    QString Html;
    // The HTML's plain-text twin on the clipboard.
    QString HtmlPlain;
};

// The goods master window's grid as a test fills it: a title row, then the rows. While it
// lives, the export link hands it over and the goods master columns are those installed.
class GoodsMasterGrid {
public:
    GoodsMasterGrid();

    // Columns by goods master column id, in grid order; each row's cells in that order.
    void Fill(const std::vector<int>& ids, const std::vector<QStringList>& rows);
    // The same with the columns named by their display names.
    void Fill(const QStringList& titles, const std::vector<QStringList>& rows);
    XnsGrid& Grid() { return grid_; }

private:
    XnsGrid grid_;
    ScopedSeam<Tavrel::ExportLinks> link_;
    ScopedGlobal<std::vector<DFldStru>> columns_;
};

class ExportProject : public MainWindowProject {
public:
    // Checks exactly the entries with these captions, pressing each within the check band.
    static void CheckOnly(TExportColumnList& list, const QStringList& captions);

protected:
    void SetUp() override;
    void TearDown() override;

    // The save picker answers this path (in the output folder unless absolute).
    void SaveTo(const QString& path);
    QString OutPath(const QString& name) const { return out_.File(name); }

    // Presses the three export buttons of a shown dialog, answering their boxes, and closes it.
    ExportOutputs PressAll(TExportBaseForm& form);
    // Opens a dialog through its menu command; the script prepares it, then the three
    // exports run. The dialog must appear.
    template <typename Form>
    ExportOutputs Run(QAction* command, std::function<void(Form&)> prepare)
    {
        ExportOutputs outputs;
        bool shown = false;
        modal_.On<Form>([&](Form& form) {
            shown = true;
            prepare(form);
            outputs = PressAll(form);
        });
        command->trigger();
        EXPECT_TRUE(shown);
        return outputs;
    }

    TempFolder out_;
    ScriptedBoxes boxes_;
    ScriptedModal modal_;
    std::optional<ScopedSeam<shell::SaveFilePicker>> saver_;
    QString savePath_;
};

} // namespace testing_support
