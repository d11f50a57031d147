// The folder commands of the panel's menus: new real and virtual folders, the search
// condition of a virtual folder, rename, delete and emptying the trash box.
#include "mainwindow/SearchFrm.h"
#include "tests/mainwindow/StockFolderFormFixture.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

namespace {

using mainwindow_testing::AskedName;
using mainwindow_testing::Refresh;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// The panel's folder commands.
class TStockFolderFormCommands : public mainwindow_testing::StockFolderFormFixture {
protected:
    // Right-clicks the node and picks an item of the menu that pops up.
    void Pick(QTreeWidgetItem* node, QMenu* ::TStockFolderForm::*menu, QAction* ::TStockFolderForm::*item)
    {
        // Both visibility checks come before the trigger, so a test fails when the panel hides the
        // item for this node. A failed ASSERT leaves Pick alone; the calling test goes on with its
        // next line.
        RightClickNode(node);
        ASSERT_TRUE((Panel().*menu)->isVisible());
        ASSERT_TRUE((Panel().*item)->isVisible());
        (Panel().*item)->trigger();
        (Panel().*menu)->hide();
    }
    // The text is appended right after FROM, so a caller may pass a WHERE clause along with the
    // table name.
    int StoredCount(const QString& table) const
    {
        return Rows(QStringLiteral("SELECT COUNT(*) FROM ") + table)[0][0].toInt();
    }
};

// Folder IDs go on from the highest stored one: 10 and 11 exist, so the two new folders get 12 and
// then 13.
TEST_F(TStockFolderFormCommands, ANewFolderGoesAboveTheTrashOrBecomesTheLastChildOfItsFolder)
{
    AddFolder(10, QStringLiteral("食品"), 0, 1);
    AddFolder(11, QStringLiteral("菓子"), 10, 2);
    Load();
    ScriptedModal modal;
    AnswerName(modal, QStringLiteral("雑貨"));
    Pick(Node(0), &::TStockFolderForm::RootNodeMenu, &::TStockFolderForm::NewFolderMenu);
    EXPECT_EQ(asked_, (std::vector<AskedName>{{QStringLiteral("新しいフォルダ"), QStringLiteral("新しいフォルダ名を入力"),
                                                QStringLiteral("フォルダ名"), {}, 32}}));
    EXPECT_EQ(Shape(), QStringLiteral("試験案件*+[食品[菓子] 雑貨 ごみ箱]"));
    // The trash box is a node of the tree but has no row in the table, so the new folder takes the
    // last rank, 3.
    EXPECT_EQ(StoredFolders(), (QStringList{"10:食品:0:1:0", "11:菓子:10:2:0", "12:雑貨:0:3:0"}));

    AnswerName(modal, QStringLiteral("和菓子"));
    Pick(Node(10), &::TStockFolderForm::FolderNodeMenu, &::TStockFolderForm::NewFolderFromFolderMenu);
    // Pick has already hidden the menu, but an action keeps its own visible flag, so this still
    // tells whether the item was offered for a real folder.
    EXPECT_FALSE(Panel().VirtualSrchCondMenu->isVisible());
    // The right click selected 食品, and it stays selected: the new child is shown but not chosen.
    // Ranks run down the tree through all levels, so 和菓子 gets 3, right after its sibling 菓子, and
    // 雑貨 moves from 3 to 4.
    EXPECT_EQ(Shape(), QStringLiteral("試験案件+[食品*+[菓子 和菓子] 雑貨 ごみ箱]"));
    // The parent opens after the save; its open flag is stored with the next change.
    EXPECT_EQ(StoredFolders(), (QStringList{"10:食品:0:1:0", "11:菓子:10:2:0", "13:和菓子:10:3:0", "12:雑貨:0:4:0"}));
    EXPECT_EQ(TStockTreeView::ImageIndex(Node(13)), 1);
    EXPECT_EQ(refreshes_.back(), (Refresh{10, QStringLiteral("COMMON"), {}}));
}

TEST_F(TStockFolderFormCommands, ATakenNameCreatesNothing)
{
    AddFolder(10, QStringLiteral("食品"), 0, 1);
    Load();
    const struct {
        QAction* ::TStockFolderForm::*item;
        const char* name;
        const char* message;
    } cases[] = {
        {&::TStockFolderForm::NewFolderMenu, "食品", "フォルダ[食品]の作成に失敗しました"},
        {&::TStockFolderForm::NewFolderMenu, "ごみ箱", "フォルダ[ごみ箱]の作成に失敗しました"},
        {&::TStockFolderForm::NewVirtualFolderMenu, "食品", "仮想フォルダ[食品]の作成に失敗しました"},
        {&::TStockFolderForm::NewVirtualFolderMenu, "ごみ箱", "仮想フォルダ[ごみ箱]の作成に失敗しました"},
    };
    // Tree and table are noted once before the loop, because no case may change them and every
    // case is compared with the same state.
    const QString shape = Shape();
    const QStringList stored = StoredFolders();
    for (const auto& c : cases) {
        ScriptedModal modal;
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        AnswerName(modal, QString::fromUtf8(c.name));
        Pick(Node(0), &::TStockFolderForm::RootNodeMenu, c.item);
        // Last() needs a box to have been shown, so a missing one ends the test here.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(Shape(), shape);
        EXPECT_EQ(StoredFolders(), stored);
        // The list in memory holds the root, 食品 and the trash box. A fourth entry would mean that
        // the refused folder was left behind in it.
        EXPECT_EQ(StockFolderList.size(), 3u);
    }
}

TEST_F(TStockFolderFormCommands, AVirtualFolderGetsItsOwnSearchIdAndOpensTheSearchDialog)
{
    // The command shows the form that the global SearchForm points to, so a local form takes its
    // place before the panel is used.
    TSearchForm search;
    TSearchForm* const previous = std::exchange(SearchForm, &search);
    Load();
    ScriptedModal modal;
    AnswerName(modal, QStringLiteral("売れ筋"));
    Pick(Node(0), &::TStockFolderForm::RootNodeMenu, &::TStockFolderForm::NewVirtualFolderMenu);
    EXPECT_EQ(asked_.back(), (AskedName{QStringLiteral("新しい仮想フォルダ名入力"), QStringLiteral("新しい仮想フォルダ名"),
                                        QStringLiteral("フォルダ名"), {}, 32}));
    // The query has no WHERE and must give a single row, which also shows that the root and the
    // trash box are not stored here.
    const auto rows = Rows(QStringLiteral("SELECT フォルダＩＤ,名称,VIRTUAL FROM 在庫フォルダ"));
    ASSERT_EQ(rows.size(), 1u);
    const QString searchId = rows[0][2];
    // The search ID is a GUID in braces with upper-case hex digits, in groups of 8, 4, 4, 4 and
    // 12.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(searchId).hasMatch())
        << searchId.toStdString();
    // No condition is stored for it yet.
    EXPECT_EQ(StoredCount(QStringLiteral("検索条件マスタ WHERE 検索ID='") + searchId + u'\''), 0);
    // The ID is read back from the row, so the test does not depend on the number the new folder
    // was given.
    QTreeWidgetItem* node = Node(rows[0][0].toInt());
    // A virtual folder has its own pair of images, 5 and 6 when selected, where a real folder
    // shows 1.
    EXPECT_EQ(TStockTreeView::ImageIndex(node), 5);
    EXPECT_EQ(TStockTreeView::SelectedIndex(node), 6);

    // Creating the folder does not show the search dialog; that takes the separate menu command
    // picked next.
    EXPECT_FALSE(search.isVisible());
    Pick(node, &::TStockFolderForm::FolderNodeMenu, &::TStockFolderForm::VirtualSrchCondMenu);
    // A virtual folder is refreshed with its own search ID, where real folders and the root use
    // COMMON.
    EXPECT_EQ(refreshes_.back(), (Refresh{rows[0][0].toInt(), searchId, {}}));
    EXPECT_TRUE(search.isVisible());
    search.hide();
    SearchForm = previous;
}

TEST_F(TStockFolderFormCommands, AnotherSetOffersOnlyVirtualFolders)
{
    AddSet(QStringLiteral("{S1}"), QStringLiteral("倉庫"), 1);
    AddFolder(50, QStringLiteral("仮想"), 0, 1, 0, QStringLiteral("{V50}"), QStringLiteral("{S1}"));
    // An empty search ID is stored as NULL, which makes 51 a real folder, so it is offered no
    // search condition in the cases below.
    AddFolder(51, QStringLiteral("普通"), 0, 2, 0, {}, QStringLiteral("{S1}"));
    Load(QStringLiteral("{S1}"));
    // In the set {S1} the root's menu drops the command for real folders but keeps the one for
    // virtual folders.
    RightClickNode(Node(0));
    EXPECT_FALSE(Panel().NewFolderMenu->isVisible());
    EXPECT_TRUE(Panel().NewVirtualFolderMenu->isVisible());
    Panel().RootNodeMenu->hide();
    const struct {
        int folder;
        bool searchCondition;
    } cases[] = {{50, true}, {51, false}};
    for (const auto& c : cases) {
        RightClickNode(Node(c.folder));
        EXPECT_FALSE(Panel().NewFolderFromFolderMenu->isVisible()) << c.folder;
        EXPECT_TRUE(Panel().NewVirtualFolderFromFolderMenu->isVisible()) << c.folder;
        EXPECT_EQ(Panel().VirtualSrchCondMenu->isVisible(), c.searchCondition) << c.folder;
        Panel().FolderNodeMenu->hide();
    }
    ScriptedModal modal;
    AnswerName(modal, QStringLiteral("季節"));
    Pick(Node(50), &::TStockFolderForm::FolderNodeMenu, &::TStockFolderForm::NewVirtualFolderFromFolderMenu);
    // The new child comes directly after its parent: 季節 takes rank 2 and 普通 moves from 2 to 3,
    // although 普通 has the lower ID.
    EXPECT_EQ(StoredFolders(QStringLiteral("{S1}")), (QStringList{"50:仮想:0:1:0", "52:季節:50:2:0", "51:普通:0:3:0"}));
}

TEST_F(TStockFolderFormCommands, ARefusedSaveAfterANewFolderLeavesNoFolderOnScreenOnly)
{
    AddFolder(10, QStringLiteral("食品"), 0, 1);
    Load();
    const QString shape = Shape();
    // The trigger is added after Load, so the panel starts from a good state and meets the failure
    // at its own INSERT.
    Refuse(QStringLiteral("INSERT"), QStringLiteral("在庫フォルダ"));
    ScriptedModal modal;
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    AnswerName(modal, QStringLiteral("雑貨"));
    Pick(Node(0), &::TStockFolderForm::RootNodeMenu, &::TStockFolderForm::NewFolderMenu);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("フォルダ情報の保存に失敗しました"));
    // The shape also holds the selection mark, so the root must still be selected after the failed
    // save.
    EXPECT_EQ(Shape(), shape);
    EXPECT_EQ(StockFolderList.size(), 3u);
    EXPECT_EQ(StoredFolders(), (QStringList{"10:食品:0:1:0"}));
    // A second try with the same name is not refused as taken once the table takes it again.
    Exec(QStringLiteral("DROP TRIGGER refuse_INSERT"));
    AnswerName(modal, QStringLiteral("雑貨"));
    Pick(Node(0), &::TStockFolderForm::RootNodeMenu, &::TStockFolderForm::NewFolderMenu);
    // The new folder gets 11, the next number after 10: the failed try used up no ID.
    EXPECT_EQ(StoredFolders(), (QStringList{"10:食品:0:1:0", "11:雑貨:0:2:0"}));
}

