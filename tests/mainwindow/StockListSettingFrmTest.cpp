// The stock list's display settings, opened through the main window's menu, with the
// column edit dialog answered through its real edits and buttons.
#include "controls/HistoryListView.h"
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/StockListSettingFrm.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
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

class StockListSettingFrm : public MainWindowProject {
protected:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        ShowMainWindow();
    }
    void Run(const std::function<void(TStockListSettingForm&)>& script)
    {
        modal_.On<TStockListSettingForm>([&](TStockListSettingForm& form) { script(form); });
        MainForm->StockListSettingMenu->trigger();
    }
    // The list's row of the column id.
    static QTreeWidgetItem* RowOf(TStockListSettingForm& form, int id)
    {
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
            form.StockListView->scrollToItem(item);
            const QRect rect = form.StockListView->visualItemRect(item);
            QTest::mousePress(form.StockListView->viewport(), Qt::LeftButton, {}, QPoint(5, rect.center().y()));
        }
        form.OkBtn->click();
    });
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
    const Case cases[] = {{{}, true}, {u"4"_s, true}, {u"5"_s, false}, {u"512"_s, false}, {u"513"_s, true}};
    Run([&](TStockListSettingForm& form) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            const std::size_t before = boxes_.Shown().size();
            if (c.refused)
                boxes_.Answer(vcl::IDOK);
            form.RowHeightEdit->SetFocus();
            form.RowHeightEdit->SetText(c.typed);
            form.TitleRowHeightEdit->SetFocus();
            EXPECT_EQ(boxes_.Shown().size(), before + (c.refused ? 1 : 0));
            if (c.refused) {
                EXPECT_EQ(boxes_.Last().text, u"行の高さの設定は５～５１２の範囲で設定してください。"_s);
                EXPECT_EQ(QApplication::focusWidget(), form.RowHeightEdit);
            }
        }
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
    ASSERT_TRUE(Tavrel::ReadDSets(false) > 0);
    EXPECT_EQ(DSets[dfTradeName].GetDispName(), u" O'Neil様 "_s);
    EXPECT_EQ(DSets[dfTradeName].Width, 512);
}

TEST_F(StockListSettingFrm, ARefusedWriteKeepsTheDialogAndTheStoredColumns)
{
    const QString before = DSets[dfTradeName].GetDispName();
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
        boxes_.Answer(vcl::IDOK);
        form.OkBtn->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(boxes_.Last().text, u"在庫一覧表示設定を保存できませんでした。"_s);
        EXPECT_EQ(row->text(2), u"新しい名前"_s);
        form.CancelBtn->click();
    });
    EXPECT_EQ(DSets[dfTradeName].GetDispName(), before);
}

} // namespace
