// The folder-set tabs of the panel: switching, the tab menu, reordering by dragging, and
// new, renamed and deleted sets.
#include "foundation/nsLib.h"
#include "platform/vcl/TickCount.h"
#include "tests/support/AnotherCopy.h"
#include "tests/mainwindow/StockFolderFormFixture.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <functional>

namespace {

using mainwindow_testing::AskedName;
using mainwindow_testing::Refresh;
using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// The panel's tabs: the standard set 標準 and 倉庫, whose virtual folder 仮想 lists nothing yet.
class TStockFolderFormTabs : public mainwindow_testing::StockFolderFormFixture {
protected:
    // Nothing is loaded here: a test may store more rows first and then call Load with the set it
    // wants shown. Folders 10 and 50 can both have rank 1 because they belong to different sets.
    void SetUp() override
    {
        StockFolderFormFixture::SetUp();
        AddSet(QStringLiteral("{S1}"), QStringLiteral("倉庫"), 1);
        AddFolder(10, QStringLiteral("食品"), 0, 1);
        AddFolder(50, QStringLiteral("仮想"), 0, 1, 0, QStringLiteral("{V50}"), QStringLiteral("{S1}"));
    }
    TFolderSetTabControl& Tabs() const { return *Panel().FolderSetTabControl; }
    QStringList TabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < Tabs().count(); ++i)
            texts << Tabs().tabText(i);
        return texts;
    }
    // The sets as stored: "FSID:NAME:RANK" in rank order.
    QStringList StoredSets() const
    {
        QStringList sets;
        for (const QStringList& row : Rows(QStringLiteral("SELECT FSID,NAME,RANK FROM フォルダセット ORDER BY RANK")))
            sets << row.join(u':');
        return sets;
    }
    // Fixes the tick count the panel sees. A later call replaces the earlier override, so a test
    // can step through time without waiting for it.
    void At(std::uint32_t tick) { tick_.emplace(vcl::SetTickCountForTesting, tick); }
    // Sends the press without its release, so that a test can let go over another tab and make a
    // drag of it.
    void Press(int tab, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mousePress(&Tabs(), button, {}, TabCenter(tab));
    }
    void Release(int tab) const { QTest::mouseRelease(&Tabs(), Qt::LeftButton, {}, TabCenter(tab)); }

    // Kept in the fixture rather than in At, so that the fixed tick outlasts the call and still
    // holds for the presses and releases that follow it.
    std::optional<ScopedSeam<std::optional<std::uint32_t>>> tick_;
};

TEST_F(TStockFolderFormTabs, ClickingATabShowsItsSetFromTheRoot)
{
    Load();
    EXPECT_EQ(TabTexts(), (QStringList{"標準", "倉庫"}));
    EXPECT_EQ(Shape(), QStringLiteral("試験案件*+[食品 ごみ箱]"));
    refreshes_.clear();
    QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, TabCenter(1));
    EXPECT_EQ(SelectFolderSet->FSID, QStringLiteral("{S1}"));
    EXPECT_EQ(Shape(), QStringLiteral("試験案件*+[仮想 ごみ箱]"));
    // A switch lists the root once, even though the tree below it was replaced.
    EXPECT_EQ(refreshes_, (std::vector<Refresh>{{0, QStringLiteral("COMMON"), {}}}));
}

TEST_F(TStockFolderFormTabs, TheSavedSetIsShownAndAnUnknownOneFallsBackToTheStandardSet)
{
    // The second case starts with {S1} still shown from the first, so ending on tab 0 proves that
    // the unknown set was really replaced by the standard one and that the old tab was not just
    // kept.
    const struct {
        const char* saved;
        int tab;
        const char* fsid;
    } cases[] = {{"{S1}", 1, "{S1}"}, {"{GONE}", 0, "STANDARD"}};
    for (const auto& c : cases) {
        Load(QString::fromUtf8(c.saved));
        EXPECT_EQ(Tabs().TabIndex(), c.tab) << c.saved;
        EXPECT_EQ(SelectFolderSet->FSID, QString::fromUtf8(c.fsid)) << c.saved;
    }
    // Asked for directly, an unknown set is refused with false; the fallback to the standard set
    // belongs to loading.
    EXPECT_FALSE(Panel().SelectFolderSetTab(QStringLiteral("{GONE}")));
    EXPECT_TRUE(Panel().SelectFolderSetTab(QStringLiteral("{S1}")));
}