TEST_F(TStockFolderFormCommands, RenamesAFolderUnlessTheNameIsTakenOrUnchanged)
{
    const struct {
        const char* name;
        // No value means that the dialog is left with Cancel; a value is typed in and confirmed.
        std::optional<QString> answer;
        const char* box; // null: none
        const char* stored;
        const char* takenMeanwhile = nullptr; // a folder's name another copy stores after the list was read
    } cases[] = {
        {"a new name", QStringLiteral("青果"), nullptr, "青果"},
        {"another folder's name", QStringLiteral("菓子"), "フォルダ[食品]の名称変更に失敗しました", "食品"},
        {"the trash box's name", QStringLiteral("ごみ箱"), "フォルダ[食品]の名称変更に失敗しました", "食品"},
        {"the same name", QStringLiteral("食品"), nullptr, "食品"},
        {"cancelled", std::nullopt, nullptr, "食品"},
        {"a name another copy gave a folder since the list was read", QStringLiteral("青果"),
         "フォルダ[食品]の名称変更に失敗しました", "食品", "青果"},
        // A name is taken only as it stands: letter case and width make another name.
        {"another folder's name in other letter case", QStringLiteral("Shop"), nullptr, "Shop"},
        {"another folder's full-width name in other letter case", QStringLiteral("ｓｈｏｐ"), nullptr, "ｓｈｏｐ"},
        {"another folder's name exactly, beside one in other case", QStringLiteral("SHOP"),
         "フォルダ[食品]の名称変更に失敗しました", "食品"},
        {"a name in other case than one another copy gave meanwhile", QStringLiteral("Fruit"), nullptr, "Fruit", "FRUIT"},
        {"a full-width name in other case than one another copy gave meanwhile", QStringLiteral("ｆｒｕｉｔ"), nullptr,
         "ｆｒｕｉｔ", "ＦＲＵＩＴ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the table also removes the row 12 that the other copy may have stored in the
        // case before, so each case starts from the same four folders.
        Exec(QStringLiteral("DELETE FROM 在庫フォルダ"));
        AddFolder(10, QStringLiteral("食品"), 0, 1);
        AddFolder(11, QStringLiteral("菓子"), 0, 2);
        AddFolder(14, QStringLiteral("SHOP"), 0, 4);
        AddFolder(15, QStringLiteral("ＳＨＯＰ"), 0, 5);
        Load();
        // This runs after Load, so the panel's list does not know the name. The rename can be
        // refused here just by asking the table again. Folder 12 with rank 3 fits the gap left
        // between 11 and 14.
        if (c.takenMeanwhile)
            testing_support::InAnotherCopy(
                QStringLiteral("INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,VIRTUAL,FSID) "
                               "VALUES (12,'%1',0,3,0,NULL,'STANDARD')")
                    .arg(QString::fromUtf8(c.takenMeanwhile)));
        ScriptedModal modal;
        ScriptedBoxes boxes;
        // An answer is prepared just for the cases that expect a box; an unchanged name and a
        // cancelled dialog must end without one.
        if (c.box)
            boxes.Answer(vcl::IDOK);
        asked_.clear();
        AnswerName(modal, c.answer);
        Pick(Node(10), &::TStockFolderForm::FolderNodeMenu, &::TStockFolderForm::ChangeFolderNameMenu);
        // The dialog is shown in every case, starts with the current name and takes at most 32
        // characters.
        EXPECT_EQ(asked_, (std::vector<AskedName>{{QStringLiteral("フォルダ名編集"), QStringLiteral("変更後のフォルダ名入力"),
                                                    QStringLiteral("フォルダ名"), QStringLiteral("食品"), 32}}));
        EXPECT_EQ(boxes.Shown().size(), c.box ? 1u : 0u);
        // The count above is an EXPECT and lets the loop go on, so the list is checked again
        // before Last() is used.
        if (c.box && !boxes.Shown().empty()) {
            EXPECT_EQ(boxes.Last().text, QString::fromUtf8(c.box));
        }
        EXPECT_EQ(Rows(QStringLiteral("SELECT 名称 FROM 在庫フォルダ WHERE フォルダＩＤ=10"))[0][0], QString::fromUtf8(c.stored));
        // Table and tree must agree: after a refusal the node still shows 食品, not the name that
        // was typed.
        EXPECT_EQ(Node(10)->text(0), QString::fromUtf8(c.stored));
        EXPECT_EQ(SelectStockFolder.ID(), 10);
    }
}

TEST_F(TStockFolderFormCommands, DeletingARealFolderMovesItsStockToTheRootAndLeavesItsChildren)
{
    AddFolder(10, QStringLiteral("食品"), 0, 1, 1);
    AddFolder(11, QStringLiteral("菓子"), 10, 2);
    AddStock(QStringLiteral("A1"), 10);
    AddStock(QStringLiteral("A2"), 11);
    Load();
    ScriptedBoxes boxes;
    // The answers are used in order: No for the first delete, Yes for the second.
    boxes.Answer(vcl::IDNO).Answer(vcl::IDYES);
    Pick(Node(10), &::TStockFolderForm::FolderNodeMenu, &::TStockFolderForm::DeleteFolderMenu);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("フォルダ[食品]を削除してもよろしいですか。\n"
                                                "(※)フォルダに存在する在庫情報はルートフォルダに移動します。"));
    EXPECT_EQ(boxes.Last().buttons, static_cast<unsigned>(vcl::MB_YESNO));
    // After No both folders are still stored.
    EXPECT_EQ(StoredFolders().size(), 2);
    // The first pick already selected folder 10, so after this the list holds just what the
    // confirmed delete asks for.
    refreshes_.clear();
    Pick(Node(10), &::TStockFolderForm::FolderNodeMenu, &::TStockFolderForm::DeleteFolderMenu);
    // The child keeps its PARENT value 10 although that folder is gone, and its rank stays 2.
    EXPECT_EQ(StoredFolders(), (QStringList{"11:菓子:10:2:0"}));
    EXPECT_EQ(FolderOfStock(QStringLiteral("A1")), QStringLiteral("0"));
    // Only stock lying directly in the deleted folder moves; A2 stays in the child folder 11.
    EXPECT_EQ(FolderOfStock(QStringLiteral("A2")), QStringLiteral("11"));
    // A folder whose parent no longer exists is shown directly under the root.
    EXPECT_EQ(Shape(), QStringLiteral("試験案件*+[菓子 ごみ箱]"));
    EXPECT_EQ(refreshes_, (std::vector<Refresh>{{0, QStringLiteral("COMMON"), {}}}));
}

