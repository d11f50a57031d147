#pragma once
// The main window's commands on a project open with its window: rows with warehousing and
// shipment history, and the docked form brought into a mode by its real commands.
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QString>

namespace testing_support {

class MainFormCommands : public MainWindowProject {
protected:
    // A stock row with its warehousing history of `count` (none for 0).
    void AddStockWithCount(const QString& goods, double count, bool setGoods = false) const;
    // The stored stock count of the goods, read from the file.
    double StoredCount(const QString& goods) const;
    int CountRows(const QString& sql) const { return static_cast<int>(Rows(sql).size()); }
    // Brings the docked form into mode 2 (warehousing), 3 (stock change) or 4 (stock add)
    // with the first row selected, then enables the buttons as a row click does.
    static void EnterMode(int mode);
    // Texts of the boxes shown so far.
    QStringList Texts() const;

    ScriptedBoxes boxes_;
    ScriptedModal modal_;
};

} // namespace testing_support
