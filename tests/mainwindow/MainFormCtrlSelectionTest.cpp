// Rows picked with Ctrl-click beside the clicked one: every row command of the main window
// acts on exactly the rows the grid paints as selected.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "movements/DeliveryFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"

#include <QAction>
#include <QMenu>

#include <functional>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

// Drives delete, shipment and move-to-folder on rows that do not lie next to each other in the
// stock grid. Each case pairs a run step, which queues its message box answers before it starts
// the command, with a check step that gets the texts of the boxes raised by that run. The loop
// stores the same five goods afresh for each case, picks some of them and confirms the grid's own
// selection before the command starts. The checks then look at picked rows and, for delete and
// move, at one that had to stay.
class MainFormCtrlSelection : public MainFormCommands {
protected:
    QString FolderOf(const QString& goods) const
    {
        // A missing row reads as "gone", so a row deleted for good cannot be taken for one moved
        // to the trash.
        const auto rows = Rows(u"SELECT フォルダＩＤ FROM 在庫データ WHERE 品番='%1'"_s.arg(goods));
        return rows.empty() ? u"gone"_s : rows[0][0];
    }
    // A click on the first goods number's row, then a Ctrl-click on each further one's.
    static void Pick(const QStringList& goods)
    {
        // The first click carries no modifier and so starts a new selection; the Ctrl-clicks add
        // to it.
        for (qsizetype i = 0; i < goods.size(); ++i)
            ClickCell(2, RowOf(goods[i]), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
};

TEST_F(MainFormCtrlSelection, EveryRowCommandTakesTheRowsPaintedAsSelected)
{
    const QString trash = QString::number(kTrashFolderID);
    struct Case {
        const char* command;
        QStringList picked;
        std::function<void()> run;
        std::function<void(const QStringList& boxes)> check;
    } const cases[] = {
        {"在庫削除",
         {u"C-1"_s, u"C-2"_s, u"S-1"_s},
         [this] {
             boxes_.Answer(vcl::IDYES);
             MainForm->DeleteStockBtn->click();
         },
         [this, &trash](const QStringList& boxes) {
             EXPECT_EQ(boxes, QStringList{u"選択されている在庫を削除してもよろしいですか"_s});
             for (const QString& goods : {u"C-1"_s, u"C-2"_s, u"S-1"_s})
                 EXPECT_EQ(FolderOf(goods), trash) << goods.toStdString();
             EXPECT_EQ(FolderOf(u"E-1"_s), u"0"_s) << "a row not picked stays";
         }},
        {"出庫",
         {u"ABC-1"_s, u"E-1"_s},
         [this] {
             // A delivery form for one item would mean that the command took a single row, so its
             // appearance alone fails the case.
             modal_.On<TDeliveryForm>([](TDeliveryForm& f) { ADD_FAILURE() << "one item's 出庫: " << f.GoodsTurn.toStdString(); });
             boxes_.Answer(vcl::IDNO);
             MainForm->ShipmentBtn->click();
         },
         [](const QStringList& boxes) {
             ASSERT_EQ(boxes.size(), 1);
             EXPECT_TRUE(boxes.front().startsWith(u"複数の在庫を出庫しようとしています。"_s)) << boxes.front().toStdString();
         }},
        {"在庫を移動",
         {u"ABC-1"_s, u"E-1"_s},
         [] {
             MainForm->PopupMenuPopup();
             MainForm->MoveStockMenu->actions().back()->trigger(); // the trash
         },
         [this, &trash](const QStringList& boxes) {
             EXPECT_EQ(boxes, QStringList());
             EXPECT_EQ(FolderOf(u"ABC-1"_s), trash);
             EXPECT_EQ(FolderOf(u"E-1"_s), trash);
             EXPECT_EQ(FolderOf(u"C-2"_s), u"0"_s) << "the row between them stays";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        for (const QString& goods : {u"ABC-1"_s, u"C-1"_s, u"C-2"_s, u"E-1"_s, u"S-1"_s})
            AddStockWithCount(goods, 5);
        ShowMainWindow();
        // The texts pile up over the cases; the count taken here lets mid() hand over this case's
        // boxes alone.
        const qsizetype before = Texts().size();
        Pick(c.picked);
        // All five goods are asserted, picked or not, so a failure after this point lies with the
        // command and not with the clicks.
        for (const QString& goods : {u"ABC-1"_s, u"C-1"_s, u"C-2"_s, u"E-1"_s, u"S-1"_s})
            ASSERT_EQ(MainForm->StockGrid->CheckSelectRow(RowOf(goods)), c.picked.contains(goods)) << goods.toStdString();
        c.run();
        c.check(Texts().mid(before));
    }
}

} // namespace
} // namespace testing_support