TEST_F(TStockFolderFormCommands, DeletingAVirtualFolderDeletesItsConditionOnly)
{
    AddFolder(13, QStringLiteral("売れ筋"), 0, 1, 0, QStringLiteral("{V13}"));
    // The condition is tied to the folder by the search ID, the same {V13} that the folder has in
    // VIRTUAL.
    Exec(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('{V13}','A*')"));
    AddStock(QStringLiteral("A1"), 0);
    Load();
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDYES);
    Pick(Node(13), &::TStockFolderForm::FolderNodeMenu, &::TStockFolderForm::DeleteFolderMenu);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("仮想フォルダ[売れ筋]を削除してもよろしいですか。\n"
                                                "(※)フォルダを削除しても在庫情報には変化はありません。"));
    EXPECT_TRUE(StoredFolders().isEmpty());
    EXPECT_EQ(StoredCount(QStringLiteral("検索条件マスタ WHERE 検索ID='{V13}'")), 0);
    // The stock lies in the root, not in the virtual folder, and deleting the folder does not move
    // it.
    EXPECT_EQ(FolderOfStock(QStringLiteral("A1")), QStringLiteral("0"));
}

TEST_F(TStockFolderFormCommands, ARefusedDeleteIsReportedAndChangesNothing)
{
    AddFolder(10, QStringLiteral("食品"), 0, 1);
    AddStock(QStringLiteral("A1"), 10);
    Load();
    Refuse(QStringLiteral("DELETE"), QStringLiteral("在庫フォルダ"));
    ScriptedBoxes boxes;
    // Two boxes follow each other: Yes to the question, then OK to the failure message, which is
    // the one Last() gives.
    boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
    Pick(Node(10), &::TStockFolderForm::FolderNodeMenu, &::TStockFolderForm::DeleteFolderMenu);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("フォルダ[食品]の削除に失敗しました"));
    EXPECT_EQ(StoredFolders(), (QStringList{"10:食品:0:1:0"}));
    // The stock must still be in folder 10. A refused delete may not leave it moved to the root
    // while its folder lives on.
    EXPECT_EQ(FolderOfStock(QStringLiteral("A1")), QStringLiteral("10"));
}

