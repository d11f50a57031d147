// Moving stock rows into a folder of the selected set: the items the stock list's menu
// offers and the move itself.
#include "tests/mainwindow/StockFolderFormFixture.h"
#include "tests/support/ScriptedBoxes.h"

namespace {

using mainwindow_testing::Refresh;
using testing_support::ScriptedBoxes;

// Folders 食品 (real), 売れ筋 (virtual) and 雑貨 (real, under 食品); stock A1 and A2 in the root.
class TStockFolderFormMoveStock : public mainwindow_testing::StockFolderFormFixture {
protected:
    // The rows have to be stored before Load reads them into the panel. Loading selects the root
    // and so records a refresh of its own, which is why refreshes_ is cleared last: a test then
    // sees nothing but what its move caused.
    void SetUp() override
    {
        StockFolderFormFixture::SetUp();
        AddFolder(10, QStringLiteral("食品"), 0, 1, 1);
        AddFolder(13, QStringLiteral("売れ筋"), 0, 2, 0, QStringLiteral("{V13}"));
        AddFolder(20, QStringLiteral("雑貨"), 10, 3);
        AddStock(QStringLiteral("A1"), 0);
        AddStock(QStringLiteral("A2"), 0);
        Load();
        refreshes_.clear();
    }
    // Each item as "index:caption:image".
    static QStringList Items()
    {
        QStringList items;
        for (const typMoveStockItem& item : ::TStockFolderForm::MoveStockItems())
            items << QStringLiteral("%1:%2:%3").arg(item.FolderIndex).arg(item.Caption).arg(item.ImageIndex);
        return items;
    }
};

TEST_F(TStockFolderFormMoveStock, OffersTheProjectFirstTheRealFoldersAndTheTrashLast)
{
    // The index counts the virtual folder too, although it is not offered: 売れ筋 holds position 2 in
    // the folder list, so 雑貨 comes out as 3 and the trash as 4. An index is a position, not a
    // folder ID.
    EXPECT_EQ(Items(), (QStringList{"0:試験案件:4", "1:食品:5", "3:雑貨:5", "4:ごみ箱:6"}));
}

TEST_F(TStockFolderFormMoveStock, MovesIntoTheTrashAndBackAndRefreshesTheList)
{
    // The moves run in sequence on the same two rows, so each expectation includes what the
    // earlier ones left. Both rows go to the trash, 999999; then A2 alone returns to the root, 0;
    // then index 3 puts A1 into the folder with ID 20 while A2 stays where it was.
    const struct {
        std::vector<UnicodeString> goods;
        int index;
        const char* a1;
        const char* a2;
    } moves[] = {
        {{QStringLiteral("A1"), QStringLiteral("A2")}, 4, "999999", "999999"},
        {{QStringLiteral("A2")}, 0, "999999", "0"},
        {{QStringLiteral("A1"), QStringLiteral("GONE")}, 3, "20", "0"},
    };
    ScriptedBoxes boxes;
    for (const auto& m : moves) {
        refreshes_.clear();
        // A goods number no row has any more is named; the others are moved.
        const bool gone = m.goods.back() == QStringLiteral("GONE");
        // The box comes up inside MoveStockToFolder, so its answer must be queued before the call.
        if (gone)
            boxes.Answer(vcl::IDOK);
        EXPECT_TRUE(Panel().MoveStockToFolder(m.goods, m.index));
        if (gone) {
            EXPECT_EQ(boxes.Last().text,
                      QStringLiteral("指定の品番[GONE]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"));
        }
        EXPECT_EQ(FolderOfStock(QStringLiteral("A1")), QString::fromUtf8(m.a1));
        EXPECT_EQ(FolderOfStock(QStringLiteral("A2")), QString::fromUtf8(m.a2));
        // One refresh follows, of the root under the common condition: the panel lists the
        // selected folder again, not the folder the rows went to.
        EXPECT_EQ(refreshes_, (std::vector<Refresh>{{0, QStringLiteral("COMMON"), {}}}));
    }
}

TEST_F(TStockFolderFormMoveStock, ANegativeIndexDoesNothing)
{
    EXPECT_FALSE(Panel().MoveStockToFolder({QStringLiteral("A1")}, -1));
    EXPECT_EQ(FolderOfStock(QStringLiteral("A1")), QStringLiteral("0"));
    EXPECT_TRUE(refreshes_.empty());
}

TEST_F(TStockFolderFormMoveStock, ARefusedMoveIsReportedAndMovesNoRow)
{
    // The trigger stops the update of A2 alone. A1 comes first in the request and would be
    // accepted, so finding it still in folder 0 shows that the rows move together or not at all.
    Exec(QStringLiteral("CREATE TRIGGER refuse_A2 BEFORE UPDATE ON 在庫データ WHEN OLD.品番='A2' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    EXPECT_FALSE(Panel().MoveStockToFolder({QStringLiteral("A1"), QStringLiteral("A2")}, 1));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("在庫の移動に失敗しました"));
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(FolderOfStock(QStringLiteral("A1")), QStringLiteral("0"));
    EXPECT_EQ(FolderOfStock(QStringLiteral("A2")), QStringLiteral("0"));
    EXPECT_TRUE(refreshes_.empty());
}

} // namespace
