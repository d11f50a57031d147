// The stock list's display settings, opened through the main window's menu, with the
// column edit dialog answered through its real edits and buttons.
#include "controls/HistoryListView.h"
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/StockListSettingFrm.h"
#include "model/ColumnSettings.h"
#include "model/DisplaySettingsReset.h"
#include "model/Globals.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// Drives the settings dialog from inside its modal run: a test hands Run a script, the menu opens
// the dialog, and the script works its controls. Results are checked after Run returns, in the
// table 表示設定, in the globals DSets and ColorInf, and in the main window's grid. Answers for boxes_
// and modal_ have to be set up before the click that needs them.
class StockListSettingFrm : public MainWindowProject {
protected:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        ShowMainWindow();
    }
    void Run(const std::function<void(TStockListSettingForm&)>& script)
    {
        // The script is registered before the menu is triggered, since the dialog runs within
        // trigger(). A failed ASSERT in a script leaves only that script; the test body goes on
        // after Run.
        modal_.On<TStockListSettingForm>([&](TStockListSettingForm& form) { script(form); });
        MainForm->StockListSettingMenu->trigger();
    }
    // The list's row of the column id.
    static QTreeWidgetItem* RowOf(TStockListSettingForm& form, int id)
    {
        // Matches on the field's ID and not on the position, because rows can be moved; nullptr
        // when no row has the ID.
        for (int row = 0; row < form.StockListView->topLevelItemCount(); ++row)
            if (TStockListSettingForm::EntryOf(form.StockListView->topLevelItem(row))->FieldID == id)
                return form.StockListView->topLevelItem(row);
        return nullptr;
    }

    ScriptedBoxes boxes_;
    ScriptedModal modal_;
};

TEST_F(StockListSettingFrm, HidingEveryColumnStoresFortyHiddenRowsAndLeavesTheMarkerColumn)
{
    Run([](TStockListSettingForm& form) {
        ASSERT_EQ(form.StockListView->topLevelItemCount(), kDSetsCount);
        for (int row = 0; row < form.StockListView->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = form.StockListView->topLevelItem(row);
            if (!TStockListSettingForm::EntryOf(item)->IsDisp)
                continue;
            // visualItemRect is in viewport coordinates, so the row is scrolled into view first;
            // otherwise the press could fall outside the viewport.
            form.StockListView->scrollToItem(item);
            const QRect rect = form.StockListView->visualItemRect(item);
            QTest::mousePress(form.StockListView->viewport(), Qt::LeftButton, {}, QPoint(5, rect.center().y()));
        }
        form.OkBtn->click();
    });
    // Reloads DSets, so that the loop below checks what was stored and not what the dialog left in
    // memory.
    ASSERT_TRUE(Tavrel::ReadDSets(false) > 0);
    for (const DFldStru& entry : DSets)
        EXPECT_FALSE(entry.IsDisp) << entry.GetFieldName().toStdString();
    EXPECT_EQ(Rows(u"SELECT * FROM 表示設定"_s).size(), static_cast<std::size_t>(kDSetsCount));
    EXPECT_EQ(MainForm->StockGrid->ColCount(), 1);
}

TEST_F(StockListSettingFrm, RowHeightsOutsideFiveTo512AreRefusedWhenLeft)
{
    struct Case {
        QString typed;
        bool refused;
    };
    // Both edges from each side: 4 and 513 are refused, 5 and 512 pass, and an empty input counts
    // as out of range.
    const Case cases[] = {{{}, true}, {u"4"_s, true}, {u"5"_s, false}, {u"512"_s, false}, {u"513"_s, true}};
    Run([&](TStockListSettingForm& form) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            const std::size_t before = boxes_.Shown().size();
            // Queued before the focus moves, because the box opens during the focus change itself.
            if (c.refused)
                boxes_.Answer(vcl::IDOK);
            form.RowHeightEdit->SetFocus();
            form.RowHeightEdit->SetText(c.typed);
            // Moving the focus away is what starts the range check; a refusal puts the focus back.
            form.TitleRowHeightEdit->SetFocus();
            EXPECT_EQ(boxes_.Shown().size(), before + (c.refused ? 1 : 0));
            if (c.refused) {
                EXPECT_EQ(boxes_.Last().text, u"行の高さの設定は５～５１２の範囲で設定してください。"_s);
                EXPECT_EQ(QApplication::focusWidget(), form.RowHeightEdit);
            }
        }
        // The last case left 513 in the input, so a valid height has to replace it before OK.
        form.RowHeightEdit->SetText(u"40"_s);
        form.WithChildFolderRBtn->click();
        form.OkBtn->click();
    });
    EXPECT_EQ(ColorInf.STOCKGRID_ROW_HEIGHT, 40);
    EXPECT_TRUE(ColorInf.STOCKGRID_WIDTHCHILDFOLDER);
}

