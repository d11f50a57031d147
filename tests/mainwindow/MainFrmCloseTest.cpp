// Closing the main window: what is saved for the next opening and what is closed.
#include "controls/XnsGrid.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "model/AnkenRecords.h"
#include "model/ErrorEnd.h"
#include "model/FolderSetData.h"
#include "model/Globals.h"
#include "model/StockRowModel.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "app/ManageFrm.h"
#include "mainwindow/ChangeRowSetFrm.h"
#include "tests/support/AnotherCopySettings.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;

class MainFrmClose : public MainWindowProject {
protected:
    // The project's record as the registry now holds it.
    ClsAnkenData StoredRecord() const
    {
        std::vector<ClsAnkenData> list;
        EXPECT_TRUE(Tavrel::GetAnkenList(list));
        for (const ClsAnkenData& record : list)
            if (record.symbol == Symbol())
                return record;
        return {};
    }
    // A cancel button of an input under way on the docked form, counting its presses.
    static QAbstractButton* RunningInputCancel(int& presses)
    {
        // A warehousing under way shows the form's cancel button.
        MainForm->WarehousingBtn->click();
        QAbstractButton* cancel = WarehousingForm->CancelBtn;
        cancel->setEnabled(true);
        cancel->show();
        QObject::connect(cancel, &QAbstractButton::clicked, [&presses] { ++presses; });
        return cancel;
    }
};

TEST_F(MainFrmClose, LogoutSavesWhereTheUserWasAndEndsTheOpening)
{
    AddStock(u"A"_s);
    AddStock(u"B"_s);
    const UnicodeString otherSet = Tavrel::AddFolderSet(u"倉庫別"_s);
    ASSERT_FALSE(otherSet.isEmpty());
    ASSERT_TRUE(Tavrel::GetFolderSetList());
    ShowMainWindow();
    SelectFolderSet = Tavrel::GetFolderSetDataFromID(otherSet);
    SelectNewFolder(12);
    SelectRows(RowOf(u"B"_s), RowOf(u"B"_s));
    MainForm->OrgSrchBtn02->SetDown(true);
    Tavrel::SaveErrorEnd(true);
    const QString runLog = LogTempFile;
    ASSERT_TRUE(QFileInfo::exists(runLog));

    MainForm->EndBtn->click();

    EXPECT_FALSE(MainForm->isVisible());
    const ClsAnkenData stored = StoredRecord();
    EXPECT_EQ(stored.SELECT_FOLDERSET, otherSet);
    EXPECT_EQ(stored.SELECT_FOLDER.value, 12);
    EXPECT_EQ(stored.SELECT_GOODSTURN, u"B"_s);
    EXPECT_EQ(RateInf.SRCHBUTTON, u"OrgSrchBtn02"_s);
    EXPECT_FALSE(DB.getIsDBOpen());
    EXPECT_FALSE(QFileInfo::exists(runLog));
    EXPECT_FALSE(Tavrel::LoadErrorEnd());
    EXPECT_TRUE(Stock.empty());
    EXPECT_TRUE(AllSSList.empty());
    EXPECT_TRUE(Tavrel::ShownStock().Records(false).empty());
    EXPECT_TRUE(WarehousingForm->isHidden());

    // The options were saved: the next load reads the pressed button.
    ReopenDataBase();
    RateInf.SRCHBUTTON.clear();
    Tavrel::GetTVCondtion();
    EXPECT_EQ(RateInf.SRCHBUTTON, u"OrgSrchBtn02"_s);

    // The next opening selects the saved folder set.
    ASSERT_TRUE(Tavrel::GetAnkenList(AnkenList));
    SelectAnken = &AnkenList[0];
    ASSERT_TRUE(Tavrel::GetFolderSetList());
    SelectFolderSet = nullptr;
    MainForm->show();
    ASSERT_NE(SelectFolderSet, nullptr);
    EXPECT_EQ(SelectFolderSet->FSID, otherSet);
}

// Another copy unregisters the project while this copy has it open: this copy's sort button
// and its logout write nothing into the project's section, and the project window lists no
// entry for it. Alone, the sort writes into the registered project's section.
TEST_F(MainFrmClose, AProjectAnotherCopyUnregisteredIsWrittenNothingBySortOrLogout)
{
    AddStock(u"A"_s);
    ShowMainWindow();
    testing_support::ScriptedModal modal;
    const QString key = testing_support::ProjectSettingsKey(Symbol());
    const auto sort = [&] {
        modal.On<TChangeRowSetForm>([](TChangeRowSetForm& form) { form.SettingBtn->click(); });
        MainForm->SortStockBtn->click();
    };
    const struct {
        const char* name;
        bool unregistered;
        std::function<void()> press;
    } cases[] = {
        {"the sort button alone (control)", false, sort},
        {"the sort button", true, sort},
        {"the logout", true, [] { MainForm->EndBtn->click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        registry::RegistryStore other(registry::CurrentStore().FilePath());
        if (c.unregistered)
            other.DeleteKey(key);
        c.press();
        ManageForm->DispAnkenList();
        if (c.unregistered) {
            EXPECT_FALSE(other.KeyExists(key)) << "nothing written into the unregistered project's section";
            EXPECT_EQ(ManageForm->StocksListView->topLevelItemCount(), 0);
        } else {
            EXPECT_EQ(testing_support::StoredSetting(Symbol(), u"DIR"_s), registry::RegValue::String(ProjectFolder()));
            EXPECT_TRUE(testing_support::StoredSetting(Symbol(), u"SORTFLD_00"_s).has_value());
            EXPECT_EQ(ManageForm->StocksListView->topLevelItemCount(), 1);
        }
    }
}

TEST_F(MainFrmClose, AllSearchAndNoSelectionAreStoredEmpty)
{
    ShowMainWindow();   // no rows: nothing selected
    MainForm->AllSrchBtn->SetDown(true);
    MainForm->EndMenu->trigger();
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_TRUE(RateInf.SRCHBUTTON.isEmpty());
    EXPECT_TRUE(StoredRecord().SELECT_GOODSTURN.isEmpty());
    EXPECT_EQ(StoredRecord().SELECT_FOLDER.value, 0);
}

TEST_F(MainFrmClose, LogoutCancelsARunningInputFirstTheCloseBoxDoesNot)
{
    ShowMainWindow();
    int presses = 0;
    RunningInputCancel(presses);
    MainForm->EndBtn->click();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(MainForm->isVisible());

    ReopenDataBase();
    ShowMainWindow();
    int boxPresses = 0;
    RunningInputCancel(boxPresses);
    MainForm->close();   // the window's close box
    EXPECT_EQ(boxPresses, 0);
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_FALSE(DB.getIsDBOpen());
}

} // namespace
