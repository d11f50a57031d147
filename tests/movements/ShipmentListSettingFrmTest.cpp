// The history column dialogs on a project made from the template, offscreen: columns
// hidden, moved, renamed and resized through the real buttons and the list, colours read
// from the rendered list, the edit dialog answered by the test, and a failed save.
#include "controls/HistoryListView.h"
#include "controls/XnsGrid.h"
#include "model/ColumnSettings.h"
#include "model/FldDef.h"
#include "model/HistoryColumnLinks.h"
#include "movements/ShipDispItemEditFrm.h"
#include "movements/ShipmentListSettingFrm.h"
#include "tests/support/PixelInk.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/ScopedSeam.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// Drives the history column dialog on a template project through its list and buttons. SetUp reads
// the settings into OSets, sizes a grid from them, installs links that count what a save sets off,
// and then shows the form. A setting lives in three places the tests compare: the entry behind a
// list item, the global OSets and the stored table. Edits stay in the entries until Ok, which
// stores them and then updates OSets and the grid. A test calls ReadOSets(false) after Ok so that
// its last check sees what was stored and not what was left in memory.
class ShipmentListSetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project_.IsOpen());
        Tavrel::ReadOSets(false);
        // The count is worked out from OSets, so the read above has to come first.
        grid_.SetColCount(Tavrel::SetColFromOSets());
        // The grid link really resizes grid_, while the other two just count their calls, so a
        // test can tell that a save reached them exactly once or not at all.
        links_.emplace(Tavrel::SetHistoryColumnLinks,
                       Tavrel::HistoryColumnLinks{[this](int count) { grid_.SetColCount(count); },
                                                  [this] { ++titleRebuilds_; }, [this] { ++stockGridRefills_; }, {}});
        // The form was constructed with the fixture, before the settings were read, so it is shown
        // only after the settings and links are in place.
        form_.show();
    }

    // Looks in column 1, the standard name, which a rename leaves alone because it changes column
    // 2. The same search therefore still finds a renamed row. Gives nullptr when no row matches.
    QTreeWidgetItem* Item(const QString& standardName) const
    {
        const auto found = form_.StockListView->findItems(standardName, Qt::MatchExactly, 1);
        return found.isEmpty() ? nullptr : found.first();
    }
    QStringList Order() const
    {
        QStringList names;
        for (int row = 0; row < form_.StockListView->topLevelItemCount(); ++row)
            names << form_.StockListView->topLevelItem(row)->text(1);
        return names;
    }
    void Select(QTreeWidgetItem* item) const { form_.StockListView->setCurrentItem(item); }
    // Does one cell of the rendered list show that colour, as its fill or as the ink of its
    // text? Text is judged whatever the face: anti-aliased glyphs seldom hold the exact ink,
    // but their pixels lie on the mix of ink and fill, and a pixel at least 40 per cent ink
    // counts. Text of another colour lies off that mix.
    bool CellHolds(QTreeWidgetItem* item, int column, const QColor& colour) const
    {
        // The grab holds the list as painted, selection and text colours included. Item rectangles
        // and header positions are both in viewport coordinates, so they fit this image without an
        // offset.
        const QImage image = form_.StockListView->viewport()->grab().toImage();
        QRect rect = form_.StockListView->visualItemRect(item);
        // setLeft moves the left edge and keeps the right one, which changes the width. The width
        // must therefore be set after it.
        rect.setLeft(form_.StockListView->header()->sectionViewportPosition(column));
        rect.setWidth(form_.StockListView->header()->sectionSize(column));
        std::vector<QColor> pixels;
        std::map<QRgb, int> counts;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                // The rectangle is in logical pixels and the image in device pixels. At a ratio of
                // 2 the point (10, 5) reads image pixel (20, 10).
                const QColor pixel = image.pixelColor(x * image.devicePixelRatio(), y * image.devicePixelRatio());
                pixels.push_back(pixel);
                ++counts[pixel.rgb()];
            }
        }
        // A rectangle without height yields no pixels, and max_element on an empty map would
        // return end(), which must not be dereferenced.
        if (counts.empty())
            return false;
        // The most frequent colour is taken as the fill, since glyphs cover less of a cell than
        // its background: 900 white pixels and 60 black ones make the fill white.
        const QColor fill(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first);
        return std::any_of(pixels.begin(), pixels.end(),
                           [&](const QColor& pixel) { return pixel == colour || testing_support::ShowsInk(pixel, fill, colour); });
    }
    // Zero on a fresh project, because reading the settings stores nothing; a save brings it to
    // kOSetsCount.
    int StoredRows() const { return static_cast<int>(project_.Rows(QStringLiteral("SELECT * FROM 出庫表示設定")).size()); }

    testing_support::TemplateProject project_;
    XnsGrid grid_;
    int titleRebuilds_ = 0;
    int stockGridRefills_ = 0;
    // Empty until SetUp. It is declared after the grid and counters its lambdas use, so it is
    // destroyed before them.
    std::optional<testing_support::ScopedSeam<Tavrel::HistoryColumnLinks>> links_;
    TShipmentListSettingForm form_;
};

