/*
 * Exercises the project management window as a user would meet it: the list of projects, its menus
 * and popup, the start-up warning, closing, and the fit of the menu bar. Most tests register
 * projects in temporary folders, script the answers to message boxes and modal windows, show the
 * form, act on its widgets and compare the look, the boxes and the stored settings with what is
 * expected. Projects, flags and scripted answers are in place before the step that uses them,
 * since boxes and the timer act while the form runs. Seams replace the mount table and the URL
 * opener, so those tests do not depend on the desktop. The final test works on a bare list widget
 * without the form and checks how it deals with throwing handlers.
 */
#include "app/ManageFrm.h"

#include "app/RestoreFrm.h"
#include "model/AnkenRecords.h"
#include "model/BackupAge.h"
#include "model/BackupSettings.h"
#include "model/ErrorEnd.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"
#include "model/StartSettings.h"
#include "platform/shell/MountInfo.h"
#include "platform/shell/ProcessMark.h"
#include "platform/shell/OpenUrl.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Graphics.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// Named after the window it tests; inside this file it stands for the fixture.
class TManageForm : public testing_support::ProjectWindowFixture {};

// TColor holds its bytes as blue, green, red from the top: 0x00F0F0 is blue 00, green F0, red F0,
// a yellow. The darker 0x007070 is the same hue for unselected rows.
constexpr TColor kYellow = 0x00F0F0;
constexpr TColor kOlive = 0x007070;

// Walks the age limits in both states of a row. A backup one day old gives plain text colours,
// three days gives yellow or olive, five days gives red. At 365 days the date is still printed,
// while at 366 days, with no backup at all, or with a time in the future, the date becomes 不明 in
// red.
TEST_F(TManageForm, ShowsEachBackupDateInTheColourOfItsAge)
{
    // Serial times count in days, so now - 3 is the same clock time three days ago and now + 1
    // lies a day ahead.
    const double now = Tavrel::DateTimeToSerial(Now());
    const struct {
        const char* symbol;
        double lastBackup;
        int daysAgo; // for the expected date; -1: "不明"
        TColor selected;
        TColor other;
    } cases[] = {
        {"NEVER", 0, -1, clRed, clRed},         {"D1", now - 1, 1, clWhite, clBlack},
        {"D3", now - 3, 3, kYellow, kOlive},     {"D5", now - 5, 5, clRed, clRed},
        {"D365", now - 365, 365, clRed, clRed}, {"D366", now - 366, -1, clRed, clRed},
        {"FUTURE", now + 1, -1, clRed, clRed},
    };
    testing_support::TempFolder folder;
    for (const auto& c : cases)
        Register(QString::fromLatin1(c.symbol), folder.Path(), c.lastBackup);
    // Stored before show(), because the window is expected to come up with this project already
    // selected.
    Tavrel::SetSelAnken(u"D3"_qs);
    ManageForm->show();
    EXPECT_EQ(ManageForm->Caption(), QStringLiteral("Tavrel Zodazoruzivi Revarir"));
    // The project chosen last is selected again.
    EXPECT_EQ(ManageForm->StocksListView->ItemIndex(), RowOf(u"D3"_qs));

    for (const auto& c : cases) {
        const int row = RowOf(QString::fromLatin1(c.symbol));
        ASSERT_GE(row, 0) << c.symbol;
        const QString date = c.daysAgo < 0 ? QStringLiteral("不明")
                                           : Now().addDays(-c.daysAgo).toString(QStringLiteral("yyyy/MM/dd"));
        // Moves the selection off the row under test so that its unselected colours can be read:
        // for row 0 row 1 is selected, for any other row it is row 0.
        ManageForm->StocksListView->SetItemIndex(row == 0 ? 1 : 0);
        TManageItemLook look = ManageForm->StocksListViewItemLook(row);
        EXPECT_EQ(look.Date, date) << c.symbol;
        EXPECT_EQ(look.DateColor, c.other) << c.symbol;
        EXPECT_EQ(look.TextColor, clBlack);
        EXPECT_EQ(look.Name, QStringLiteral("案件") + QString::fromLatin1(c.symbol));

        ManageForm->StocksListView->SetItemIndex(row);
        look = ManageForm->StocksListViewItemLook(row);
        EXPECT_EQ(look.DateColor, c.selected) << c.symbol;
        EXPECT_EQ(look.Background, clBlue);
        EXPECT_EQ(look.TextColor, clWhite);
    }
    // The list draws what the look says: the selected row is blue.
    const QImage shot = ManageForm->StocksListView->viewport()->grab().toImage();
    // visualItemRect answers in viewport coordinates, the same ones the grabbed image uses. The
    // selection still stands on the last case of the loop, so that row is the one sampled, at half
    // its height and 200 pixels in from its left edge.
    const QRect rect = ManageForm->StocksListView->visualItemRect(
        ManageForm->StocksListView->topLevelItem(ManageForm->StocksListView->ItemIndex()));
    EXPECT_EQ(shot.pixelColor(rect.left() + 200, rect.center().y()), vcl::ToQColor(clBlue));
}

