#pragma once
// A project open with its main window: the program's forms made as at start, a copy of the
// template project registered and loaded as the open command leaves it (options, column
// settings, folder sets, the root folder selected, a run log, the check images in the
// grid), and the main window shown once the test has put its rows in. Settings and the
// shared lists are emptied at the end.
#include "model/FldDef.h"
#include "tests/support/TemplateProject.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

class ClsStockData;
class THistoryDlgForm;

namespace testing_support {

// Registers the project folder as the only project, selects it and reads its options and
// stock-list columns, as opening it does.
void SelectProject(const QString& folder, const QString& symbol, const QString& name);

class MainWindowProject : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A stock row in the root folder; `columns` and `values` add further columns ("原価, 在庫数", "10, 5").
    void AddStock(const QString& goods, const QString& columns = {}, const QString& values = {}) const;
    // A shipment row of the goods (so that it has sales rows).
    void AddShipment(const QString& goods, double count) const;
    void Exec(const QString& sql) const { project_->Execute(sql); }
    std::vector<QStringList> Rows(const QString& sql) const { return project_->Rows(sql); }
    // Every stock row as "goods number:folder ID", in goods number order.
    QString StoredFolders() const;

    // Shows the main window as the open command does and fills the list from the root folder.
    void ShowMainWindow();
    // Shows exactly these stock-list columns, in this order (ids of the column settings).
    void ShowColumns(const std::vector<int>& ids);
    // Adds a folder to the selected set's list (a virtual one with a search ID) and selects it.
    static void SelectNewFolder(int id, const QString& virtualSearchId = {});
    // Empties the folder table but for the real folder 棚 (ID 5) of the standard set, and reads
    // the folders again.
    void StoreShelfFolder() const;
    // The folders the folder panel's tree shows, by name.
    static QString TreeFolders();
    // The shelf folder StoreShelfFolder stored, deleted by another copy, is gone from the tree
    // and from the folders this copy holds.
    static void ExpectShelfFolderGone();
    // Reopens the project's database after the window closed it.
    void ReopenDataBase() const;
    // Opens a copy of the project's database in `folder` (a small disk) in its place, with a
    // page cache so small that changed pages go out to the file before the commit, as in a
    // large import. The project's own file is open again when the returned guard ends, whatever
    // the test's end, so it must end before the disk goes.
    [[nodiscard]] std::unique_ptr<void, void (*)(void*)> OpenCopyIn(const QString& folder) const;

    // The data row showing the goods number, -1 when none.
    static int RowOf(const QString& goods);
    // The grid column showing the column id, -1 when hidden.
    static int ColOf(int id);
    // Selects the data rows first..last as a click and a shift-click would.
    static void SelectRows(int first, int last);
    // Selects the folder's node in the folder panel, as a click does; the list follows.
    static void SelectNode(int folderID);
    // ごみ箱を空にする from the settings menu with the trash's node selected; its boxes are
    // the caller's to answer.
    static void EmptyTrashFromTheMenu();
    // Clicks a cell of the stock grid with the left button, scrolled into view when it is not;
    // with Ctrl held, a Ctrl-click.
    static void ClickCell(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void Settle(int milliseconds = 30);
    // A barcode reader's scan into the barcode field: the code, then Enter.
    static void Scan(const QString& code);
    // Typed into an edit or memo from empty, key by key, as a person types.
    static void Type(QWidget* control, const QString& text);
    // The totals row's cell of a movement history's column, scrolled into view and painted,
    // which computes it; "<hidden>" when the column is not shown.
    static QString HistoryTotal(THistoryDlgForm& form, OFldDef id);

    QString ProjectFolder() const { return project_->Folder(); }
    QString Symbol() const { return QStringLiteral("MWT"); }

public:
    // Empties the program's settings of every project and the shared ones.
    static void ClearSettings();

private:
    std::optional<TemplateProject> project_;
};

} // namespace testing_support
