// The folder tree of the panel: how it is built, what selecting a node loads, how it is
// drawn, and the four buttons that move the selected folder.
#include "foundation/nsLib.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Graphics.h"
#include "tests/mainwindow/StockFolderFormFixture.h"
#include "tests/support/ScriptedBoxes.h"

#include <QTest>

namespace {

using mainwindow_testing::Refresh;
using testing_support::ScriptedBoxes;

// The panel's tree.
class TStockFolderFormTree : public mainwindow_testing::StockFolderFormFixture {
protected:
    // 食品 (open) holds 菓子 (closed, holding 飴) and the virtual 売れ筋; 雑貨 is closed;
    // 迷子 names a parent that no longer exists.
    void AddTree() const
    {
        // The ranks run through the whole tree from top to bottom, children right after their
        // parent, and do not start again in each folder. The moves below are saved with the same
        // numbering.
        AddFolder(10, QStringLiteral("食品"), 0, 1, 1);
        AddFolder(11, QStringLiteral("菓子"), 10, 2, 0);
        AddFolder(12, QStringLiteral("飴"), 11, 3, 0);
        AddFolder(13, QStringLiteral("売れ筋"), 10, 4, 0, QStringLiteral("{V13}"));
        AddFolder(20, QStringLiteral("雑貨"), 0, 5, 0);
        AddFolder(30, QStringLiteral("迷子"), 99, 6, 0);
    }
};

TEST_F(TStockFolderFormTree, BuildsTheTreeUnderTheProjectWithTheTrashLast)
{
    AddTree();
    Load();
    // In this notation * marks the selected node, + an open one, and brackets hold the children,
    // which are listed for closed nodes too. 迷子, whose parent 99 is missing, is kept and placed
    // directly under the project.
    EXPECT_EQ(Shape(), QStringLiteral("試験案件*+[食品+[菓子[飴] 売れ筋] 雑貨 迷子 ごみ箱]"));
    EXPECT_EQ(Panel().windowTitle(), QStringLiteral("在庫フォルダ"));
    // The project and the trash look the same selected or not; a real folder changes from image 1
    // to 2 and a virtual one from 5 to 6.
    const struct {
        int folder;
        int image;
        int selectedImage;
    } images[] = {{0, 0, 0}, {10, 1, 2}, {13, 5, 6}, {999999, 3, 3}};
    for (const auto& c : images) {
        EXPECT_EQ(TStockTreeView::ImageIndex(Node(c.folder)), c.image) << c.folder;
        EXPECT_EQ(TStockTreeView::SelectedIndex(Node(c.folder)), c.selectedImage) << c.folder;
    }
    // Selecting the root listed its stock under the common condition.
    EXPECT_EQ(refreshes_, (std::vector<Refresh>{{0, QStringLiteral("COMMON"), {}}}));
}

TEST_F(TStockFolderFormTree, SelectsTheSavedFolderAfterTheRootAndFallsBackToTheRoot)
{
    AddTree();
    // Loading selects the root first and the saved folder after it, so 20 gives the list 0, 20.
    // Folder 12 shows that a folder inside closed ones is found as well. An unknown 77 or no saved
    // folder leaves the root.
    const struct {
        std::optional<int> saved;
        std::vector<int> listed;
    } cases[] = {{20, {0, 20}}, {12, {0, 12}}, {77, {0}}, {std::nullopt, {0}}};
    for (const auto& c : cases) {
        refreshes_.clear();
        Load(QStringLiteral("STANDARD"), c.saved);
        std::vector<int> listed;
        for (const Refresh& r : refreshes_)
            listed.push_back(r.folder);
        EXPECT_EQ(listed, c.listed) << (c.saved ? *c.saved : -1);
        EXPECT_EQ(SelectStockFolder.ID(), c.listed.back());
    }
}

TEST_F(TStockFolderFormTree, ClickingAFolderListsItUnderItsOwnCondition)
{
    AddTree();
    // Folder 13 carries the ID {V13} and is listed under that row with A*; folder 20 has none of
    // its own and uses COMMON.
    Exec(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('{V13}','A*')"));
    Exec(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('COMMON','')"));
    Load();
    refreshes_.clear();
    ClickNode(Node(13));
    ClickNode(Node(20));
    EXPECT_EQ(refreshes_, (std::vector<Refresh>{{13, QStringLiteral("{V13}"), QStringLiteral("A*")},
                                                {20, QStringLiteral("COMMON"), {}}}));
}

TEST_F(TStockFolderFormTree, AFailedListRefreshAfterASelectionIsReported)
{
    AddTree();
    Load();
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    // Set after Load, whose own refresh of the root would otherwise throw. The exception must not
    // leave the click: its text becomes the second line of the box.
    onRefresh_ = [] { throw Exception(QStringLiteral("disk I/O error")); };
    ClickNode(Node(20));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("フォルダ[雑貨]の在庫一覧の読み込みに失敗しました\ndisk I/O error"));
    // The selection is not taken back when the list fails, so it stays in step with the node
    // marked in the tree.
    EXPECT_EQ(SelectStockFolder.ID(), 20);
}

TEST_F(TStockFolderFormTree, TheSelectedFolderStaysHighlightedWithoutTheFocus)
{
    AddTree();
    Load(QStringLiteral("STANDARD"), 20);
    Panel().StockTreeView->clearFocus();
    ASSERT_FALSE(Panel().StockTreeView->hasFocus());
    const QImage shot = Panel().StockTreeView->viewport()->grab().toImage();
    // Takes the same spot in any folder's row, 22 pixels from the left and one below the top, so
    // two rows differ there by their highlight. visualItemRect is in viewport coordinates, which
    // is why the viewport is what gets grabbed.
    const auto textPoint = [&](int folder) {
        const QRect row = Panel().StockTreeView->visualItemRect(Node(folder));
        return QPoint(row.left() + 16 + 6, row.top() + 1);
    };
    EXPECT_EQ(shot.pixelColor(textPoint(20)), vcl::ToQColor(clBlue));
    EXPECT_NE(shot.pixelColor(textPoint(10)), vcl::ToQColor(clBlue));
}

// The messages and the help name a virtual folder by its colour, blue: its pictures are
// blue and no other node's is, so the name points at one kind of node.
TEST_F(TStockFolderFormTree, OnlyTheVirtualFolderIsDrawnBlue)
{
    AddTree();
    Load();
    // One pixel of the picture decides. A grey has the hue -1 in Qt and so falls outside 200 to
    // 250; the saturation limit also keeps out pale tints.
    const auto isBlue = [&](int image) {
        const QColor body = Panel().StockTreeView->Images.at(static_cast<std::size_t>(image)).pixelColor(8, 9);
        return body.hue() >= 200 && body.hue() <= 250 && body.saturation() > 60;
    };
    const struct {
        int folder;
        bool blue;
    } nodes[] = {{0, false}, {10, false}, {13, true}, {999999, false}};
    for (const auto& c : nodes) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(isBlue(TStockTreeView::ImageIndex(Node(c.folder))), c.blue);
        // The selected picture is checked as well, since the colour must not change the kind of
        // node when it is clicked.
        EXPECT_EQ(isBlue(TStockTreeView::SelectedIndex(Node(c.folder))), c.blue);
    }
}

// Each move: the folder to select, the button, the tree and the stored folders after it.
struct MoveCase {
    const char* name;
    int folder;
    // A pointer to the member, so that the table names a button without needing the panel; it is
    // applied to Panel() at the click.
    TSpeedButton* ::TStockFolderForm::*button;
    const char* shape;
    // The rows as ID, name, parent, rank and open state: 10:食品:0:2:1 is folder 10 in the root,
    // second in rank and open.
    QStringList stored;
};

TEST_F(TStockFolderFormTree, MovesTheSelectedFolderAndSavesTheTree)
{
    // Left puts 売れ筋 right behind its old parent 食品, so its parent goes from 10 to 0. Right makes
    // 雑貨 the last child of the folder above it, so its parent goes from 0 to 10. Up carries 雑貨
    // past 食品 with everything in it.
    const MoveCase cases[] = {
        {"up", 20, &::TStockFolderForm::UpBtn, "試験案件+[雑貨* 食品+[菓子[飴] 売れ筋] 迷子 ごみ箱]",
         {"20:雑貨:0:1:0", "10:食品:0:2:1", "11:菓子:10:3:0", "12:飴:11:4:0", "13:売れ筋:10:5:0", "30:迷子:0:6:0"}},
        {"down before the trash", 20, &::TStockFolderForm::DownBtn, "試験案件+[食品+[菓子[飴] 売れ筋] 迷子 雑貨* ごみ箱]",
         {"10:食品:0:1:1", "11:菓子:10:2:0", "12:飴:11:3:0", "13:売れ筋:10:4:0", "30:迷子:0:5:0", "20:雑貨:0:6:0"}},
        {"left", 13, &::TStockFolderForm::LeftBtn, "試験案件+[食品+[菓子[飴]] 売れ筋* 雑貨 迷子 ごみ箱]",
         {"10:食品:0:1:1", "11:菓子:10:2:0", "12:飴:11:3:0", "13:売れ筋:0:4:0", "20:雑貨:0:5:0", "30:迷子:0:6:0"}},
        {"right", 20, &::TStockFolderForm::RightBtn, "試験案件+[食品+[菓子[飴] 売れ筋 雑貨*] 迷子 ごみ箱]",
         {"10:食品:0:1:1", "11:菓子:10:2:0", "12:飴:11:3:0", "13:売れ筋:10:4:0", "20:雑貨:10:5:0", "30:迷子:0:6:0"}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before saved its move, so the stored tree is built again from nothing.
        Exec(QStringLiteral("DELETE FROM 在庫フォルダ"));
        AddTree();
        Load(QStringLiteral("STANDARD"), c.folder);
        refreshes_.clear();
        (Panel().*c.button)->click();
        EXPECT_EQ(Shape(), QString::fromUtf8(c.shape));
        // A move numbers the whole tree again: after the first case 雑貨 has rank 1 and 食品 with its
        // contents has moved from 1 to 4 down to 2 to 5.
        EXPECT_EQ(StoredFolders(), c.stored);
        // A move does not refresh the list.
        EXPECT_TRUE(refreshes_.empty());
    }
}

TEST_F(TStockFolderFormTree, MovesThatCannotBeMadeDoNothingAndSaveNothing)
{
    // Folder 30 is the last real one, and moving it down would put it behind the trash, which has
    // to stay last. Right needs a folder above on the same level, which a first child lacks.
    const struct {
        const char* name;
        int folder;
        TSpeedButton* ::TStockFolderForm::*button;
    } cases[] = {
        {"up on the first child", 11, &::TStockFolderForm::UpBtn},
        {"up on the root", 0, &::TStockFolderForm::UpBtn},
        {"up on the trash", 999999, &::TStockFolderForm::UpBtn},
        {"down on the last child", 13, &::TStockFolderForm::DownBtn},
        {"down on the second-to-last", 30, &::TStockFolderForm::DownBtn},
        {"down on the root", 0, &::TStockFolderForm::DownBtn},
        {"down on the trash", 999999, &::TStockFolderForm::DownBtn},
        {"left on a top-level folder", 10, &::TStockFolderForm::LeftBtn},
        {"left on the root", 0, &::TStockFolderForm::LeftBtn},
        {"left on the trash", 999999, &::TStockFolderForm::LeftBtn},
        {"right on the first child", 11, &::TStockFolderForm::RightBtn},
        {"right on the root", 0, &::TStockFolderForm::RightBtn},
        {"right on the trash", 999999, &::TStockFolderForm::RightBtn},
    };
    AddTree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ranks grow by 100 with each case and are not set back: all rows shift alike, so the
        // order and the tree stay the same.
        Load(QStringLiteral("STANDARD"), c.folder);
        // A save would write the rank back.
        Exec(QStringLiteral("UPDATE 在庫フォルダ SET RANK=RANK+100"));
        const QString before = Shape();
        (Panel().*c.button)->click();
        EXPECT_EQ(Shape(), before);
        // A save would number the rows from 1, so a single rank below 100 gives it away even when
        // the tree looks unchanged.
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM 在庫フォルダ WHERE RANK<100"))[0][0], QStringLiteral("0"));
    }
}

TEST_F(TStockFolderFormTree, ARefusedSaveAfterAMoveIsReportedAndTheStoredTreeShownAgain)
{
    AddTree();
    Load(QStringLiteral("STANDARD"), 20);
    const QStringList stored = StoredFolders();
    // A move writes the moved folders' rows.
    Refuse(QStringLiteral("UPDATE"), QStringLiteral("在庫フォルダ"));
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    refreshes_.clear();
    Panel().RightBtn->click();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("フォルダ情報の保存に失敗しました"));
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(StoredFolders(), stored);
    // Without loading again, 雑貨 would be shown inside 食品, where the button had put it, although
    // the stored row still has the root as its parent.
    EXPECT_EQ(Shape(), QStringLiteral("試験案件+[食品+[菓子[飴] 売れ筋] 雑貨* 迷子 ごみ箱]"));
    // The list in memory must be back as well, or the next save would write the refused move. With
    // the project at 0, entry 5 is 雑貨.
    EXPECT_EQ(StockFolderList[5].PARENT.value, 0);
    // The folder is selected again, which lists it again.
    EXPECT_EQ(refreshes_, (std::vector<Refresh>{{20, QStringLiteral("COMMON"), {}}}));
}

} // namespace