// A start-up backup records no time in the project, and a project restored from a backup
// holds its data: the date shown is that of the newest backup of any kind.
TEST_F(TManageForm, ShowsTheNewestBackupOfAnyKind)
{
    // The recorded times are serials relative to this moment, while the folder names carry
    // calendar stamps; both describe ages in days and can be compared case by case.
    const double now = Tavrel::DateTimeToSerial(Now());
    // Builds a backup folder name: 14 digits of date and time, an underscore and the symbol, for
    // example 20260314090000_COMMAND.
    const auto stamp = [](int daysAgo, const char* symbol) {
        return Now().addDays(-daysAgo).toString(QStringLiteral("yyyyMMddHHmmss")) + u'_' + QString::fromLatin1(symbol);
    };
    testing_support::TempFolder backups;
    Tavrel::SaveBackupDir(backups.Path());
    // The newer of the two sources wins. COMMAND has a record 3 days old and a folder 6 days old,
    // so 3 is shown; OLDCMD has a record 30 days old and a folder 2 days old, so 2 is shown. NONE
    // has two folders that must not count: one belongs to the symbol XNONE, which merely ends in
    // the same letters, and the other has a stamp of 8 digits instead of 14.
    const struct {
        const char* symbol;
        double lastBackup;          // recorded by the backup command
        std::vector<QString> folders; // in the backup folder
        int daysAgo;                // of the date shown; -1: "不明"
        TColor colour;
    } cases[] = {
        {"STARTUP", 0, {stamp(1, "STARTUP"), stamp(4, "STARTUP")}, 1, clBlack},
        {"COMMAND", now - 3, {stamp(6, "COMMAND")}, 3, kOlive},
        {"OLDCMD", now - 30, {stamp(2, "OLDCMD")}, 2, clBlack},
        {"NONE", 0, {stamp(0, "XNONE"), u"20260101_NONE"_s}, -1, clRed},
    };
    testing_support::TempFolder projects;
    for (const auto& c : cases) {
        Register(QString::fromLatin1(c.symbol), projects.Path(), c.lastBackup);
        for (const QString& folder : c.folders)
            ASSERT_TRUE(QDir(backups.Path()).mkpath(folder));
    }
    ManageForm->show();
    // With nothing selected every row reports its unselected colours, which is why the table needs
    // one colour per case.
    ManageForm->StocksListView->SetItemIndex(-1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        const int row = RowOf(QString::fromLatin1(c.symbol));
        ASSERT_GE(row, 0);
        const TManageItemLook look = ManageForm->StocksListViewItemLook(row);
        EXPECT_EQ(look.Date, c.daysAgo < 0 ? QStringLiteral("不明")
                                           : Now().addDays(-c.daysAgo).toString(QStringLiteral("yyyy/MM/dd")));
        EXPECT_EQ(look.DateColor, c.colour);
    }
}