TEST_F(ShipmentListSetting, UncheckingAColumnHidesItInTheGridAndKeepsItsRank)
{
    const int columnsBefore = grid_.ColCount();
    QTreeWidgetItem* supplier = Item(QStringLiteral("仕入先"));
    ASSERT_NE(supplier, nullptr);
    ASSERT_TRUE(OSets[ofSupplier].IsDisp);
    const QString rank = supplier->text(0);
    const QRect rect = form_.StockListView->visualItemRect(supplier);
    // Selects the row 30 pixels in, past the check box, as the control for the next click, which
    // lands on the box at 8 pixels.
    QTest::mouseClick(form_.StockListView->viewport(), Qt::LeftButton, {}, QPoint(30, rect.center().y()));
    EXPECT_TRUE(TShipmentListSettingForm::EntryOf(supplier)->IsDisp) << "a click beside the check box";
    QTest::mouseClick(form_.StockListView->viewport(), Qt::LeftButton, {}, QPoint(8, rect.center().y()));
    EXPECT_FALSE(TShipmentListSettingForm::EntryOf(supplier)->IsDisp);
    EXPECT_TRUE(OSets[ofSupplier].IsDisp) << "nothing changes before Ok";

    form_.OkBtn->click();
    EXPECT_EQ(form_.ModalResult(), mrOk);
    EXPECT_FALSE(OSets[ofSupplier].IsDisp);
    // A hidden column has no place in the grid, marked by -1, and the grid gets one column fewer.
    EXPECT_EQ(OSets[ofSupplier].GridCol, -1);
    EXPECT_EQ(grid_.ColCount(), columnsBefore - 1);
    EXPECT_EQ(titleRebuilds_, 1);
    EXPECT_EQ(stockGridRefills_, 1);
    // The save stores a row for every column, not just for the one that was changed.
    EXPECT_EQ(StoredRows(), kOSetsCount);
    Tavrel::ReadOSets(false);
    EXPECT_FALSE(OSets[ofSupplier].IsDisp) << "stored";
    // Fills the list again from the settings, showing that hiding a column did not renumber it.
    form_.FormShow();
    EXPECT_EQ(Item(QStringLiteral("仕入先"))->text(0), rank);
}

TEST_F(ShipmentListSetting, UpAndDownMoveTheSelectedItemButNotPastTheEnds)
{
    const QStringList before = Order();
    // The first row cannot go up and the last cannot go down; both clicks must leave the order as
    // it was.
    Select(form_.StockListView->topLevelItem(0));
    form_.UpBtn->click();
    EXPECT_EQ(Order(), before);
    Select(form_.StockListView->topLevelItem(kOSetsCount - 1));
    form_.DownBtn->click();
    EXPECT_EQ(Order(), before);

    QTreeWidgetItem* second = form_.StockListView->topLevelItem(1);
    Select(second);
    form_.UpBtn->click();
    QStringList expected = before;
    expected.swapItemsAt(0, 1);
    EXPECT_EQ(Order(), expected);
    // The same item object is moved and not replaced by a new one, so a pointer to it stays valid.
    // Its rank in column 0 is renumbered from 1 at the top.
    EXPECT_EQ(form_.StockListView->topLevelItem(0), second);
    EXPECT_TRUE(second->isSelected()) << "the moved item stays selected";
    EXPECT_EQ(second->text(0), QStringLiteral("1"));
    // Works without selecting again because the selection travelled with the item.
    form_.DownBtn->click();
    EXPECT_EQ(Order(), before);
}

TEST_F(ShipmentListSetting, ADropOntoItselfOrFromElsewhereChangesNothing)
{
    const QStringList before = Order();
    QTreeWidgetItem* third = form_.StockListView->topLevelItem(2);
    Select(third);
    const QPoint onItself = form_.StockListView->visualItemRect(third).center();
    // The handler is called directly with the drag's source and the drop point, so no real drag
    // has to be simulated.
    form_.StockListViewDragDrop(form_.StockListView, onItself);
    EXPECT_EQ(Order(), before);
    const QPoint onFirst = form_.StockListView->visualItemRect(form_.StockListView->topLevelItem(0)).center();
    QWidget elsewhere;
    // The point is a valid row here, so it is the foreign source alone that makes the handler
    // ignore the drop.
    form_.StockListViewDragDrop(&elsewhere, onFirst);
    EXPECT_EQ(Order(), before);
    form_.StockListViewDragDrop(form_.StockListView, onFirst);
    // The two rows trade places: a, b, c becomes c, b, a. Inserting the dropped row before the
    // first would have left a at index 1.
    EXPECT_EQ(Order().first(), before[2]);
    EXPECT_EQ(Order()[2], before[0]);
}