TEST_F(TStockFolderFormCommands, EmptiesTheTrashForGoodOnlyOnYes)
{
    AddStock(QStringLiteral("T1"), 999999);
    AddStock(QStringLiteral("K1"), 0);
    // T1 also gets a receipt history row, which has to go together with the stock when the trash
    // is emptied.
    Exec(QStringLiteral("INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別) VALUES ('W1','T1',1,'2024/01/01','120000',0)"));
    Load();
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDNO);
    Pick(Node(999999), &::TStockFolderForm::TrushBoxMenu, &::TStockFolderForm::VoidTrushBoxMenu);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ごみ箱にある在庫情報を削除すると復活できません。\nごみ箱を空にしますか。"));
    // After No the stock in the trash is still there, so both rows are counted.
    EXPECT_EQ(StoredCount(QStringLiteral("在庫データ")), 2);

    boxes.Answer(vcl::IDYES);
    refreshes_.clear();
    Pick(Node(999999), &::TStockFolderForm::TrushBoxMenu, &::TStockFolderForm::VoidTrushBoxMenu);
    // K1 lies in the root and survives; emptying takes the rows whose folder is 999999.
    EXPECT_EQ(Rows(QStringLiteral("SELECT 品番 FROM 在庫データ")), (std::vector<QStringList>{{"K1"}}));
    EXPECT_EQ(StoredCount(QStringLiteral("入庫履歴")), 0);
    // The trash box is listed again.
    EXPECT_EQ(refreshes_, (std::vector<Refresh>{{999999, QStringLiteral("COMMON"), {}}}));

    // The trash is empty by now, so it needs a new item; without a row to delete, the trigger
    // would not fire.
    AddStock(QStringLiteral("T2"), 999999);
    Refuse(QStringLiteral("DELETE"), QStringLiteral("在庫データ"));
    boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
    Pick(Node(999999), &::TStockFolderForm::TrushBoxMenu, &::TStockFolderForm::VoidTrushBoxMenu);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ごみ箱の内容削除に失敗しました"));
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    // The refused delete leaves T2 in the table, so it can still be taken back out of the trash.
    EXPECT_EQ(StoredCount(QStringLiteral("在庫データ WHERE 品番='T2'")), 1);
}

TEST_F(TStockFolderFormCommands, TheRootMenuAlsoOpensOverEmptySpace)
{
    AddFolder(10, QStringLiteral("食品"), 0, 1);
    // A folder other than the root is selected at the start, so a click that moved the selection
    // to the root would be noticed.
    Load(QStringLiteral("STANDARD"), 10);
    RightClickEmptySpace();
    EXPECT_TRUE(Panel().RootNodeMenu->isVisible());
    Panel().RootNodeMenu->hide();
    // The selection stays where it was.
    EXPECT_EQ(SelectStockFolder.ID(), 10);
}

} // namespace