// Another copy of the program, started under the same person's settings, left its mark when
// it opened a project: the warning is given only when that copy no longer runs. A copy still
// running (here a child process stands for it) or one on another host is no abnormal end.
TEST_F(TManageForm, WarnsOfAnAbnormalEndOnlyWhenTheCopyThatLeftItsMarkNoLongerRuns)
{
    // This process has to stay alive through the whole loop, as the cases using runningMark rely
    // on it; it is killed after the last of them.
    QProcess child;
    child.start(u"sleep"_qs, {u"60"_qs});
    ASSERT_TRUE(child.waitForStarted());
    const QString runningMark = shell::MarkOfProcess(child.processId());
    ASSERT_FALSE(runningMark.isEmpty());
    QProcess ended;
    ended.start(u"sleep"_qs, {u"60"_qs});
    ASSERT_TRUE(ended.waitForStarted());
    // The mark is taken while the process still exists. Only then is it killed and waited for, so
    // that the mark names a process that is really gone when the cases run.
    const QString endedMark = shell::MarkOfProcess(ended.processId());
    ended.kill();
    ASSERT_TRUE(ended.waitForFinished());
    ASSERT_FALSE(endedMark.isEmpty());
    const struct {
        const char* name;
        QStringList marks;
        bool flag;
        bool warned;
    } cases[] = {
        {"a copy still running on this host", {runningMark}, true, false},
        {"a copy on another host", {u"elsewhere.example 4242 boot 1"_qs}, true, false},
        {"a copy that ended without closing", {endedMark}, true, true},
        {"one running, one ended", {runningMark, endedMark}, true, true},
        {"the flag of a version that left no mark", {}, true, true},
        {"control: nothing open", {}, false, false},
    };
    // The cases share one settings store, so each starts by erasing the marks and writing its own
    // marks and flag; otherwise a mark left by the case before would decide the outcome.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVRegIni ini;
        ini.EraseSection(INI_RUNNING_COPIES);
        for (const QString& mark : c.marks)
            ini.WriteString(INI_RUNNING_COPIES, mark, u"2026-12-17T09:00:00"_qs);
        ini.WriteInteger(INI_DEF_STANDARD, INI_ERROR_END, c.flag ? 1 : 0);
        ScriptedBoxes boxes;
        ScriptedModal modal;
        modal.Cancels<TRestoreForm>();
        // The answer is scripted only where a box is expected, and the counts below must then be
        // exactly one box and one restore window, or none of either.
        if (c.warned)
            boxes.Answer(vcl::IDOK);
        ManageForm->show();
        // The check runs from StartTimer after show() has returned, so events are processed until
        // the timer is off. The limit of 100 rounds keeps a timer that never stops from hanging
        // the test.
        for (int i = 0; i < 100 && ManageForm->StartTimer->Enabled(); ++i)
            Settle(5);
        Settle();
        EXPECT_EQ(boxes.Shown().size(), c.warned ? 1u : 0u);
        EXPECT_EQ(modal.Shown().size(), c.warned ? 1u : 0u);
        ManageForm->hide();
        // A normal close keeps the marks of copies still running and drops the others.
        Tavrel::SaveErrorEnd(true);
        Tavrel::SaveErrorEnd(false);
        QStringList left;
        ini.ReadSection(INI_RUNNING_COPIES, left);
        left.sort();
        // The expected remainder is every mark but the ended one, so the mark from the other host
        // counts as running too. With one running and one ended copy, one mark is left and the
        // flag stays 1; with only the ended mark nothing is left and the flag falls to 0.
        QStringList running;
        for (const QString& mark : c.marks)
            if (mark != endedMark)
                running << mark;
        running.sort();
        EXPECT_EQ(left, running);
        EXPECT_EQ(ini.ReadInteger(INI_DEF_STANDARD, INI_ERROR_END, 0), running.isEmpty() ? 0 : 1);
    }
    TVRegIni().EraseSection(INI_RUNNING_COPIES);
    child.kill();
    child.waitForFinished();
}

