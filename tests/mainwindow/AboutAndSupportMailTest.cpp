// The about box and the support request mail, reached through the main window's and the
// project window's help menus.
#include "app/ManageFrm.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/SupportMail.h"
#include "model/Globals.h"
#include "model/SystemInfo.h"
#include "platform/shell/ProgramStart.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;

// The file is truncated, so a second call on the same path replaces the earlier contents, and it
// is closed on return, so a reader sees all the bytes. A failed open ends just this helper: the
// calling test goes on with the failure recorded.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class AboutBoxTest : public MainWindowProject {
protected:
    testing_support::TempFolder folder_;
    testing_support::ScriptedModal modal_;
};

// Processor use comes from the difference between two readings of the counters. The first line
// sums to 1000 with 800 idle, the second to 1300 with 900 idle, so 200 of the 300 new ticks were
// busy: 66.7, shown as 67. Memory use is taken from MemAvailable: (1000 - 250) / 1000 gives 75,
// where MemFree would give 90.
TEST_F(AboutBoxTest, TheTimerMovesBothBarsAndTheVersionReadsAsBuilt)
{
    const QString meminfo = folder_.Path() + u"/meminfo"_s;
    const QString stat = folder_.Path() + u"/stat"_s;
    WriteFile(meminfo, "MemTotal:       1000 kB\nMemFree:         100 kB\nMemAvailable:    250 kB\n");
    WriteFile(stat, "cpu  100 0 100 800 0 0 0 0 0 0\ncpu0 1 2 3 4\n");
    // Both paths are set before the menu opens the box, because the first counters have to be read
    // before the handler rewrites the file.
    AboutBox->MemInfoFile = meminfo;
    AboutBox->StatFile = stat;
    modal_.On<TAboutBox>([&](TAboutBox& box) {
        EXPECT_EQ(box.VerLbl->Caption(), Tavrel::GetFileVer());
        EXPECT_TRUE(box.CPULbl->isVisible());
        // One reading gives no difference yet, so the label stands without a percentage.
        EXPECT_EQ(box.CPULbl->Caption(), u"CPU使用率"_s);
        WriteFile(stat, "cpu  200 0 200 900 0 0 0 0 0 0\n");
        // The wait runs the event loop, which lets the box's own timer tick and read the second
        // counters.
        QTest::qWait(700);
        EXPECT_EQ(box.MemoryLbl->Caption(), u"メモリ使用率 75%"_s);
        EXPECT_EQ(box.MemoryProgressBar->Position(), 75);
        EXPECT_EQ(box.CPULbl->Caption(), u"CPU使用率 67%"_s);
        EXPECT_EQ(box.CPUProgressBar->Position(), 67);
        box.OKButton->click();
    });
    MainForm->VersionMenu->trigger();
    // Closing the box stops its timer and hides the processor label again, so the next showing
    // starts afresh.
    EXPECT_FALSE(AboutBox->Timer->Enabled());
    EXPECT_TRUE(AboutBox->CPULbl->isHidden());
    // The fourth number of the version is set apart as the build.
    EXPECT_EQ(Tavrel::FileVersionText(u"2.3.4.5"), u"Version 2.3.4 Build(5)"_s);
}

TEST_F(AboutBoxTest, OpensCentredOnTheScreenWithTheSmallIconBesideTheTitle)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Moving the box to the corner first proves that the centring is done at this showing and is
    // not left over from its creation.
    AboutBox->move(area.topLeft()); // left there by an earlier showing
    modal_.On<TAboutBox>([&](TAboutBox& box) {
        EXPECT_EQ(box.geometry().center(), area.center());
        ASSERT_NE(box.TitleIcon, nullptr);
        EXPECT_TRUE(box.TitleIcon->isVisible());
        const QRect icon = box.TitleIcon->geometry();
        const QRect title = box.ProductName->geometry();
        EXPECT_LT(icon.right(), title.left()) << "left of the title";
        // The two vertical ranges overlap when each starts above the other's end; exact alignment
        // is not required.
        EXPECT_TRUE(icon.top() < title.bottom() && title.top() < icon.bottom()) << "on the title's line";
        EXPECT_LT(icon.width(), box.ProgramIcon->width() / 2) << "small beside the program's picture";
        box.OKButton->click();
    });
    MainForm->VersionMenu->trigger();
}

TEST_F(AboutBoxTest, WithoutAProcessorCounterOnlyTheMemoryShowsFromEitherWindow)
{
    // No file of this name is created in the folder, so the counters cannot be read.
    AboutBox->StatFile = folder_.Path() + u"/none"_s;
    int shown = 0;
    modal_.On<TAboutBox>([&](TAboutBox& box) {
        ++shown;
        EXPECT_TRUE(box.CPULbl->isHidden());
        EXPECT_TRUE(box.CPUProgressBar->isHidden());
        // A tick is run by hand, without waiting for the timer, to show that it does not bring the
        // hidden processor label back. The memory file is left as it was, so just the start of the
        // memory text can be checked.
        box.TimerTimer(box.Timer);
        EXPECT_TRUE(box.CPULbl->isHidden());
        EXPECT_TRUE(box.MemoryLbl->Caption().startsWith(u"メモリ使用率 "_s));
        box.OKButton->click();
    });
    MainForm->VersionMenu->trigger();
    ManageForm->VersionMenu->trigger();
    // One handler serves both showings, the first from the main window and the second from the
    // project window.
    EXPECT_EQ(shown, 2);
}

// ---- the support mail