TEST_F(TStockFolderFormTabs, ARightPressActivatesTheTabAndOpensItsMenu)
{
    Load();
    // Tab 1 comes first because tab 0 is active after Load. In this order both right presses have
    // to switch tabs before the menu opens, and the second one also has to hide the two items the
    // first one showed.
    const struct {
        int tab;
        const char* fsid;
        bool setItems; // rename and delete are offered
    } cases[] = {{1, "{S1}", true}, {0, "STANDARD", false}};
    for (const auto& c : cases) {
        Press(c.tab, Qt::RightButton);
        EXPECT_EQ(Tabs().TabIndex(), c.tab);
        EXPECT_EQ(SelectFolderSet->FSID, QString::fromUtf8(c.fsid));
        ASSERT_TRUE(Panel().FolderSetPopupMenu->isVisible());
        EXPECT_EQ(Panel().ChangeFolderSetNameMenu->isVisible(), c.setItems);
        EXPECT_EQ(Panel().DeleteTabMenu->isVisible(), c.setItems);
        EXPECT_TRUE(Panel().NewFolderSetMenu->isVisible());
        Panel().FolderSetPopupMenu->hide();
        // The menu opened on the press, so the release is still due; without it the next press
        // would come while the button counted as held.
        QTest::mouseRelease(&Tabs(), Qt::RightButton, {}, TabCenter(c.tab));
    }
    // Outside the tabs nothing happens.
    QTest::mouseClick(&Tabs(), Qt::RightButton, {}, QPoint(Tabs().width() - 2, TabCenter(0).y()));
    // The point two pixels from the right edge lies beyond the last tab, at the height of the
    // tabs.
    EXPECT_FALSE(Panel().FolderSetPopupMenu->isVisible());
}

TEST_F(TStockFolderFormTabs, DraggingTheActiveTabOntoAnotherSwapsAndStoresTheOrder)
{
    Load();
    // The time is fixed before the press because whether a press can start a drag depends on how
    // long ago the tab was switched or last pressed.
    At(100000);
    Press(0);
    Release(1);
    EXPECT_EQ(TabTexts(), (QStringList{"倉庫", "標準"}));
    // The ranks are numbered again from 0 by position: {S1} goes from 1 to 0 and STANDARD from 0
    // to 1.
    EXPECT_EQ(StoredSets(), (QStringList{"{S1}:倉庫:0", "STANDARD:標準:1"}));
    // The dragged set is shown where it was dropped.
    EXPECT_EQ(Tabs().TabIndex(), 1);
    // The selection follows the set and not the index: STANDARD was active at 0 and is still
    // active at 1.
    EXPECT_EQ(SelectFolderSet->FSID, QStringLiteral("STANDARD"));
    // Tabs made again from the set list keep the order.
    Panel().MakeFolderSetTab();
    // This fails if the drop moved the tabs alone, since they are built here from the set list in
    // memory.
    EXPECT_EQ(TabTexts(), (QStringList{"倉庫", "標準"}));
}