// The image is chosen from the mount that holds the project's path, not from the path existing:
// /mnt/office/SHARED is never created.
TEST_F(TManageForm, DrawsAProjectOnANetworkMountWithTheNetworkImage)
{
    testing_support::TempFolder local;
    Register(u"LOCAL"_qs, local.Path());
    Register(u"SHARED"_qs, u"/mnt/office/SHARED"_qs);
    // Two mounts in the kernel's mountinfo format: the root on ext4 and /mnt/office on cifs.
    // SHARED lies under both, so the deeper mount has to win for it to get image 1, while LOCAL
    // falls to the root and gets image 0.
    testing_support::ScopedSeam mounts(shell::SetMountInfoSource, [] {
        return QStringLiteral("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 0:40 / /mnt/office rw - cifs //nas/office rw\n");
    });
    // Fills the list directly, since the window is not shown here; the mount source is already
    // replaced at this point.
    ManageForm->DispAnkenList();
    EXPECT_EQ(ManageForm->StocksListViewItemLook(RowOf(u"LOCAL"_qs)).ImageIndex, 0);
    EXPECT_EQ(ManageForm->StocksListViewItemLook(RowOf(u"SHARED"_qs)).ImageIndex, 1);
}

// Shows the window twice with the flag set and a third time with it cleared. The box and modal
// counters run on across the shows, so they read 1, then 2, and must still read 2 after the third.
TEST_F(TManageForm, WarnsAndOffersTheRestoreAtEveryShowWhileTheAbnormalEndFlagIsSet)
{
    ScriptedBoxes boxes;
    ScriptedModal modal;
    modal.Cancels<TRestoreForm>();
    Tavrel::SaveErrorEnd(true);
    for (int show = 1; show <= 2; ++show) {
        boxes.Answer(vcl::IDOK);
        ManageForm->show();
        // The warning arrives after show() returns, so the loop waits until this show's box has
        // been counted, for at most 100 rounds.
        for (int i = 0; i < 100 && boxes.Shown().size() < static_cast<size_t>(show); ++i)
            Settle(5);
        ASSERT_EQ(boxes.Shown().size(), static_cast<size_t>(show));
        EXPECT_EQ(boxes.Last().text, QStringLiteral("前回、Tavrelは異常終了しました。\n"
                                                    "必要があれば次に表示される「在庫案件復帰」で過去のデータを復元して下さい。"));
        EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Warning);
        EXPECT_EQ(modal.Shown().size(), static_cast<size_t>(show));
        ManageForm->hide();
    }
    // The flag stays: the window does not clear it.
    EXPECT_TRUE(Tavrel::LoadErrorEnd());

    Tavrel::SaveErrorEnd(false);
    ManageForm->show();
    Settle();
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_FALSE(ManageForm->StartTimer->Enabled());
}

// Both right clicks hit the same point of the list, so the selection is the only thing that
// differs between the closed and the open menu.
TEST_F(TManageForm, ThePopupOpensOnlyOverASelectedProject)
{
    testing_support::TempFolder folder;
    Register(u"P1"_qs, folder.Path());
    ManageForm->show();
    ManageForm->StocksListView->SetItemIndex(-1);
    QWidget* viewport = ManageForm->StocksListView->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(50, 100));
    EXPECT_FALSE(ManageForm->PopupMenu->isVisible());

    ManageForm->StocksListView->SetItemIndex(0);
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(50, 100));
    EXPECT_TRUE(ManageForm->PopupMenu->isVisible());
    // Hidden again so that the open popup does not outlast the test.
    ManageForm->PopupMenu->hide();
}