TEST_F(StockListSettingFrm, TheEditDialogChecksNameAndWidthAndANameWithAnApostropheRoundTrips)
{
    struct Case {
        QString name;
        QString width;
        QString refusal;
    };
    // All cases run in one opening of the settings dialog, so the last one is what gets stored.
    // Widths 7 and 513 fail while 8 and 512 pass; a name of spaces alone is refused, yet the
    // spaces around O'Neil様 are kept.
    const Case cases[] = {
        {u"   "_s, u"80"_s, u"表示項目名を入力してください"_s},
        {u"幅"_s, u"7"_s, u"表示幅は８～５１２の間で設定してください"_s},
        {u"幅"_s, u"513"_s, u"表示幅は８～５１２の間で設定してください"_s},
        {u"幅"_s, u"8"_s, {}},
        {u" O'Neil様 "_s, u"512"_s, {}},
    };
    Run([&](TStockListSettingForm& form) {
        QTreeWidgetItem* const row = RowOf(form, dfTradeName);
        ASSERT_NE(row, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name.toStdString() + "/" + c.width.toStdString());
            if (!c.refusal.isEmpty())
                boxes_.Answer(vcl::IDOK);
            modal_.On<TDispItemEditForm>([&](TDispItemEditForm& edit) {
                EXPECT_EQ(edit.DispItemNameEdit->MaxLength(), 50);
                edit.DispItemNameEdit->SetText(c.name);
                edit.DispItemWidthEdit->SetText(c.width);
                edit.OkBtn->click();
                if (!c.refusal.isEmpty()) {
                    EXPECT_EQ(boxes_.Last().text, c.refusal);
                    // A refused OK leaves the edit dialog open, so it is left by Cancel.
                    edit.CancelBtn->click();
                }
            });
            form.StockListView->setCurrentItem(row);
            row->setSelected(true);
            form.EditBtn->click();
        }
        EXPECT_EQ(row->text(2), u" O'Neil様 "_s);
        form.OkBtn->click();
    });
    // Reading back from the database shows that the apostrophe survived the SQL write, not just
    // the dialog's list.
    ASSERT_TRUE(Tavrel::ReadDSets(false) > 0);
    EXPECT_EQ(DSets[dfTradeName].GetDispName(), u" O'Neil様 "_s);
    EXPECT_EQ(DSets[dfTradeName].Width, 512);
}