TEST_F(ShipmentListSetting, ARenamedColumnIsDrawnRedUntilItHasItsStandardNameAgain)
{
    QTreeWidgetItem* supplier = Item(QStringLiteral("仕入先"));
    QTreeWidgetItem* other = Item(QStringLiteral("出庫先"));
    // Changes the entry directly, without a click; the painting reads the flag from there when the
    // list is next grabbed.
    TShipmentListSettingForm::EntryOf(other)->IsDisp = false;
    const QColor red(255, 0, 0), black(0, 0, 0), grey(128, 128, 128), blue(0, 0, 255);
    EXPECT_FALSE(CellHolds(supplier, 2, red));
    EXPECT_TRUE(CellHolds(supplier, 2, black));
    EXPECT_TRUE(CellHolds(supplier, 1, grey));
    EXPECT_TRUE(CellHolds(supplier, 3, blue));
    EXPECT_TRUE(CellHolds(other, 1, QColor(232, 232, 232))) << "an unchecked row is light grey";

    // The handler captures this by reference, so changing the text later makes the same handler
    // type another name in the second dialog.
    QString typed = QStringLiteral("取引先");
    ScriptedModal modal;
    modal.On<TShipDispItemEditForm>([&typed](TShipDispItemEditForm& edit) {
        EXPECT_EQ(edit.StdItemNameLbl->text(), QStringLiteral("仕入先"));
        edit.DispItemNameEdit->setText(typed);
        edit.OkBtn->click();
    });
    Select(supplier);
    form_.EditBtn->click();
    EXPECT_EQ(supplier->text(2), QStringLiteral("取引先"));
    EXPECT_TRUE(CellHolds(supplier, 2, red));
    EXPECT_TRUE(CellHolds(supplier, 0, QColor(166, 202, 240))) << "the selected row is sky blue";

    // Red depends on the display name differing from the standard one, not on the column having
    // been edited, so typing the standard name brings black back.
    typed = QStringLiteral("仕入先");
    form_.EditBtn->click();
    EXPECT_FALSE(CellHolds(supplier, 2, red));
    EXPECT_TRUE(CellHolds(supplier, 2, black));
    EXPECT_EQ(modal.Shown().size(), 2u);
}

TEST_F(ShipmentListSetting, LongNamesAreCutAndAnEmptyWidthKeepsTheWidth)
{
    QTreeWidgetItem* supplier = Item(QStringLiteral("仕入先"));
    // Taken before the edit, as the value that the emptied width field must leave in place.
    const int width = TShipmentListSettingForm::EntryOf(supplier)->Width;
    ScriptedModal modal;
    modal.On<TShipDispItemEditForm>([](TShipDispItemEditForm& edit) {
        edit.DispItemNameEdit->setText(QString(200, u'名'));
        edit.DispItemWidthEdit->clear();
        edit.OkBtn->click();
    });
    Select(supplier);
    form_.EditBtn->click();
    // Of the 200 characters typed, 127 are kept. The cut is already visible in the list and is the
    // same after the round trip through the table.
    EXPECT_EQ(supplier->text(2), QString(127, u'名'));
    EXPECT_EQ(supplier->text(3), QString::number(width));
    form_.OkBtn->click();
    Tavrel::ReadOSets(false);
    EXPECT_EQ(OSets[ofSupplier].GetDispName(), QString(127, u'名'));
    EXPECT_EQ(OSets[ofSupplier].Width, width);
}

