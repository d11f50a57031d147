// The goods master list's settings dialogs opened from the window's buttons: the column
// list (order by 上へ, 下へ and a dropped row, shown flags, widths through the width dialog,
// Ok, ｷｬﾝｾﾙ and a refused write) and the sort dialog's three keys.
#include "controls/HistoryListView.h"
#include "masters/GoodsMasterSettingFrm.h"
#include "model/masters/GoodsMasterView.h"
#include "tests/masters/GoodsMasterWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <algorithm>

namespace {

using masters_testing::GoodsMasterFrm;
using namespace Qt::StringLiterals;

using ListForm = TGoodsMasterListSettingForm;

// Each test opens the goods master window from the main window's menu and a settings dialog from
// that window. The saved state is the global GSets and SortGoodsMasterList, so the tests compare
// these before and after a dialog, while the dialog's own entries are read during the script.
class GoodsMasterSettingFrm : public GoodsMasterFrm {
protected:
    void SetUp() override
    {
        GoodsMasterFrm::SetUp();
        // The column settings as the window reads them at every showing.
        ASSERT_EQ(Tavrel::ReadGSets(false), 19);
    }
    // The dialog's script is registered before the button is clicked, because the click shows the
    // dialog modally and returns when it closes. A script that leaves the dialog open gets it
    // cancelled, so a test that presses neither Ok nor ｷｬﾝｾﾙ changes no settings.
    void OpenListSettings(const std::function<void(ListForm&)>& script)
    {
        OpenWindow([&](TGoodsMasterForm& form) {
            modal_.On<ListForm>([&](ListForm& dialog) {
                script(dialog);
                if (dialog.ModalResult() == mrNone)
                    dialog.CancelBtn->click();
            });
            form.GoodsMasterListSettingBtn->click();
        });
    }
    // Column 0 holds the order numbers, not the column names.
    static QStringList Captions(const ListForm& dialog)
    {
        QStringList captions;
        for (int i = 0; i < dialog.StockListView->topLevelItemCount(); ++i)
            captions << dialog.StockListView->topLevelItem(i)->text(0);
        return captions;
    }
    // RowOrder lists the column ids from top to bottom, so the position of an id in it is also its
    // row in the list. The id must be present: a missing one gives a position past the end and no
    // item.
    static QTreeWidgetItem* ItemOf(const ListForm& dialog, int id)
    {
        const std::vector<int> order = dialog.RowOrder();
        const auto at = std::find(order.begin(), order.end(), id) - order.begin();
        return dialog.StockListView->topLevelItem(static_cast<int>(at));
    }
    // The saved order, as column ids sorted by DispRank. The comparison uses an id as an index
    // into GSets, which holds as long as FieldID equals the position there. Columns of equal rank
    // stay in GSets order.
    static std::vector<int> ShownOrder()
    {
        std::vector<int> ids;
        for (const DFldStru& def : GSets)
            ids.push_back(def.FieldID);
        std::stable_sort(ids.begin(), ids.end(), [](int a, int b) {
            return GSets[static_cast<std::size_t>(a)].DispRank < GSets[static_cast<std::size_t>(b)].DispRank;
        });
        return ids;
    }
};

TEST_F(GoodsMasterSettingFrm, TheSelectedRowIsSkyBlueAndTheOthersKeepTheirBackground)
{
    OpenListSettings([&](ListForm& dialog) {
        THistoryListView& view = *dialog.StockListView;
        QTreeWidgetItem* const selected = view.topLevelItem(1);
        // The second row is selected so that the first can serve as the unselected one to compare
        // with.
        view.setCurrentItem(selected);
        ASSERT_TRUE(selected->isSelected());
        // The colours are read from the painted picture, so what counts is what is drawn, not what
        // the item's properties say.
        const QImage shown = view.viewport()->grab().toImage();
        // A point of the name column right of its text, in the selected row and in the row above.
        const auto backgroundOf = [&](QTreeWidgetItem* item) {
            const QRect cell = view.visualRect(view.indexFromItem(item, 1));
            return QColor(shown.pixel(cell.right() - 2, cell.center().y()));
        };
        EXPECT_EQ(backgroundOf(selected), QColor(0xA6, 0xCA, 0xF0));
        EXPECT_NE(backgroundOf(view.topLevelItem(0)), QColor(0xA6, 0xCA, 0xF0));
    });
}

TEST_F(GoodsMasterSettingFrm, RowsMoveByButtonsAndDropsAndKeepTheirSelection)
{
    const std::vector<int> start = ShownOrder();
    ASSERT_EQ(start.size(), 19u);
    // The captions are "0" to "18" from top to bottom. They belong to the places, so they must
    // read the same after a move.
    QStringList ranks;
    for (int i = 0; i < 19; ++i)
        ranks << QString::number(i);
    // Works on a copy of start: with rows a, b, c, swapped(1, 2) gives a, c, b.
    const auto swapped = [&](std::size_t a, std::size_t b) {
        std::vector<int> order = start;
        std::swap(order[a], order[b]);
        return order;
    };
    // selectedRow is a row of the starting order, and order is the full list of column ids
    // expected after the action.
    const struct {
        const char* name;
        std::size_t selectedRow;
        std::function<void(ListForm&)> act;
        std::vector<int> order;
    } cases[] = {
        {"上へ on the first row does nothing", 0, [](ListForm& d) { d.UpBtn->click(); }, start},
        {"下へ on the last row does nothing", 18, [](ListForm& d) { d.DownBtn->click(); }, start},
        {"上へ swaps with the row above", 2, [](ListForm& d) { d.UpBtn->click(); }, swapped(1, 2)},
        {"下へ swaps with the row below", 0, [](ListForm& d) { d.DownBtn->click(); }, swapped(0, 1)},
        {"a row dropped on another swaps the two", 0,
         [](ListForm& d) {
             // The drop handler is called directly with the list as the source and the centre of
             // row 3 as the point. Rows 0 and 3 trade places and those between stay: 0, 1, 2, 3
             // becomes 3, 1, 2, 0.
             d.StockListViewDragDrop(d.StockListView, d.StockListView->visualItemRect(d.StockListView->topLevelItem(3)).center());
         },
         swapped(0, 3)},
        {"a drop of something from outside moves nothing", 0,
         [](ListForm& d) {
             // The same point as in the case before with a button as the source, so the source
             // alone decides that nothing moves.
             d.StockListViewDragDrop(d.OkBtn, d.StockListView->visualItemRect(d.StockListView->topLevelItem(3)).center());
         },
         start},
        {"a row dropped on itself stays", 1,
         [](ListForm& d) {
             d.StockListViewDragDrop(d.StockListView, d.StockListView->visualItemRect(d.StockListView->topLevelItem(1)).center());
         },
         start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenListSettings([&](ListForm& dialog) {
            EXPECT_EQ(dialog.StockListView->dragDropMode(), QAbstractItemView::DragDrop) << "rows are dragged within the list";
            // The id of the column is kept, not its row, because the selection has to follow the
            // column. With 上へ on row 2 the column start[2] ends on row 1 and must still be the
            // selected one.
            const int moved = start[c.selectedRow];
            dialog.SelectEntry(moved);
            c.act(dialog);
            EXPECT_EQ(dialog.RowOrder(), c.order);
            EXPECT_EQ(Captions(dialog), ranks) << "the rows keep the order numbers 0 to 18";
            EXPECT_EQ(dialog.SelectedEntry(), moved);
        });
        // Each case can start from the same order because the dialog is cancelled and GSets is
        // left as it was.
        EXPECT_EQ(ShownOrder(), start) << "cancelled: the settings stay";
    }
}

TEST_F(GoodsMasterSettingFrm, WidthDialogTakesDigitsAndKeepsTheWidthWhenEmptiedOrCancelled)
{
    // "8a0" loses its letter and gives 80; "12345" stops after three digits and gives 123. An
    // empty field accepted with Ok and a 99 given up with ｷｬﾝｾﾙ both leave the earlier width.
    const struct {
        const char* name;
        const char* typed;
        bool ok;
        int width; // -1: the width the dialog showed before
    } cases[] = {
        {"digits only", "8a0", true, 80},
        {"three digits at most", "12345", true, 123},
        {"an emptied width keeps the width", "", true, -1},
        {"ｷｬﾝｾﾙ keeps the width", "99", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int before = -1;
        int width = -1;
        QString shown;
        QString standardName;
        OpenListSettings([&](ListForm& dialog) {
            // Entries is indexed by column id, not by row, so 1 is the same column that
            // SelectEntry(1) and ItemOf(dialog, 1) address.
            before = dialog.Entries()[1].Width;
            // Registered before EditBtn is clicked, since the click shows the width dialog and
            // returns after it has closed.
            modal_.On<TGoodsMasterDispItemEditForm>([&](TGoodsMasterDispItemEditForm& edit) {
                standardName = edit.StdItemNameEdit->Text();
                // The field opens with the present width; without clearing it the typed digits
                // would be mixed with the old ones.
                edit.DispItemWidthEdit->Clear();
                QTest::keyClicks(edit.DispItemWidthEdit, QString::fromLatin1(c.typed));
                (c.ok ? edit.OkBtn : edit.CancelBtn)->click();
            });
            dialog.SelectEntry(1);
            dialog.EditBtn->click();
            width = dialog.Entries()[1].Width;
            // The list shows the width in column 2 after a leading blank, as in " 80".
            shown = ItemOf(dialog, 1)->text(2);
        });
        EXPECT_EQ(standardName, GSets[1].GetFieldName());
        // -1 stands for the width read before the edit, so the test does not depend on the default
        // widths of the template.
        const int expected = c.width < 0 ? before : c.width;
        EXPECT_EQ(width, expected);
        EXPECT_EQ(shown, u" "_s + QString::number(expected));
    }
}

TEST_F(GoodsMasterSettingFrm, OkWritesTheColumnsCancelAndARefusedWriteKeepThem)
{
    AddMaster(u"AB-1"_s, u"ペン"_s);
    // Taken once before the loop. The case that writes must stay last, because after it GSets no
    // longer has this order and the expectations of a following case would be wrong.
    const std::vector<int> start = ShownOrder();
    const struct {
        const char* name;
        bool ok;
        bool refuse;
        bool written;
    } cases[] = {
        {"ｷｬﾝｾﾙ keeps nothing", false, false, false},
        {"a refused write shows a box and keeps the settings", true, true, false},
        {"Ok writes and rebuilds the window's grid", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refuse) {
            // A save writes the changed columns onto their rows: refused as an insert or a change.
            Exec(u"CREATE TRIGGER refuse BEFORE INSERT ON 商品マスタ表示設定 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
            Exec(u"CREATE TRIGGER refuseChange BEFORE UPDATE ON 商品マスタ表示設定 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        }
        // The answer is queued before the window opens, as the box appears while Ok is being
        // handled.
        if (c.refuse)
            boxes_.Answer(vcl::IDOK);
        // boxes_ keeps counting over the cases, so the check below looks at the increase: one box
        // for the refused write, none otherwise.
        const std::size_t boxes = boxes_.Shown().size();
        bool stayedOpen = false;
        QString firstTitle;
        int columns = 0;
        OpenWindow([&](TGoodsMasterForm& form) {
            modal_.On<ListForm>([&](ListForm& dialog) {
                // The first two columns change places and the third is hidden by its check.
                dialog.SelectEntry(start[0]);
                // The rows now begin start[1], start[0], start[2]. The third is not touched by the
                // move, so row 2 is still column start[2].
                dialog.DownBtn->click();
                QTreeWidgetItem* third = dialog.StockListView->topLevelItem(2);
                const QRect r = dialog.StockListView->visualItemRect(third);
                // The click goes to the check at the left edge of the row, at half its height, and
                // takes the same way as a user's click.
                QTest::mouseClick(dialog.StockListView->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 5, r.center().y()));
                EXPECT_FALSE(dialog.Entries()[static_cast<std::size_t>(start[2])].IsDisp);
                // A hidden column stays in the list and is marked by a grey background.
                EXPECT_EQ(third->background(1).color(), QColor(232, 232, 232));
                (c.ok ? dialog.OkBtn : dialog.CancelBtn)->click();
                // After a refused write the dialog has no modal result and stays on screen; it is
                // then cancelled, since otherwise the click that opened it would not return.
                stayedOpen = dialog.ModalResult() == mrNone;
                if (stayedOpen)
                    dialog.CancelBtn->click();
            });
            form.GoodsMasterListSettingBtn->click();
            // Read in the same showing of the window, right after the dialog has closed, so a new
            // title proves that the grid was rebuilt without reopening the window.
            firstTitle = form.StockGrid->GetCells(0, 0);
            columns = form.StockGrid->ColCount();
        });
        if (c.refuse) {
            // Left in place, the triggers would refuse the write that the next case expects to
            // succeed.
            Exec(u"DROP TRIGGER refuse"_s);
            Exec(u"DROP TRIGGER refuseChange"_s);
        }
        EXPECT_EQ(stayedOpen, c.refuse);
        EXPECT_EQ(boxes_.Shown().size(), boxes + (c.refuse ? 1 : 0));
        if (c.refuse) {
            EXPECT_TRUE(boxes_.Last().text.startsWith(u"商品マスタ表示設定の保存に失敗しました。"_s)) << boxes_.Last().text.toStdString();
        }
        const std::vector<int> order = ShownOrder();
        // With a write the first two columns have changed places; in both other cases the old
        // first column stays first, in GSets and in the grid's title.
        EXPECT_EQ(order[0], c.written ? start[1] : start[0]);
        EXPECT_EQ(GSets[static_cast<std::size_t>(start[2])].IsDisp, !c.written);
        EXPECT_EQ(firstTitle, Tavrel::GoodsMasterColumnTitle(c.written ? start[1] : start[0]));
        // 19 columns less the one hidden by its check.
        EXPECT_EQ(columns, c.written ? 18 : 19);
        // The next showing starts again from the settings.
        OpenListSettings([&](ListForm& dialog) { EXPECT_EQ(dialog.RowOrder(), order); });
    }
}

TEST_F(GoodsMasterSettingFrm, SortDialogRefusesRepeatsAndClosesTheGap)
{
    // An unused key is saved with an empty field name, which is what -1 stands for in savedIds.
    const auto name = [](int id) { return id < 0 ? QString() : GSets[static_cast<std::size_t>(id)].GetFieldName(); };
    // The gap case picks column 1 descending, nothing, then column 5 ascending. It is saved as
    // column 1 with -1, column 5 with 1 and an empty third key with 0. The refused cases need no
    // saved values, as their keys are checked to be untouched.
    const struct {
        const char* name;
        int keys[3]; // column ids, -1 "(なし)"
        bool descending[3];
        bool accepted;
        int savedIds[3];
        // 1 is ascending, -1 descending and 0 a key that is not set.
        int savedVects[3];
    } cases[] = {
        {"the same column first and second is refused", {0, 0, -1}, {}, false, {}, {}},
        {"second set, first and third both (なし) is refused", {-1, 1, -1}, {}, false, {}, {}},
        {"the same column first and third with no second is taken", {0, -1, 0}, {}, true, {0, 0, -1}, {1, 1, 0}},
        {"keys 1 and 3 are saved as keys 1 and 2", {1, -1, 5}, {true, false, false}, true, {1, 5, -1}, {-1, 1, 0}},
        {"three different columns", {0, 1, 2}, {false, true, false}, true, {0, 1, 2}, {1, -1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case so that a refused dialog can be recognised by all three keys
        // still being 0, and no accepted case sees the keys of the one before.
        SortGoodsMasterList = SortStru{};
        if (!c.accepted)
            boxes_.Answer(vcl::IDOK);
        const std::size_t boxes = boxes_.Shown().size();
        bool stayedOpen = false;
        std::vector<int> offered;
        OpenWindow([&](TGoodsMasterForm& form) {
            modal_.On<TGoodsMasterSortSettingForm>([&](TGoodsMasterSortSettingForm& dialog) {
                // The item data carries the column id, with -1 for "(なし)", so the offered columns
                // can be compared without their names.
                for (int item = 0; item < dialog.CBox[0]->ItemCount(); ++item)
                    offered.push_back(dialog.CBox[0]->itemData(item).toInt());
                for (int j = 0; j < 3; ++j) {
                    // The choice is looked up by its id, because the "(なし)" entry at the top
                    // shifts the item positions against the ids.
                    dialog.CBox[j]->SetItemIndex(dialog.CBox[j]->findData(c.keys[j]));
                    (c.descending[j] ? dialog.RBtnDesc[j] : dialog.RBtnAsc[j])->SetChecked(true);
                }
                dialog.SettingBtn->click();
                stayedOpen = dialog.ModalResult() == mrNone;
                if (stayedOpen)
                    dialog.CancelBtn->click();
            });
            form.SortSettingBtn->click();
        });
        EXPECT_EQ(stayedOpen, !c.accepted);
        EXPECT_EQ(boxes_.Shown().size(), boxes + (c.accepted ? 0 : 1));
        if (!c.accepted) {
            EXPECT_EQ(boxes_.Last().text, u"同一の項目は指定できません"_s);
            for (const SortKeyStru& key : SortGoodsMasterList.Keys)
                EXPECT_EQ(key.Vect, 0) << "refused and cancelled: the keys stay";
        } else {
            // All three keys are compared, including the unused ones, so a key left behind after
            // the gap is closed would be noticed.
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(SortGoodsMasterList.Keys[j].Vect, c.savedVects[j]) << j;
                EXPECT_EQ(SortGoodsMasterList.Keys[j].FldName, name(c.savedIds[j])) << j;
            }
        }
        // "(なし)" first, then the columns but the three photo columns.
        ASSERT_EQ(offered.size(), 17u);
        EXPECT_EQ(offered.front(), -1);
        EXPECT_EQ(*std::max_element(offered.begin(), offered.end()), 15);
    }
}

} // namespace

// A width pasted into the column's edit dialog in full-width digits is the column's width. The
// half-width paste is the control.
TEST_F(GoodsMasterSettingFrm, AWidthPastedInFullWidthDigitsIsTheColumnsWidth)
{
    const struct {
        const char* name;
        QString pasted;
        int width;
    } cases[] = {
        {"half-width", u"80"_s, 80},
        {"full-width", u"９０"_s, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int width = -1;
        OpenListSettings([&](ListForm& dialog) {
            modal_.On<TGoodsMasterDispItemEditForm>([&](TGoodsMasterDispItemEditForm& edit) {
                // The field gets the focus in an active window and its old width is selected, so
                // the paste replaces the width and is not inserted beside it.
                QApplication::setActiveWindow(&edit);
                edit.DispItemWidthEdit->setFocus();
                edit.DispItemWidthEdit->SelectAll();
                QApplication::clipboard()->setText(c.pasted);
                QTest::keyClick(edit.DispItemWidthEdit, Qt::Key_V, Qt::ControlModifier);
                edit.OkBtn->click();
            });
            dialog.SelectEntry(1);
            dialog.EditBtn->click();
            // Read while the list dialog is open: the entries belong to that dialog, and
            // OpenListSettings cancels it afterwards.
            width = dialog.Entries()[1].Width;
        });
        EXPECT_EQ(width, c.width);
    }
    // The clipboard outlives the dialogs, so the pasted digits are removed before another test can
    // meet them.
    QApplication::clipboard()->clear();
}