TEST_F(TStockFolderFormTabs, PressesThatStartNoDragChangeNothing)
{
    // The press decides whether there is a drag. Every case but the first lets go over another
    // tab, which would swap the two if the press had counted.
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"a drop on the dragged tab itself",
         [this] {
             At(100000);
             Press(0);
             Release(0);
         }},
        {"a press within 300 ms after switching",
         [this] {
             // The click shows tab 1 at 100000 and the right press returns to tab 0 at 102000. The
             // left press at 102200 is then on the active tab but 200 ms after the switch, inside
             // the 300 ms limit.
             At(100000);
             QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, TabCenter(1));
             // A right press switches too, and is no left press.
             At(100000 + 2000);
             Press(0, Qt::RightButton);
             Panel().FolderSetPopupMenu->hide();
             QTest::mouseRelease(&Tabs(), Qt::RightButton, {}, TabCenter(0));
             At(100000 + 2000 + 200);
             Press(0);
             Release(1);
         }},
        {"the second press of a double click",
         [this] {
             // The first press and release stay on tab 0 and switch nothing, so the press 100 ms
             // later is turned down for following another press and not for following a switch.
             At(100000);
             Press(0);
             Release(0);
             At(100000 + 100);
             Press(0);
             Release(1);
         }},
        {"a press on a tab that is not the active one",
         [this] {
             // This press activates tab 1 instead of dragging it. The release comes two seconds
             // later, past the 300 ms, to show that a long hold does not turn such a press into a
             // drag.
             At(100000);
             Press(1);
             At(100000 + 2000);
             Release(0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again gives every case the same start, tab 0 active, whatever tab the case
        // before it left shown.
        Load();
        // A save of the set list would put the ranks back.
        Exec(QStringLiteral("UPDATE フォルダセット SET RANK=RANK+10"));
        c.act();
        EXPECT_EQ(TabTexts(), (QStringList{"標準", "倉庫"}));
        // The stored ranks must still be 10 and 11. A save would have numbered them from 0, even
        // if the order of the tabs had stayed the same.
        EXPECT_EQ(StoredSets(), (QStringList{"STANDARD:標準:10", "{S1}:倉庫:11"}));
        // Takes the ranks back to 0 and 1, so that the next case does not start from 10 and 11 and
        // end at 20 and 21.
        Exec(QStringLiteral("UPDATE フォルダセット SET RANK=RANK-10"));
    }
}

TEST_F(TStockFolderFormTabs, ARenamedTabKeepsItsNameWhenReordered)
{
    Load(QStringLiteral("{S1}"));
    ScriptedModal modal;
    // The dialog runs inside trigger(), so the answer is queued first. The blanks around the name
    // are there to be cut off: the tab and the stored row both show 新倉庫 without them.
    AnswerName(modal, QStringLiteral(" 新倉庫 "));
    Press(1, Qt::RightButton);
    Panel().ChangeFolderSetNameMenu->trigger();
    Panel().FolderSetPopupMenu->hide();
    // The dialog is given the tab's present name, 倉庫, where the one for a new tab is given an
    // empty text.
    EXPECT_EQ(asked_, (std::vector<AskedName>{{QStringLiteral("新しいタブ名称編集"), QStringLiteral("新しいタブ名称を入力"),
                                                QStringLiteral("タブ名"), QStringLiteral("倉庫"), 32}}));
    EXPECT_EQ(TabTexts(), (QStringList{"標準", "新倉庫"}));
    EXPECT_EQ(StoredSets(), (QStringList{"STANDARD:標準:0", "{S1}:新倉庫:1"}));
    EXPECT_EQ(Shape(), QStringLiteral("試験案件*+[仮想 ごみ箱]"));

    // Storing a new order writes the set list. Had the rename reached the tab and the row but not
    // that list, this drag would bring 倉庫 back.
    At(100000);
    Press(1);
    Release(0);
    EXPECT_EQ(StoredSets(), (QStringList{"{S1}:新倉庫:0", "STANDARD:標準:1"}));
}

TEST_F(TStockFolderFormTabs, ARenameToTheSameNameOrACancelWritesNothing)
{
    Load(QStringLiteral("{S1}"));
    // A write would be refused, and the refusal shown in a box no test expects.
    Refuse(QStringLiteral("UPDATE"), QStringLiteral("フォルダセット"));
    // The first answer is the name the tab already has; the empty optional stands for a cancelled
    // dialog. No box is scripted for either, since neither may get as far as a write.
    for (const std::optional<QString>& answer : {std::optional<QString>(QStringLiteral("倉庫")), std::optional<QString>()}) {
        ScriptedModal modal;
        AnswerName(modal, answer);
        Panel().ChangeFolderSetNameMenu->trigger();
        EXPECT_EQ(TabTexts(), (QStringList{"標準", "倉庫"}));
    }
    // By contrast, a name that another tab has does end in a box, which names the tab by its old
    // name.
    ScriptedModal modal;
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    AnswerName(modal, QStringLiteral("標準"));
    Panel().ChangeFolderSetNameMenu->trigger();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("タブ[倉庫]の名称変更に失敗しました"));
}