class SupportMailTest : public MainWindowProject {
protected:
    SupportMailTest()
        : starter_(shell::SetProgramStarter, [this](const shell::StartRequest& r) {
              starts_.push_back(r);
              // The answer stands for whether the mail program started; false leads to the warning
              // box.
              return accept_;
          })
    {
    }
    // The body of the one message prepared.
    QString Body() const
    {
        // The checks here are EXPECT because ASSERT needs a function returning void; the empty
        // case therefore returns by hand before the first element is read.
        EXPECT_EQ(starts_.size(), 1u);
        if (starts_.empty())
            return {};
        EXPECT_EQ(starts_[0].program, u"xdg-email"_s);
        // The whole mail travels as a single mailto argument, so the limit applies to its UTF-8
        // bytes after percent encoding, not to the characters of the body.
        EXPECT_LE(starts_[0].arguments.value(0).toUtf8().size(), Tavrel::kMailArgumentMax);
        // Strict parsing leaves the URL invalid if the encoding is malformed, and the checks of
        // its parts then fail instead of reading a repaired text.
        const QUrl url(starts_[0].arguments.value(0), QUrl::StrictMode);
        EXPECT_EQ(url.path(QUrl::FullyDecoded), u"support@orvane.example"_s);
        EXPECT_EQ(QUrlQuery(url).queryItemValue(u"subject"_s, QUrl::FullyDecoded),
                  u"Tavrel Zodazoruzivi Revarir サポート依頼"_s);
        return QUrlQuery(url).queryItemValue(u"body"_s, QUrl::FullyDecoded);
    }
    // The system text makes the round trip through the narrow encoding here as well, so a
    // character changed by that conversion is changed in the expected text too.
    static QString FormLines()
    {
        return u"Tavrel Zodazoruzivi Revarir サポート依頼\n---- 以下の依頼主情報を記載してください ----\nお名前：\n"
               u"法人名：\n連絡先電話番号：\n連絡先メールアドレス：\n---- 以下の記載内容は変更しないでください ----\n"
               u" OS:"_s
               + ToWideString(ToNarrowString(Tavrel::GetOSInfString())) + u"\nVER:"_s + Tavrel::GetFileVer() + u"\n"_s;
    }

    std::vector<shell::StartRequest> starts_;
    bool accept_ = true;
    // Declared after the list and the flag that its function uses, so it is destroyed before them.
    testing_support::ScopedSeam<shell::ProgramStarter> starter_;
    testing_support::ScriptedBoxes boxes_;
};

TEST_F(SupportMailTest, TheRunLogFollowsTheFormAndTheSystemLines)
{
    struct Case {
        const char* name;
        // Optional, to tell a missing log file from an empty one.
        std::optional<QByteArray> log;   // none: no run log file
        bool fromProjectWindow;
    };
    const Case cases[] = {
        {"a run log", QByteArray::fromStdString(ToNarrowString(u"SELECT * FROM 在庫データ\nSELECT 1\n"_s)), false},
        {"no run log", std::nullopt, false},
        {"from the project window", QByteArray("SELECT 2\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Body expects exactly one start, and a log left by the case before would turn up in this
        // one, so both are cleared first.
        starts_.clear();
        QFile::remove(LogTempFile);
        if (c.log)
            WriteFile(LogTempFile, *c.log);
        (c.fromProjectWindow ? ManageForm->SupportMailMenu : MainForm->SupportMailMenu)->trigger();
        // The log is stored in the narrow encoding and has to arrive in the mail as wide text; the
        // first case holds Japanese to show it.
        EXPECT_EQ(Body(), FormLines() + (c.log ? ToWideString(c.log->toStdString()) : QString()));
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(SupportMailTest, ALongRunLogKeepsItsNewestLinesWithinOneArgument)
{
    QByteArray log;
    int line = 0;
    // Each line carries its own number, and the counter ends as the number of the newest line,
    // which the checks below look for.
    while (log.size() < 1024 * 1024)
        log += QByteArray("SELECT * FROM stock WHERE goods = 'G") + QByteArray::number(++line) + "'\n";
    WriteFile(LogTempFile, log);
    MainForm->SupportMailMenu->trigger();
    const QString body = Body();
    // The notice about omitted lines stands between the system lines and the part of the log that
    // was kept.
    const QString head = FormLines() + u"---- 実行ログが長いため、古い行を省略しました ----\n"_s;
    ASSERT_TRUE(body.startsWith(head));
    const QString kept = body.mid(head.size());
    EXPECT_TRUE(kept.endsWith(u"= 'G%1'\n"_s.arg(line)));
    EXPECT_TRUE(kept.startsWith(u"SELECT"_s)) << "whole lines";
    // The closing quote and line end are part of the search, so G10 or G100 does not count as G1.
    EXPECT_FALSE(kept.contains(u"'G1'\n"_s));
    // A lower bound, so that a cut which drops nearly the whole log does not pass.
    EXPECT_GT(kept.size(), 1000);
}

TEST_F(SupportMailTest, AMailProgramThatRefusesGivesTheWarning)
{
    // Both the refusal and the answer to the box are set before the menu runs, since the box is
    // shown during the trigger.
    accept_ = false;
    boxes_.Answer(vcl::IDOK);
    MainForm->SupportMailMenu->trigger();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, u"Tavrel Zodazoruzivi Revarir サポート依頼メールの作成に失敗しました。\n"
                                  u"お手数ですがOrvaneホームページ(https://orvane.example/)よりお問合せください。"_s);
}

} // namespace