TEST_F(TManageForm, CompactionReportsItsOutcomeAndNeedsASelection)
{
    ScriptedBoxes boxes;
    ManageForm->show();
    // No project is registered yet, so nothing can be selected and the command must answer with
    // the request to choose one.
    boxes.Answer(vcl::IDOK);
    ManageForm->CompactDBMenu->trigger();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("在庫案件を選択してください"));

    testing_support::TempFolder folder;
    const QString good = folder.File(u"GOOD"_qs);
    // GOOD is a full copy of the template project, so compaction has a real database to work on
    // and the template itself stays untouched. BAD gets a six-byte text in place of its database.
    std::filesystem::copy(testing_support::TemplateFolder().toStdString(), good.toStdString(),
                          std::filesystem::copy_options::recursive);
    const QString bad = folder.File(u"BAD"_qs);
    folder.Write(u"BAD/tvpro.mdb"_qs, "broken");
    Register(u"GOOD"_qs, good);
    Register(u"BAD"_qs, bad);
    const struct {
        const char* symbol;
        const char* text;
        vcl::MsgIcon icon;
    } cases[] = {{"GOOD", "在庫案件の最適化/修復が完了しました。", vcl::MsgIcon::Information},
                 {"BAD", "在庫案件の最適化/修復に失敗しました。", vcl::MsgIcon::Error}};
    for (const auto& c : cases) {
        // Both projects were registered after the window was shown, so the list is filled again
        // before RowOf looks up their rows.
        ManageForm->DispAnkenList();
        ManageForm->StocksListView->SetItemIndex(RowOf(QString::fromLatin1(c.symbol)));
        boxes.Answer(vcl::IDOK);
        ManageForm->CompactDBMenu->trigger();
        EXPECT_EQ(boxes.Last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.Last().icon, c.icon);
        // A failure names its reason: the engine's message with the file.
        if (c.icon == vcl::MsgIcon::Error)
            EXPECT_TRUE(boxes.Last().details.contains(u"tvpro.mdb"_qs)) << boxes.Last().details.toStdString();
        else
            EXPECT_TRUE(boxes.Last().details.isEmpty());
    }
    // The six letters of "broken" are still there: a failed compaction must not replace or empty
    // the file it could not read.
    EXPECT_EQ(QFile(bad + u"/tvpro.mdb"_qs).size(), 6);
}

// Answering No must leave the settings unwritten and the window open. Answering Yes writes the
// values, shows a closing notice and closes the window. That makes three boxes in all: the refused
// question, the accepted question and the notice.
TEST_F(TManageForm, TheLayoutResetWritesTheInstalledPlacesAndClosesTheWindow)
{
    ScriptedBoxes boxes;
    ManageForm->show();
    boxes.Answer(vcl::IDNO);
    ManageForm->RestoreWinPositionMenu->trigger();
    EXPECT_FALSE(TVRegIni().ValueExists(u"STANDARD", u"WIN_WIDTH"));
    EXPECT_TRUE(ManageForm->isVisible());

    // Two answers are queued because one trigger brings up two boxes in a row, the question first
    // and the notice after it.
    boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
    ManageForm->RestoreWinPositionMenu->trigger();
    const TVRegIni ini;
    const struct {
        const char16_t* name;
        int value;
    } integers[] = {{u"WIN_MAX", 0},           {u"WIN_LEFT", 20},           {u"WIN_TOP", 20},
                    {u"WIN_WIDTH", 1245},      {u"WIN_HEIGHT", 782},        {u"DOCK_BTOMHEIGHT", 220},
                    {u"DOCK_LEFTWIDTH", 150},  {u"STATUSBAR", 1},           {u"WINLEFT_GOODMASTER", 70},
                    {u"WINTOP_GOODMASTER", 70}, {u"WINWIDTH_GOODMASTER", 750}, {u"WINHEIGHT_GOODMASTER", 475}};
    // The fallback of -1 appears nowhere in the table, so a missing value cannot pass for a stored
    // 0 such as WIN_MAX.
    for (const auto& v : integers)
        EXPECT_EQ(ini.ReadInteger(u"STANDARD", v.name, -1), v.value) << QString::fromUtf16(v.name).toStdString();
    EXPECT_EQ(ini.ReadString(u"STANDARD", u"DOCK_STKMANAGE", u""), QStringLiteral("1,1,0,0,100,372,132,360"));
    EXPECT_EQ(ini.ReadString(u"STANDARD", u"DOCK_MESSAGE", u""), QStringLiteral("2,1,1,1,1227,235,1280,467"));
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Tavrelのウィンドウ位置と配置をインストール時に戻しました。"
                                                "OKボタンをクリックした後、Tavrelを再起動してください。"));
    EXPECT_FALSE(ManageForm->isVisible());
}