TEST_F(TStockFolderFormTabs, ARenameToANameAnotherCopyGaveATabMeanwhileIsRefused)
{
    Load(QStringLiteral("{S1}"));
    // The row is added after Load, so the panel's own list knows nothing of {S2}. The name can be
    // found taken only by looking at what is stored at the time of the rename.
    testing_support::InAnotherCopy(QStringLiteral("INSERT INTO フォルダセット (FSID,RANK,NAME,FOLDERID) VALUES ('{S2}',2,'新倉庫',0)"));
    ScriptedModal modal;
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    AnswerName(modal, QStringLiteral("新倉庫"));
    Panel().ChangeFolderSetNameMenu->trigger();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("タブ[倉庫]の名称変更に失敗しました"));
    // The refusal leaves the panel's tabs as they were, without a tab for {S2}, while the stored
    // sets do show it.
    EXPECT_EQ(TabTexts(), (QStringList{"標準", "倉庫"}));
    EXPECT_EQ(StoredSets(), (QStringList{"STANDARD:標準:0", "{S1}:倉庫:1", "{S2}:新倉庫:2"}));
}

// Names are compared exactly, both against the list in memory and against the stored rows. With
// SHOP taken, Shop is accepted and SHOP is refused, and full-width letters follow the same rule.
TEST_F(TStockFolderFormTabs, ATabNameIsTakenOnlyAsItStands)
{
    const struct {
        const char* name;
        const char* other;     // another tab's name, stored before the list was read
        const char* meanwhile; // another tab's name another copy stores after the list was read
        const char* answer;
        bool refused;
    } cases[] = {
        {"another tab's name in other letter case", "SHOP", nullptr, "Shop", false},
        {"another tab's full-width name in other letter case", "ＳＨＯＰ", nullptr, "ｓｈｏｐ", false},
        {"another tab's name exactly", "SHOP", nullptr, "SHOP", true},
        {"a name in other case than one another copy gave meanwhile", nullptr, "SHOP", "Shop", false},
        {"a full-width name in other case than one another copy gave meanwhile", nullptr, "ＳＨＯＰ", "ｓｈｏｐ", false},
        {"the name another copy gave a tab meanwhile exactly", nullptr, "ＳＨＯＰ", "ＳＨＯＰ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the case before: its {S2} is removed and {S1} gets the name 倉庫 back, because an
        // accepted rename changed it.
        Exec(QStringLiteral("DELETE FROM フォルダセット WHERE FSID NOT IN ('STANDARD','{S1}')"));
        Exec(QStringLiteral("UPDATE フォルダセット SET NAME='倉庫' WHERE FSID='{S1}'"));
        // A name stored before Load is in the panel's list; one stored after it is in the database
        // alone. The two places are tested apart in this way.
        if (c.other)
            AddSet(QStringLiteral("{S2}"), QString::fromUtf8(c.other), 2);
        Load(QStringLiteral("{S1}"));
        if (c.meanwhile)
            testing_support::InAnotherCopy(
                QStringLiteral("INSERT INTO フォルダセット (FSID,RANK,NAME,FOLDERID) VALUES ('{S2}',2,'%1',0)")
                    .arg(QString::fromUtf8(c.meanwhile)));
        // Each case sets exactly one of other and meanwhile, so this is the name {S2} has,
        // whichever way it got there.
        const QString taken = QString::fromUtf8(c.other ? c.other : c.meanwhile);
        ScriptedModal modal;
        ScriptedBoxes boxes;
        // An answer is queued just for the cases that are refused; the count of boxes below then
        // has to be 1 for them and 0 for the rest.
        if (c.refused)
            boxes.Answer(vcl::IDOK);
        AnswerName(modal, QString::fromUtf8(c.answer));
        Panel().ChangeFolderSetNameMenu->trigger();
        EXPECT_EQ(boxes.Shown().size(), c.refused ? 1u : 0u);
        const QString name = c.refused ? QStringLiteral("倉庫") : QString::fromUtf8(c.answer);
        // The count above is checked without stopping the test, so Last is asked for only when a
        // box was really shown.
        if (c.refused && !boxes.Shown().empty()) {
            EXPECT_EQ(boxes.Last().text, QStringLiteral("タブ[倉庫]の名称変更に失敗しました"));
        }
        // {S2} must keep its own spelling too: the first case ends with Shop and SHOP stored side
        // by side.
        EXPECT_EQ(StoredSets(), (QStringList{"STANDARD:標準:0", "{S1}:" + name + ":1", "{S2}:" + taken + ":2"}));
        // value(1) gives an empty text if the tab is missing, so the check fails instead of
        // reading past the end of the list.
        EXPECT_EQ(TabTexts().value(1), name);
    }
}

TEST_F(TStockFolderFormTabs, ANewTabIsAddedAndTheStandardSetShown)
{
    // Loading {S1} makes the later change to the standard set visible; from the standard set it
    // could not be told from staying put.
    Load(QStringLiteral("{S1}"));
    ScriptedModal modal;
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    AnswerName(modal, QStringLiteral("倉庫"));
    Panel().NewFolderSetMenu->trigger();
    EXPECT_EQ(asked_.back(), (AskedName{QStringLiteral("新しいタブ名編集"), QStringLiteral("新しいタブ名を入力"),
                                        QStringLiteral("タブ名"), {}, 16}));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("タブ[倉庫]は既に存在します。"));
    EXPECT_EQ(TabTexts(), (QStringList{"標準", "倉庫"}));

    // The refused name must not have counted as a new tab, and the refreshes recorded so far are
    // dropped so that those of the real addition stand alone.
    refreshes_.clear();
    AnswerName(modal, QStringLiteral("季節"));
    Panel().NewFolderSetMenu->trigger();
    EXPECT_EQ(TabTexts(), (QStringList{"標準", "倉庫", "季節"}));
    // The test stops here if the row is missing, because the next line reads the third one.
    ASSERT_EQ(StoredSets().size(), 3);
    // The panel gives the new set an FSID the test does not know, so only the name and the rank
    // are compared. The rank 2 puts it after the two tabs that were there.
    EXPECT_TRUE(StoredSets()[2].endsWith(QStringLiteral(":季節:2")));
    EXPECT_EQ(Tabs().TabIndex(), 0);
    EXPECT_EQ(SelectFolderSet->FSID, QStringLiteral("STANDARD"));
    EXPECT_EQ(Shape(), QStringLiteral("試験案件*+[食品 ごみ箱]"));
    EXPECT_EQ(refreshes_, (std::vector<Refresh>{{0, QStringLiteral("COMMON"), {}}}));

    // The trigger is set after 季節 was stored, as it would have refused that insert as well. From
    // here on a new set cannot be written, and the panel must not keep a tab for it.
    Refuse(QStringLiteral("INSERT"), QStringLiteral("フォルダセット"));
    boxes.Answer(vcl::IDOK);
    AnswerName(modal, QStringLiteral("特売"));
    Panel().NewFolderSetMenu->trigger();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("新規タブ[特売]の保存に失敗しました。"));
    EXPECT_EQ(TabTexts(), (QStringList{"標準", "倉庫", "季節"}));
}

