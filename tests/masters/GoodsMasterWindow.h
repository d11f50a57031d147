#pragma once
// The goods master window's fixture: a project made from the template with its main window
// shown, the warehousing form showing a stock row (so the window's commands are open), the
// master emptied, and the window opened from the main window's menu item with boxes and
// modal forms answered by the seams.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "masters/GoodsMasterFrm.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "movements/WarehousingFrm.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QTest>

#include <functional>

namespace masters_testing {

using testing_support::MainWindowProject;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;
using namespace Qt::StringLiterals;

class GoodsMasterFrm : public MainWindowProject {
protected:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        ShowMainWindow();
        WarehousingForm->ManageMode = 1;
        GridSortGoodsMasterList = GridSortStru{};
        SortGoodsMasterList = SortStru{};
        Exec(u"DELETE FROM 商品マスタ"_s);
    }
    void TearDown() override
    {
        WarehousingForm->ManageMode = 0;
        MainWindowProject::TearDown();
    }
    void AddMaster(const QString& id, const QString& name, const QString& fee = u"NULL"_s, const QString& more = {},
                   const QString& values = {}) const
    {
        Exec(u"INSERT INTO 商品マスタ (商品ID, 商品名, 仕入%1) VALUES ('%2', '%3', %4%5)"_s.arg(
            more.isEmpty() ? QString() : u", "_s + more, id, name, fee, values.isEmpty() ? QString() : u", "_s + values));
    }
    // The goods IDs the grid shows, top to bottom; empty when it is hidden.
    static QStringList ShownIDs(const TGoodsMasterForm& form)
    {
        QStringList ids;
        if (form.StockGrid->isHidden())
            return ids;
        for (int row = 1; row < form.StockGrid->RowCount(); ++row)
            if (const typGoodsMasterData* record = form.RecordOfRow(row))
                ids << record->GoodsID;
        return ids;
    }
    // Types into a search field (Japanese text arrives whole, as from the input method) and
    // presses Enter there.
    static void Search(TEdit* edit, const QString& text)
    {
        edit->Clear();
        edit->setFocus();
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->SetText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static int ColOf(const TGoodsMasterForm& form, int id)
    {
        return GSets[static_cast<std::size_t>(id)].GridCol + 0 * form.StockGrid->ColCount();
    }
    static void ClickTitle(TGoodsMasterForm& form, int col)
    {
        const TRect r = form.StockGrid->CellRect(col, 0);
        QTest::mouseClick(form.StockGrid->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
    }
    void OpenWindow(const std::function<void(TGoodsMasterForm&)>& script)
    {
        modal_.On<TGoodsMasterForm>([script](TGoodsMasterForm& form) {
            script(form);
            if (form.isVisible())
                form.CancelBtn->click();
        });
        // The main window's refresh after each showing ends the warehousing form's reference.
        WarehousingForm->ManageMode = 1;
        MainForm->GoodsMasterMenu->trigger();
    }
    static void SelectRow(TGoodsMasterForm& form, int row)
    {
        form.StockGrid->SetSelection({0, row, form.StockGrid->ColCount() - 1, row});
        form.StockGrid->SetRow(row);
    }

    ScriptedBoxes boxes_;
    ScriptedModal modal_;
};

} // namespace masters_testing