TEST_F(TManageForm, AltF4IsSwallowedAndTheCloseBoxSavesThePlace)
{
    ManageForm->show();
    // The key goes straight to the widget without a window manager in between, so it is the form's
    // own key handling that has to keep the window open.
    QTest::keyClick(ManageForm, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(ManageForm->isVisible());
    ManageForm->move(140, 160);
    // close() takes the path of the close box, which hides the window and stores its place; the
    // move before it gives the window a place of its own choosing to store.
    ManageForm->close();
    EXPECT_FALSE(ManageForm->isVisible());
    EXPECT_TRUE(TVRegIni().ValueExists(u"STANDARD", u"MANAGEFORMWINLEFT"));
}

TEST_F(TManageForm, TheSettingsMenuShowsAndTogglesTheStoredValues)
{
    Tavrel::SaveMinimizeRun(true);
    // Emits the signal that Qt sends when a menu is about to open, which is when the check marks
    // are read from the stored settings. Without it the marks would not reflect the value saved
    // just above.
    ManageForm->SettingMenu->aboutToShow();
    EXPECT_TRUE(ManageForm->MinimizeMenu->isChecked());
    EXPECT_FALSE(ManageForm->TrayIconMenu->isChecked());
    // Each trigger flips one stored value: minimising goes from true to false, the tray icon from
    // unset to true. The results are read back from the settings, not from the menu.
    ManageForm->MinimizeMenu->trigger();
    ManageForm->TrayIconMenu->trigger();
    EXPECT_FALSE(Tavrel::LoadMinimizeRun());
    EXPECT_TRUE(Tavrel::LoadMinimizeTrayIcon());
}

TEST_F(TManageForm, OpensTheProjectFolderHelpAndPagesThroughTheDesktop)
{
    // Collects the URLs handed to the desktop. Returning true reports success, so no program is
    // started and no failure box appears.
    std::vector<QUrl> opened;
    testing_support::ScopedSeam opener(shell::SetUrlOpener, [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    testing_support::TempFolder folder;
    Register(u"HERE"_qs, folder.Path());
    // This folder is registered but never created, so opening it must end in the box that names
    // its path.
    Register(u"GONE"_qs, folder.File(u"gone"_qs));
    ScriptedBoxes boxes;
    ManageForm->show();

    // The desktop's file manager opens it, and both menus say so.
    EXPECT_EQ(ManageForm->OpenExplorerMenu->text(), u"在庫案件をファイルマネージャで開く"_qs);
    EXPECT_EQ(ManageForm->OpenExplorerPopupMenu->text(), u"在庫案件をファイルマネージャで開く"_qs);
    ManageForm->StocksListView->SetItemIndex(RowOf(u"HERE"_qs));
    ManageForm->OpenExplorerMenu->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile(), folder.Path());

    boxes.Answer(vcl::IDOK);
    ManageForm->StocksListView->SetItemIndex(RowOf(u"GONE"_qs));
    ManageForm->OpenExplorerPopupMenu->trigger();
    EXPECT_EQ(boxes.Last().text, u"在庫案件データの格納フォルダ["_qs + folder.File(u"gone"_qs) +
                                     u"]が見つかりません。\n機器の接続やネットワークなどを確認して下さい。"_qs);

    // No help file lies beside the test program.
    boxes.Answer(vcl::IDOK);
    ManageForm->HelpMenu->trigger();
    EXPECT_EQ(boxes.Last().text,
              u"ヘルプファイル["_qs + QCoreApplication::applicationDirPath() + u"/VADav.ide]のオープンに失敗しました。"_qs);

    // Drops the folder URL recorded earlier, so that the count below covers the three pages alone.
    opened.clear();
    for (QAction* page : {ManageForm->OrvaneMenu, ManageForm->TVProfessionalEditionMenu, ManageForm->AskMenu})
        page->trigger();
    ASSERT_EQ(opened.size(), 3u);
    for (const QUrl& url : opened)
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    // The two boxes are those for the missing folder and the missing help file; the three pages
    // opened without adding another.
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

} // namespace

namespace {

// The application's default font for the life of a scope.
// A desktop without a program for web pages: the box says so and where the page is, and the
// desktop's own answer stands behind its details button.
TEST_F(TManageForm, AHelpPageTheDesktopCannotShowIsNamedWithTheReasonAndItsPlace)
{
    const QString page = QCoreApplication::applicationDirPath() + u"/VADav.ide"_s;
    // Stops before anything is written if a help file is already there, since the test would
    // otherwise overwrite it and delete it at the end.
    ASSERT_FALSE(QFileInfo::exists(page)) << "no help file lies beside the test program";
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html><html><body>help</body></html>");
    }
    // The custom deleter removes the page from disk when the scope ends. An ASSERT that fails
    // returns early from the test, and the page would then stay behind and break tests that expect
    // no help file.
    const std::unique_ptr<QFile, void (*)(QFile*)> removed(new QFile(page), [](QFile* f) {
        f->remove();
        delete f;
    });
    std::vector<QUrl> opened;
    testing_support::ScopedSeam opener(shell::SetUrlOpener, [&](const QUrl& url) {
        opened.push_back(url);
        // Plays the desktop's refusal: the reason is reported first and false returned after it.
        // The text must come out in the details of the box, not in its main message.
        vcl::ReportFailure(u"xdg-open ended with exit code 3: no method available for opening"_s);
        return false;
    });
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    ManageForm->HelpMenu->trigger();
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(page)});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    // The text holds %1 twice, and a single arg() call fills both places with the path of the
    // page.
    EXPECT_EQ(boxes.Last().text,
              u"ヘルプファイル[%1]のオープンに失敗しました。\nWebページ(HTML)を表示するプログラムが設定されていません。\n"
              u"Webブラウザをインストールするか、デスクトップの設定で既定のWebブラウザを選んでください。\n"
              u"ヘルプのページ(HTMLファイル)は[%1]にあります。Webブラウザで開いて見ることもできます。"_s.arg(page));
    EXPECT_TRUE(boxes.Last().details.contains(u"no method available"_s)) << boxes.Last().details.toStdString();
}