TEST_F(TStockFolderFormTabs, DeletesATabWithItsFoldersOnYes)
{
    Load(QStringLiteral("{S1}"));
    ScriptedBoxes boxes;
    // No leaves the tab in place. The question has no word about the trash, since the one folder
    // of this tab is virtual.
    boxes.Answer(vcl::IDNO);
    Panel().DeleteTabMenu->trigger();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("タブ[倉庫]を削除してもよろしいですか。"));
    EXPECT_EQ(TabTexts(), (QStringList{"標準", "倉庫"}));

    boxes.Answer(vcl::IDYES);
    Panel().DeleteTabMenu->trigger();
    EXPECT_EQ(TabTexts(), (QStringList{"標準"}));
    EXPECT_EQ(StoredSets(), (QStringList{"STANDARD:標準:0"}));
    // The folders of the set go with it. Otherwise folder 50 would stay stored for a set that no
    // longer exists.
    EXPECT_TRUE(StoredFolders(QStringLiteral("{S1}")).isEmpty());
    EXPECT_EQ(SelectFolderSet->FSID, QStringLiteral("STANDARD"));
    EXPECT_EQ(Shape(), QStringLiteral("試験案件*+[食品 ごみ箱]"));
}

TEST_F(TStockFolderFormTabs, RowsStoredUnderAVirtualFolderGoToTheRootWhenItOrItsTabIsDeleted)
{
    // Two virtual folders, each with a row stored under it, cover both ways of losing a folder: 50
    // is deleted by itself and 51 goes with its tab.
    AddFolder(51, QStringLiteral("新着"), 0, 2, 0, QStringLiteral("{V51}"), QStringLiteral("{S1}"));
    AddStock(QStringLiteral("V50"), 50);
    AddStock(QStringLiteral("V51"), 51);
    Load(QStringLiteral("{S1}"));
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDYES);
    RightClickNode(Node(50));
    ASSERT_TRUE(Panel().DeleteFolderMenu->isVisible());
    Panel().DeleteFolderMenu->trigger();
    Panel().FolderNodeMenu->hide();
    // The row goes to the root, 0, and not to the trash, 999999, where the rows of a real folder
    // on a deleted tab go.
    EXPECT_EQ(FolderOfStock(QStringLiteral("V50")), QStringLiteral("0"));

    boxes.Answer(vcl::IDYES);
    Panel().DeleteTabMenu->trigger();
    // The short question appears although V51 is still stored under folder 51: a virtual folder's
    // rows do not go to the trash, so there is nothing to warn of.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("タブ[倉庫]を削除してもよろしいですか。"));
    EXPECT_EQ(FolderOfStock(QStringLiteral("V51")), QStringLiteral("0"));
}

