// 入庫 into the folder the tree selects and 在庫を移動 into a folder, when another copy of the
// program deleted that folder since this copy read the folders: nothing is written, the words
// say why, and the tree then shows the folders stored.
#include "controls/XnsSrchItemEdit.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "model/FolderSetData.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/AnotherCopy.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

using testing_support::InAnotherCopy;

class MainFormFolderGone : public testing_support::MainFormCommands {
protected:
    // The real folder 棚 (ID 5) and A in the root; the tree selects `listed`.
    void Project(int listed)
    {
        for (const QString& table : {u"入庫履歴"_s, u"販売データ"_s, u"在庫データ"_s})
            Exec(u"DELETE FROM "_s + table);
        StoreShelfFolder();
        AddStockWithCount(u"A"_s, 5);
        ShowColumns({dfGoodsTurn, dfTradeName, dfStockCount});
        SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(listed));
        ShowMainWindow();
        StockFolderForm->MakeProjectTree();
        if (listed != 0) {
            ASSERT_TRUE(StockFolderForm->SelectFolderIDNode(nsLong(listed)));
        }
    }
};

TEST_F(MainFormFolderGone, AWriteIntoAFolderAnotherCopyDeletedWritesNothingAndTheTreeFollows)
{
    enum class Road { Warehousing, Move };
    struct Case {
        const char* name;
        Road road;
        bool deleted;   // another copy deletes 棚 before the commit
        QString stored; // afterwards
        QString box;    // the last box's text, empty for none
    };
    const Case cases[] = {
        {"入庫 alone", Road::Warehousing, false, u"A:0 W-20:5"_s, {}},
        {"入庫, another copy deleted the folder", Road::Warehousing, true, u"A:0"_s,
         u"移動先のフォルダ[棚]は他のTavrelによって削除されました。"_s},
        {"在庫を移動 alone", Road::Move, false, u"A:5"_s, {}},
        {"在庫を移動, another copy deleted the folder", Road::Move, true, u"A:0"_s,
         u"移動先のフォルダ[棚]は他のTavrelによって削除されました。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project(c.road == Road::Warehousing ? 5 : 0);
        ASSERT_TRUE(TreeFolders().contains(u"棚"_s));
        testing_support::ScriptedBoxes boxes; // this case's own
        const auto other = [&c] {
            if (c.deleted)
                InAnotherCopy(u"DELETE FROM 在庫フォルダ WHERE フォルダＩＤ=5"_s);
        };
        if (c.road == Road::Warehousing) {
            MainForm->WarehousingBtn->click();
            TWarehousingForm& form = *WarehousingForm;
            ASSERT_EQ(form.ManageMode, 2);
            form.GoodsTurnEdit->SetText(u"W-20"_s);
            form.TradeNameEdit->SetText(u"新品"_s);
            other();
            boxes.Answer(vcl::IDYES);
            if (c.deleted)
                boxes.Answer(vcl::IDOK);
            form.WarehousingManagementBtn->click();
        } else {
            const int row = RowOf(u"A"_s);
            ASSERT_GE(row, 2);
            SelectRows(row, row);
            other();
            if (c.deleted)
                boxes.Answer(vcl::IDOK);
            MainForm->PopupMenuPopup();
            for (QAction* item : MainForm->MoveStockMenu->actions())
                if (item->text() == u"棚"_s)
                    item->trigger();
        }
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(StoredFolders(), c.stored);
        if (!c.deleted) {
            EXPECT_TRUE(TreeFolders().contains(u"棚"_s));
            continue;
        }
        ASSERT_FALSE(boxes.Shown().empty());
        // The reason is the box's own text, not behind its details.
        EXPECT_EQ(boxes.Last().text, c.box);
        ExpectShelfFolderGone();
        EXPECT_EQ(SelectStockFolder.IsSelected() ? SelectStockFolder.ID() : 0, 0);
    }
}

} // namespace