// Sets the application's default font for one scope. Copying is barred because a second object
// would put the old font back a second time, possibly while another font is meant to be in force.
class ScopedApplicationFont {
public:
    // The member initialiser reads the current font before the body replaces it; the other way
    // round the destructor would restore the new font.
    explicit ScopedApplicationFont(const QFont& font) : previous_(QApplication::font()) { QApplication::setFont(font); }
    ~ScopedApplicationFont() { QApplication::setFont(previous_); }
    ScopedApplicationFont(const ScopedApplicationFont&) = delete;
    ScopedApplicationFont& operator=(const ScopedApplicationFont&) = delete;

private:
    QFont previous_;
};

// Goes through several font sizes with the same window, so that it has to grow for the wide
// captions and also shrink back when the last case returns to 9 pixels.
TEST_F(TManageForm, TheMenuBarShowsAllFourMenusInAnyFaceAndTheWindowKeepsItsSizeWhenItSuffices)
{
    // At 12 pixels the captions fit the width but not the bar's former 22-pixel height; at
    // 16 they no longer fit the width; the narrow face again gives the window's own size back.
    const struct {
        int pixels;
        bool ownWidth; // the captions fit the window's own width
    } cases[] = {{9, true}, {12, true}, {16, false}, {9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        QFont face(u"Noto Sans CJK JP"_qs);
        face.setPixelSize(c.pixels);
        // Lives for one pass of the loop, so each case starts from the application's original
        // font.
        const ScopedApplicationFont font(face);
        ManageForm->show();
        // The font reaches the widgets through posted events, and the window refits once the
        // bar has measured itself again: each step posts the next.
        for (int step = 0; step < 3; ++step)
            QCoreApplication::sendPostedEvents();

        const QMenuBar* bar = ManageForm->MainMenu;
        ASSERT_EQ(bar->actions().size(), 4);
        for (QAction* menu : bar->actions())
            EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(menu))) << menu->text().toStdString();
        // Qt's menu bar puts actions that do not fit behind an extension tool button; a visible
        // one would mean that some menu is cut off.
        for (const QToolButton* button : bar->findChildren<QToolButton*>())
            EXPECT_FALSE(button->isVisible()) << "no extension button";
        EXPECT_EQ(bar->width(), ManageForm->width());
        // Together with the lower bound on the next line this means exactly 432 where the captions
        // fit, and more than 432 in the 16-pixel case.
        EXPECT_EQ(ManageForm->width() == 432, c.ownWidth);
        EXPECT_GE(ManageForm->width(), 432);
        // The rest of the window follows its width.
        EXPECT_EQ(ManageForm->StocksListView->width(), ManageForm->width());
        // QRect's right() is the last column inside the rectangle, so at a width of 432 the button
        // ends at column 429 and leaves 2 pixels free. By the same count EndBtn leaves 4, and
        // BottomPanel ends on the very last row of the window.
        EXPECT_EQ(ManageForm->RunBtn->geometry().right(), ManageForm->width() - 3);
        EXPECT_EQ(ManageForm->EndBtn->geometry().right(), ManageForm->width() - 5);
        EXPECT_EQ(ManageForm->BottomPanel->geometry().bottom(), ManageForm->height() - 1);
        ManageForm->hide();
    }
}

