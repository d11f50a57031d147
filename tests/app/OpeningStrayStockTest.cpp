// An opening brings back to the root the stock rows stored under a folder ID that lists them
// nowhere: a virtual folder's, or one no folder has any more.
#include "app/ManageFrm.h"
#include "mainwindow/MainFrm.h"
#include "model/ErrorEnd.h"
#include "model/Globals.h"
#include "platform/shell/ProgramStart.h"
#include "tests/app/ProjectOpenFixture.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

class OpeningStrayStock : public testing_support::ProjectOpenFixture {
protected:
    // Each start request is answered as a success, so no other program runs beside the test.
    ScopedSeam<shell::ProgramStarter> starter_{shell::SetProgramStarter, [](const shell::StartRequest&) { return true; }};
};

TEST_F(OpeningStrayStock, RowsUnderAVirtualOrVanishedFolderAreListedInTheRootAgain)
{
    // The four stock rows part the cases: V1 lies under folder 7, which exists but has a VIRTUAL
    // value; O1 under 8, which has no folder row; R1 under the ordinary folder 9; T1 under 999999,
    // which has no folder row either and yet must stay where it is.
    for (const QString& sql : {
             u"INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,VIRTUAL,FSID) VALUES (7,'売れ筋',0,1,0,'{V7}','STANDARD')"_s,
             u"INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,VIRTUAL,FSID) VALUES (9,'棚',0,2,0,NULL,'STANDARD')"_s,
             u"INSERT INTO 在庫データ (品番,商品名,フォルダＩＤ) VALUES ('V1','仮想の行',7)"_s,
             u"INSERT INTO 在庫データ (品番,商品名,フォルダＩＤ) VALUES ('O1','消えたフォルダの行',8)"_s,
             u"INSERT INTO 在庫データ (品番,商品名,フォルダＩＤ) VALUES ('R1','棚の行',9)"_s,
             u"INSERT INTO 在庫データ (品番,商品名,フォルダＩＤ) VALUES ('T1','ごみ箱の行',999999)"_s,
         })
        Project().Execute(sql);
    CloseProject();
    ManageForm->show();
    ManageForm->StocksListView->SetItemIndex(RowOf(u"ABC"_s));
    ScriptedBoxes boxes; // none expected
    ScriptedModal modal;
    QStringList listed;
    modal.On<TMainForm>([&](TMainForm&) {
        // The numbers are copied while the main window is up, because they are compared after the
        // opening has ended.
        for (const ClsStockData& record : Stock)
            listed << record.品番;
        Tavrel::SaveErrorEnd(false); // as the main window's normal close does
    });
    ManageForm->RunBtn->click();
    listed.sort();
    // G1 to G3 are the fixture's rows with folder 0. V1 and O1 join them, while R1 and T1 are
    // missing.
    EXPECT_EQ(listed, (QStringList{u"G1"_s, u"G2"_s, u"G3"_s, u"O1"_s, u"V1"_s})) << "the root's list";
    ReopenProject();
    // The stored folder IDs must have changed too, not just the list in memory: 7 and 8 became 0,
    // while 9 and 999999 are untouched.
    EXPECT_EQ(Project().Rows(u"SELECT 品番, フォルダＩＤ FROM 在庫データ WHERE 品番 IN ('V1','O1','R1','T1') ORDER BY 品番"_s),
              (std::vector<QStringList>{{u"O1"_s, u"0"_s}, {u"R1"_s, u"9"_s}, {u"T1"_s, u"999999"_s}, {u"V1"_s, u"0"_s}}));
}

} // namespace