TEST_F(StockListSettingFrm, ARefusedWriteKeepsTheDialogAndTheStoredColumns)
{
    const QString before = DSets[dfTradeName].GetDispName();
    // Insert and update are both blocked, so the save fails whichever of the two it uses.
    Exec(u"CREATE TRIGGER NoSettings BEFORE INSERT ON 表示設定 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    Exec(u"CREATE TRIGGER NoSettingsChange BEFORE UPDATE ON 表示設定 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    Run([&](TStockListSettingForm& form) {
        QTreeWidgetItem* const row = RowOf(form, dfTradeName);
        modal_.On<TDispItemEditForm>([](TDispItemEditForm& edit) {
            edit.DispItemNameEdit->SetText(u"新しい名前"_s);
            edit.OkBtn->click();
        });
        form.StockListView->setCurrentItem(row);
        row->setSelected(true);
        form.EditBtn->click();
        // The edit dialog has closed by now; this answer is for the box that the failed save
        // shows.
        boxes_.Answer(vcl::IDOK);
        form.OkBtn->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(boxes_.Last().text, u"在庫一覧表示設定を保存できませんでした。"_s);
        EXPECT_EQ(row->text(2), u"新しい名前"_s);
        form.CancelBtn->click();
    });
    // DSets is not reread here: the check is that the failed save left the columns in memory
    // alone.
    EXPECT_EQ(DSets[dfTradeName].GetDispName(), before);
}

// Another copy changes the column settings on its own connection while this copy's dialog
// shows them; this copy moves 商品名 up past 担当者 (上へ) and saves. Only the ranks the move
// changed are written, the move applied onto the order stored now: the other's new name of
// 商品名 and its hiding stay, and when the other moved a column too, both moves hold and no two
// rows share a rank. The list shows what is stored.
TEST_F(StockListSettingFrm, AMovedColumnWritesTheRanksAloneOntoTheStoredOrder)
{
    // With 仕入先 starting at rank 6, it goes to 40 and the ranks 7 to 40 become 6 to 39, so the
    // ranks stay distinct.
    const QString supplierLast = u"UPDATE 表示設定 SET 表示順位 = CASE WHEN 項目 = '仕入先' THEN 40 "
                                 u"WHEN 表示順位 > 6 THEN 表示順位 - 1 ELSE 表示順位 END"_s;
    const struct {
        const char* name;
        QString other;
        QString title; // 商品名's stored 表示名称 and the title the list shows
        QString shown; // its stored 表示
        bool supplierLast;
    } cases[] = {
        {"this copy alone", {}, u"商品名"_s, u"1"_s, false},
        {"the other renamed 商品名 「品名」", u"UPDATE 表示設定 SET 表示名称 = '品名' WHERE 項目 = '商品名'"_s, u"品名"_s,
         u"1"_s, false},
        {"the other hid 商品名", u"UPDATE 表示設定 SET 表示 = 0 WHERE 項目 = '商品名'"_s, u"商品名"_s, u"0"_s, false},
        {"the other moved 仕入先 last", supplierLast, u"商品名"_s, u"1"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a rebuilt table, and the grid's columns and titles are brought in
        // line with it before the dialog opens.
        ASSERT_TRUE(Tavrel::ReinitWarehousingTable());
        MainForm->StockGrid->SetColCount(Tavrel::ReadDSets(false));
        MainForm->SetTitlePart();
        Run([&](TStockListSettingForm& form) {
            // The dialog is already open, so the other copy's write lands between this copy's
            // reading and its saving.
            if (!c.other.isEmpty())
                testing_support::InAnotherCopy(c.other);
            QTreeWidgetItem* const row = RowOf(form, dfTradeName);
            ASSERT_NE(row, nullptr);
            // The two rows must be neighbours, so that one 上へ swaps exactly these two.
            ASSERT_EQ(form.StockListView->indexOfTopLevelItem(RowOf(form, dfChargePerson)),
                      form.StockListView->indexOfTopLevelItem(row) - 1)
                << "担当者 right above 商品名";
            form.StockListView->setCurrentItem(row);
            row->setSelected(true);
            form.UpBtn->click();
            form.OkBtn->click();
        });
        const auto stored = [this](const QString& item) {
            const std::vector<QStringList> rows =
                Rows(u"SELECT 表示名称, 表示, 表示順位 FROM 表示設定 WHERE 項目 = '%1'"_s.arg(item));
            // Anything but exactly one row gives an empty list; value(2) on that is an empty
            // string, so a lost row fails a check instead of reading out of range.
            return rows.size() == 1 ? rows.front() : QStringList();
        };
        const QStringList name = stored(u"商品名"_s);
        ASSERT_EQ(name.size(), 3);
        EXPECT_EQ(name[0], c.title);
        EXPECT_EQ(name[1], c.shown);
        EXPECT_EQ(stored(u"担当者"_s).value(2).toInt(), name[2].toInt() + 1) << "商品名 right above 担当者";
        EXPECT_EQ(stored(u"仕入先"_s).value(2), c.supplierLast ? u"40"_s : u"6"_s);
        EXPECT_TRUE(Rows(u"SELECT 表示順位 FROM 表示設定 GROUP BY 表示順位 HAVING COUNT(*) > 1"_s).empty())
            << "no two rows share a rank";
        // The list shows what is stored.
        if (c.shown == u"1"_s) {
            ASSERT_GT(ColOf(dfTradeName), 0);
            EXPECT_EQ(MainForm->StockGrid->GetCells(ColOf(dfTradeName), 0), c.title);
            // 仕入先 stands left of 商品名 and comes to its right only when the other copy moved it
            // last.
            EXPECT_EQ(ColOf(dfSupplier) > ColOf(dfTradeName), c.supplierLast);
        } else {
            EXPECT_EQ(ColOf(dfTradeName), -1);
        }
    }
}

} // namespace
