// System and version texts, the process list, and the on-screen keyboard started through a
// stand-in "onboard" on PATH: once, not again while it runs, and a box when it is missing
// or does not start.
#include "model/SystemInfo.h"

#include "platform/shell/ProgramStart.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ScopedSeam.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(SystemInfo, VersionTextFromAFourPartVersion)
{
    // The first three parts stay joined by dots and the fourth becomes the build number.
    EXPECT_EQ(Tavrel::FileVersionText(u"2.0.9.497"), QStringLiteral("Version 2.0.9 Build(497)"));
    // Texts with missing parts, the empty one included, fall back to a fixed version text.
    for (QStringView odd : {u"2", u"", u"2.0.", u".5"})
        EXPECT_EQ(Tavrel::FileVersionText(odd), QStringLiteral("Version 1.0")) << odd.toString().toStdString();
    // The program's own version changes between builds, so only its shape is checked.
    EXPECT_TRUE(Tavrel::GetFileVer().contains(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+\\.\\d+ Build\\(\\d+\\)$"))))
        << Tavrel::GetFileVer().toStdString();
}

TEST(SystemInfo, SystemTextNamesTheProductAndTheKernel)
{
    EXPECT_EQ(Tavrel::GetOSInfString(),
              QSysInfo::prettyProductName() + QStringLiteral("  (Build:") + QSysInfo::kernelVersion() + u')');
}

TEST(SystemInfo, TheProcessListHoldsThisProgramWithItsPathAndOnlyCurrentProcesses)
{
    // The list starts with an entry that no process has, which shows that GetProcess replaces the
    // contents rather than appending to them.
    std::vector<typProcess> list{{QStringLiteral("stale"), QStringLiteral("/nowhere")}};
    Tavrel::GetProcess(list);
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString name = QFileInfo(self).fileName().left(15); // the kernel keeps 15 characters
    bool found = false;
    for (const typProcess& p : list) {
        EXPECT_NE(p.ProcName, QStringLiteral("stale"));
        // Name and path must match in the same entry; another process that merely shares the name
        // does not count.
        found = found || (p.ProcName == name && p.ProcPath == self);
    }
    EXPECT_TRUE(found) << name.toStdString();
}

// Looks by name through the whole process list, so it also sees a keyboard that this test did not
// start.
bool KeyboardRuns()
{
    std::vector<typProcess> list;
    Tavrel::GetProcess(list);
    return std::any_of(list.begin(), list.end(), [](const typProcess& p) { return p.ProcName == u"onboard"; });
}

class ScreenKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (KeyboardRuns())
            GTEST_SKIP() << "an on-screen keyboard runs on this machine";
        oldPath_ = qgetenv("PATH");
        // The replacement starter records each request before deciding its outcome, so failed
        // attempts are counted in starts_ too.
        starter_.emplace(shell::SetProgramStarter, [this](const shell::StartRequest& r) {
            starts_.push_back(r.program);
            qint64 pid = 0;
            // With startsWork_ false the condition stops early and no process is created.
            if (!startsWork_ || !QProcess::startDetached(r.program, r.arguments, {}, &pid))
                return false;
            pids_.push_back(pid);
            return true;
        });
    }
    void TearDown() override
    {
        // Detached processes outlive the test unless they are killed, hence the pids kept by the
        // starter.
        for (qint64 pid : pids_)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        // Waits up to five seconds (50 times 100 ms) for the killed keyboard to leave the process
        // list; with nothing started there is no wait.
        for (int i = 0; i < 50 && !pids_.empty() && KeyboardRuns(); ++i)
            QThread::msleep(100);
        starter_.reset();
        qputenv("PATH", oldPath_);
    }
    // Puts an endless script named onboard into the temporary folder and makes that folder the
    // whole PATH. It has to keep running so that a later call can find it in the process list.
    void UseStandIn()
    {
        const QString script = temp_.Write(QStringLiteral("onboard"), "#!/bin/sh\nwhile :; do sleep 1; done\n");
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", temp_.Path().toLocal8Bit());
    }

    testing_support::TempFolder temp_;
    QByteArray oldPath_;
    std::optional<testing_support::ScopedSeam<shell::ProgramStarter>> starter_;
    std::vector<QString> starts_;
    std::vector<qint64> pids_;
    // Cleared to play a start that fails, and set again for one that works.
    bool startsWork_ = true;
};

// One test, so that no other test's stand-in keyboard runs meanwhile.
TEST_F(ScreenKeyboard, ABoxWhenMissingOrFailingThenStartedOnceAndNotAgainWhileItRuns)
{
    // The folder holds no onboard yet, so the missing case arises even on a machine that has one
    // installed.
    qputenv("PATH", temp_.Path().toLocal8Bit());
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(1).Answer(1);
    // The result is true in all four calls here, whatever happened; the boxes and the recorded
    // starts tell the outcomes apart.
    EXPECT_TRUE(Tavrel::dispScreenKeyboard(nullptr));
    EXPECT_TRUE(starts_.empty());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("スクリーンキーボード（onboard）がインストールされていません。"));

    UseStandIn();
    startsWork_ = false;
    EXPECT_TRUE(Tavrel::dispScreenKeyboard(nullptr));
    // The refused attempt counts as one start, so the successful one below brings the total to
    // two.
    EXPECT_EQ(starts_.size(), 1u);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("スクリーンキーボード（onboard）を起動できませんでした。"));

    startsWork_ = true;
    EXPECT_TRUE(Tavrel::dispScreenKeyboard(nullptr));
    ASSERT_EQ(starts_.size(), 2u);
    EXPECT_EQ(starts_[1], temp_.File(QStringLiteral("onboard")));
    // A detached start can return before the process is listed under its name. The next call must
    // find it running, so the test waits up to five seconds first.
    for (int i = 0; i < 50 && !KeyboardRuns(); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(KeyboardRuns());
    EXPECT_TRUE(Tavrel::dispScreenKeyboard(nullptr));
    // Both totals are unchanged from before the call: no second keyboard was started and no box
    // was shown.
    EXPECT_EQ(starts_.size(), 2u);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

} // namespace