TEST_F(ShipmentListSetting, CancelAfterMovesLeavesTheSettingsAndTableAlone)
{
    // A full copy of the settings, since the moves below change the ranks of several rows: index 3
    // goes up to 1 and back to 2, then the top row goes down by one.
    const std::vector<DFldStru> before = OSets;
    Select(form_.StockListView->topLevelItem(3));
    form_.UpBtn->click();
    form_.UpBtn->click();
    form_.DownBtn->click();
    Select(form_.StockListView->topLevelItem(0));
    form_.DownBtn->click();
    form_.CancelBtn->click();
    EXPECT_EQ(form_.ModalResult(), mrCancel);
    ASSERT_EQ(OSets.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(OSets[i].DispRank, before[i].DispRank) << i;
    EXPECT_EQ(StoredRows(), 0);
    EXPECT_EQ(titleRebuilds_, 0);
    form_.FormShow();
    // Showing the form again discards the cancelled moves, because the list is filled from the
    // untouched OSets.
    EXPECT_EQ(Item(QStringLiteral("仕入先"))->text(0), QString::number(before[ofSupplier].DispRank));
}

TEST_F(ShipmentListSetting, AFailedSaveIsReportedAndTheDialogStaysOpen)
{
    project_.Execute(QStringLiteral(
        "CREATE TRIGGER NoSave BEFORE INSERT ON 出庫表示設定 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // A save writes the changed columns onto their rows: refused as an insert or a change.
    project_.Execute(QStringLiteral(
        "CREATE TRIGGER NoSaveChange BEFORE UPDATE ON 出庫表示設定 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Taken before the click so that the grid position can be compared after the refused save.
    const std::vector<DFldStru> before = OSets;
    QTreeWidgetItem* supplier = Item(QStringLiteral("仕入先"));
    const QRect rect = form_.StockListView->visualItemRect(supplier);
    QTest::mouseClick(form_.StockListView->viewport(), Qt::LeftButton, {}, QPoint(8, rect.center().y()));
    ScriptedBoxes boxes;
    // Queued before Ok because the error box appears while the click is still being handled.
    boxes.Answer(1);
    form_.OkBtn->click();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_NE(form_.ModalResult(), mrOk);
    // OSets may take over the dialog's entries only once the save has succeeded; otherwise the
    // program would show columns the project does not hold. For the same reason neither link may
    // have been called.
    EXPECT_TRUE(OSets[ofSupplier].IsDisp) << "the settings in use stay as stored";
    EXPECT_EQ(OSets[ofSupplier].GridCol, before[ofSupplier].GridCol);
    EXPECT_EQ(titleRebuilds_, 0);
    EXPECT_EQ(stockGridRefills_, 0);
}

TEST(ShipDispItemEdit, ABlankNameIsRefusedAndTheWidthTakesDigitsOnly)
{
    TShipDispItemEditForm edit;
    edit.show();
    // Three spaces are not an empty string, yet they must be refused like one.
    edit.DispItemNameEdit->setText(QStringLiteral("   "));
    ScriptedBoxes boxes;
    boxes.Answer(1);
    edit.OkBtn->click();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("表示項目名を入力してください"));
    EXPECT_EQ(edit.ModalResult(), mrNone);

    edit.DispItemWidthEdit->clear();
    // Typed key by key so that the field's own filter acts. The letter, hyphen, space and comma
    // are dropped, leaving 1, 2, 3 and 4, and the 4 is cut because the field holds three digits.
    QTest::keyClicks(edit.DispItemWidthEdit, QStringLiteral("1a-2 ,34"));
    EXPECT_EQ(edit.DispItemWidthEdit->text(), QStringLiteral("123"));
    edit.DispItemNameEdit->setText(QStringLiteral("名"));
    edit.OkBtn->click();
    EXPECT_EQ(edit.ModalResult(), mrOk);
}

} // namespace

// A width pasted into the column's edit dialog in full-width digits is the column's width, in
// the list and in the stored settings. The half-width paste is the control.
TEST_F(ShipmentListSetting, AWidthPastedInFullWidthDigitsIsTheColumnsWidth)
{
    const struct {
        const char* name;
        QString pasted;
        int width;
    } cases[] = {
        {"half-width", QStringLiteral("120"), 120},
        {"full-width", QStringLiteral("１３０"), 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Looked up in each pass, since the form is shown again between the cases and an item from
        // the earlier pass may be gone.
        QTreeWidgetItem* supplier = Item(QStringLiteral("仕入先"));
        ScriptedModal modal;
        modal.On<TShipDispItemEditForm>([&](TShipDispItemEditForm& edit) {
            // Keyboard focus goes to a widget of the active window, so the dialog is activated
            // before the field asks for focus.
            QApplication::setActiveWindow(&edit);
            edit.DispItemWidthEdit->setFocus();
            // With the old width selected, the paste replaces it instead of being inserted beside
            // it.
            edit.DispItemWidthEdit->selectAll();
            QApplication::clipboard()->setText(c.pasted);
            // Pastes by shortcut, as a user would, so the text passes through the field's input
            // handling and not through setText.
            QTest::keyClick(edit.DispItemWidthEdit, Qt::Key_V, Qt::ControlModifier);
            edit.OkBtn->click();
        });
        Select(supplier);
        form_.EditBtn->click();
        EXPECT_EQ(supplier->text(3), QString::number(c.width));
        form_.OkBtn->click();
        Tavrel::ReadOSets(false);
        EXPECT_EQ(OSets[ofSupplier].Width, c.width);
        // Ok closed the dialog; the next case needs it open again.
        form_.show();
    }
    // The clipboard is shared by the whole process, so the pasted text is not left for later
    // tests.
    QApplication::clipboard()->clear();
}