TEST_F(TStockFolderFormTabs, DeletingATabWhoseRealFoldersHoldStockSaysItGoesToTheTrash)
{
    // A real folder on another tab, as an earlier version of the program could make one.
    AddFolder(60, QStringLiteral("棚"), 0, 2, 0, {}, QStringLiteral("{S1}"));
    AddStock(QStringLiteral("T60"), 60);
    Load(QStringLiteral("{S1}"));
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDNO);
    Panel().DeleteTabMenu->trigger();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("タブ[倉庫]を削除してもよろしいですか。\n"
                                                "(※)タブのフォルダに存在する在庫情報はごみ箱に移動します。"));
    // The answer No must leave the row in folder 60. The same question is then answered with Yes,
    // and the row ends in the trash.
    EXPECT_EQ(FolderOfStock(QStringLiteral("T60")), QStringLiteral("60"));

    boxes.Answer(vcl::IDYES);
    Panel().DeleteTabMenu->trigger();
    EXPECT_EQ(TabTexts(), (QStringList{"標準"}));
    EXPECT_EQ(FolderOfStock(QStringLiteral("T60")), QStringLiteral("999999"));
}

TEST_F(TStockFolderFormTabs, EveryFolderAndTabCommandPastTheWaitSaysAnotherCopyIsWriting)
{
    // A command may need a name typed, so run is handed the script of the dialog; those that ask a
    // question instead leave it unused.
    struct Command {
        const char* name;
        QString set; // the tab shown
        bool asks;   // a question comes first
        std::function<void(ScriptedModal&)> run;
    };
    const Command commands[] = {
        {"a folder renamed", QStringLiteral("STANDARD"), false,
         [this](ScriptedModal& modal) {
             AnswerName(modal, QStringLiteral("乾物"));
             RightClickNode(Node(10));
             Panel().ChangeFolderNameMenu->trigger();
             Panel().FolderNodeMenu->hide();
         }},
        {"a folder deleted", QStringLiteral("STANDARD"), true,
         [this](ScriptedModal&) {
             RightClickNode(Node(10));
             Panel().DeleteFolderMenu->trigger();
             Panel().FolderNodeMenu->hide();
         }},
        {"a tab added", QStringLiteral("{S1}"), false,
         [this](ScriptedModal& modal) {
             AnswerName(modal, QStringLiteral("季節"));
             Panel().NewFolderSetMenu->trigger();
         }},
        {"a tab renamed", QStringLiteral("{S1}"), false,
         [this](ScriptedModal& modal) {
             AnswerName(modal, QStringLiteral("新倉庫"));
             Panel().ChangeFolderSetNameMenu->trigger();
         }},
        {"a tab deleted", QStringLiteral("{S1}"), true,
         [this](ScriptedModal&) {
             Panel().DeleteTabMenu->trigger();
         }},
    };
    // Takes the sets and the folders of both tabs as stored. It is called once before the commands
    // and again after each, and the results must be equal.
    const auto stored = [this] {
        return QStringList{StoredSets().join(u' '), StoredFolders().join(u' '), StoredFolders(QStringLiteral("{S1}")).join(u' ')};
    };
    const QStringList before = stored();
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        // The panel is loaded before the other copy begins to write, so that what is tested is the
        // command and not the loading.
        Load(command.set);
        ScriptedModal modal;
        ScriptedBoxes boxes;
        // Answers are used in the order they are queued: the Yes to the question first, then the
        // OK to the message. Without the Yes the command would never reach its write.
        if (command.asks)
            boxes.Answer(vcl::IDYES);
        boxes.Answer(vcl::IDOK);
        {
            // The other copy holds its write just for this block. It ends before stored() reads
            // the rows, while modal and boxes live on for the checks.
            const testing_support::AnotherCopyWriting other;
            command.run(modal);
        }
        // Last needs a box to have been shown, so the test stops here if there was none. For the
        // two deletions it is the second box, after the question.
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Last().text, QString::fromUtf16(nsLib::kOtherCopyWritingMsg));
        // One snapshot serves all five commands, since none of them may leave a change behind for
        // the next.
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(TStockFolderFormTabs, ARefusedTabDeleteIsReported)
{
    Load(QStringLiteral("{S1}"));
    Refuse(QStringLiteral("DELETE"), QStringLiteral("フォルダセット"));
    ScriptedBoxes boxes;
    // The Yes is for the question and the OK for the report that follows it; both come up within
    // the one trigger().
    boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
    Panel().DeleteTabMenu->trigger();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("タブ[倉庫]の削除に失敗しました"));
    // The tab must stay as long as its row does, or the panel would show fewer sets than are
    // stored.
    EXPECT_EQ(TabTexts(), (QStringList{"標準", "倉庫"}));
    EXPECT_EQ(StoredSets(), (QStringList{"STANDARD:標準:0", "{S1}:倉庫:1"}));
}

} // namespace
