// A new user's first opening: no backup folder was ever chosen and the default one does not
// exist yet. A project created through the project window opens without any box about the
// backup folder, and the start-up backup goes into the default folder.
#include "app/AddAnkenFrm.h"
#include "app/ManageFrm.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/ErrorEnd.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"
#include "platform/shell/ProgramStart.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;
using testing_support::TempFolder;

// Gives each test a home without the default backup folder, takes new projects from the test
// template, and records requests to start a program instead of carrying them out.
class FirstOpening : public testing_support::ProjectWindowFixture {
protected:
    void SetUp() override
    {
        ProjectWindowFixture::SetUp();
        // A folder left by an earlier run would break the tests' assumption that it does not
        // exist; removing a missing folder does no harm.
        QDir(DefaultFolder()).removeRecursively();
    }
    void TearDown() override
    {
        EXPECT_TRUE(Tavrel::CloseDataBase());
        // These globals outlive the fixture, so what a project's opening put in them would
        // otherwise carry over into the next test.
        Stock.clear();
        InventoryList.clear();
        SelectAnken = nullptr;
        QDir(DefaultFolder()).removeRecursively();
        ProjectWindowFixture::TearDown();
    }

    // The home folder is the test program's own.
    static QString DefaultFolder() { return QDir::homePath() + u"/tv_backup"_s; }

    TempFolder folder_;
    // Declared before starter_, whose lambda writes into it, so it is destroyed after that seam.
    std::vector<shell::StartRequest> starts_;
    ScopedSeam<Tavrel::AnkenTemplateSource> template_{Tavrel::SetAnkenTemplateSource,
                                                      [] { return testing_support::TemplateFolder(); }};
    ScopedSeam<shell::ProgramStarter> starter_{shell::SetProgramStarter, [this](const shell::StartRequest& request) {
                                                   starts_.push_back(request);
                                                   // Reports the start as successful although nothing
                                                   // is launched.
                                                   return true;
                                               }};
};

TEST_F(FirstOpening, ANewProjectOpensWithTheDefaultBackupFolderMadeOnTheWay)
{
    // Both halves of the first-use state are needed: no stored choice, and no default folder that
    // would hide whether the program makes it.
    ASSERT_FALSE(TVRegIni().ValueExists(INI_DEF_STANDARD, INI_MANAGE_BACKUPDIR));
    ASSERT_FALSE(QFileInfo::exists(DefaultFolder()));
    const QString project = folder_.File(u"FIRST"_s);

    ScriptedBoxes boxes; // no box at all
    ScriptedModal modal;
    // Handlers are registered before the menu is triggered, since the dialog runs and is answered
    // inside that call.
    modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) {
        form.SymbolEdit->SetText(u"FIRST"_s);
        form.NameEdit->SetText(u"最初の案件"_s);
        form.PrjPosEdit->SetText(project);
        form.OkBtn->click();
    });
    bool ran = false;
    modal.On<TMainForm>([&](TMainForm&) {
        ran = true;
        // Checked while the main window is up, as this is when the selected project has to be the
        // new one.
        EXPECT_EQ(SelectAnken->DIR, project);
        Tavrel::SaveErrorEnd(false); // as the main window's normal close does
    });
    ManageForm->show();
    ManageForm->AddMenu->trigger();
    // The new project must already be selected, because the run button is pressed without choosing
    // a row.
    ASSERT_NE(ManageForm->SelectedAnken(), nullptr);
    ManageForm->RunBtn->click();

    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(QFileInfo(DefaultFolder()).isDir());
    ASSERT_EQ(starts_.size(), 1u);
    // Guards the two index accesses that follow.
    ASSERT_EQ(starts_[0].arguments.size(), 2);
    EXPECT_EQ(starts_[0].arguments[0], project);
    // The slash matters: without it a sibling such as "tv_backup2" would pass as the default
    // folder.
    EXPECT_TRUE(starts_[0].arguments[1].startsWith(DefaultFolder() + u'/')) << starts_[0].arguments[1].toStdString();
    EXPECT_TRUE(ManageForm->isVisible());
}

TEST_F(FirstOpening, AChosenFolderThatIsMissingIsNeverMadeBehindThePersonsBack)
{
    // Only a path is formed here. The folder is not created, and the check at the end confirms
    // that it still does not exist.
    const QString chosen = folder_.File(u"gone"_s);
    Tavrel::SaveBackupDir(chosen);
    Register(u"ABC"_s, folder_.Path());
    ManageForm->show();
    // The run button acts on the selected row, and without one it would ask for a project instead
    // of reaching the backup check.
    ManageForm->StocksListView->SetItemIndex(RowOf(u"ABC"_s));

    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    ManageForm->RunBtn->click();
    // Stops the test if no box came, since Last() needs one.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, u"バックアップフォルダが正しく設定されていません。\n「バックアップフォルダ」ボタンをクリックして、\n"
                                 u"書き込み可能なフォルダを設定してください。"_s);
    EXPECT_FALSE(QFileInfo::exists(chosen));
    // The program must not fall back on the default folder either when the chosen one is missing.
    EXPECT_FALSE(QFileInfo::exists(DefaultFolder()));
}

} // namespace