// The project list as Qt delivers a press to it, straight to its own overrides.
class PressedManageList : public TManageListView {
public:
    using TManageListView::mouseDoubleClickEvent;
    using TManageListView::mousePressEvent;
};

// The list's own mouse overrides call the window's handlers inside the event boundary: an
// exception a handler throws is shown in the exception box and never leaves into Qt's frames.
TEST(ManageListViewHandlers, AThrowingHandlerShowsTheExceptionBox)
{
    // Each case installs one throwing handler and names the event that reaches it, so a box can
    // only come from the handler under test.
    const struct {
        const char* name;
        std::function<void(PressedManageList&)> arm;
        QEvent::Type type;
        Qt::MouseButton button;
    } cases[] = {
        {"a right press",
         [](PressedManageList& list) {
             list.OnRightPress = [](const QPoint&) { throw Exception(u"開けません"_s); };
         },
         QEvent::MouseButtonPress, Qt::RightButton},
        {"a double click",
         [](PressedManageList& list) { list.OnDblClick = [] { throw Exception(u"開けません"_s); }; },
         QEvent::MouseButtonDblClick, Qt::LeftButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PressedManageList list;
        list.resize(300, 200);
        list.show();
        c.arm(list);
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        const QPoint at(20, 20);
        // Built by hand with both the local and the global position, because the override is
        // called directly and Qt's own delivery fills in nothing.
        QMouseEvent event(c.type, at, list.viewport()->mapToGlobal(at), c.button, c.button, Qt::NoModifier);
        // The direct call keeps Qt's event dispatch out of the stack: an exception that escaped
        // the override would land here, where it can be caught and reported as a test failure.
        EXPECT_NO_THROW(c.type == QEvent::MouseButtonPress ? list.mousePressEvent(&event)
                                                             : list.mouseDoubleClickEvent(&event));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, u"開けません"_s);
        EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    }
}

} // namespace
