/*
 * Runs the program's start, ProgramEntry, with a callable standing in for the program's loop, so
 * each test can look at the global form pointers while the start is under way. The start first
 * takes the single-instance lock, then checks the database engine, and then shows the project
 * window before the loop gets control. The remaining forms are made only as events are processed,
 * and FormsMade tells when that is done. Refused starts return 0 just as successful ones do, so
 * the tests rely on what ran, which boxes came and in what order, rather than on the result alone.
 */
#include "app/Entry.h"

#include "app/AddAnkenFrm.h"
#include "app/FormList.h"
#include "app/ManageFrm.h"
#include "app/MessageFrm.h"
#include "mainwindow/MainFrm.h"
#include "app/RestoreFrm.h"
#include "foundation/FolderNameFrm.h"
#include "foundation/nsLib.h"
#include "model/VendorPages.h"
#include "platform/dao/Engine.h"
#include "platform/shell/OpenUrl.h"
#include "platform/vcl/Exception.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "platform/vcl/MessageBox.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScopedSeam;

int FailIfRun()
{
    // Returning 0 matches the result of a refused start, so the caller's check of the result would
    // not notice that the loop ran. The failure recorded here does.
    ADD_FAILURE() << "the loop ran";
    return 0;
}

TEST(ProgramEntry, AnotherRunningCopyEndsTheStartSilently)
{
    // Held by this test's own live process until the end of the test, so the lock cannot be taken
    // for a stale one.
    QLockFile held(Tavrel::SingleInstanceLockPath());
    ASSERT_TRUE(held.tryLock(0));
    // Any box would fail the test through the default responder.
    EXPECT_EQ(Tavrel::ProgramEntry(FailIfRun), 0);
    EXPECT_EQ(ManageForm, nullptr);
}

TEST(ProgramEntry, TakesOverTheLockOfACopyThatNoLongerRuns)
{
    // A copy that held the lock and ended without removing it.
    QProcess gone;
    // A real process is started and killed so that the id is one that was in use and has ended; an
    // invented number might belong to a running process.
    gone.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    gone.kill();
    // Waiting also reaps the child. Until then its id still counts as existing, and the lock would
    // look held.
    ASSERT_TRUE(gone.waitForFinished());
    QFile lock(Tavrel::SingleInstanceLockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // QLockFile reads the process id, the program name and the host name, one per line. It judges
    // by the id whether the holder still runs only when the host name is this machine's.
    lock.write(QByteArray::number(pid) + "\ntavrel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    // A start refused by the lock returns 0 too, so only this flag proves that the lock was taken
    // over.
    bool ran = false;
    EXPECT_EQ(Tavrel::ProgramEntry([&] {
                  ran = true;
                  return 0;
              }),
              0);
    EXPECT_TRUE(ran);
}

// The engine is linked into the program: the box names the check that failed, as the engine
// answered it, and the advice that follows from it, never a package that is not installed.
TEST(ProgramEntry, AFailingEngineGivesABoxNamingTheFailedCheckBeforeAnyForm)
{
    using Check = dao::EngineFault::Check;
    // Each row pairs a fault with the texts its box must contain and its exact details. In the
    // first, code 7 must reach the details as "sqlite3_initialize() = 7", while "out of memory"
    // goes into the text. The last row has no fault and expects empty details.
    const struct {
        const char* name;
        std::optional<dao::EngineFault> fault; // the check's answer; none: the engine fails otherwise
        QStringList says;
        QString details;
    } cases[] = {
        {"the engine's start",
         dao::EngineFault{Check::Start, 7, u"out of memory"_s},
         {u"データベース エンジン(SQLCipher)の開始に失敗しました。\nエンジンの答え: out of memory\n"_s,
          u"他のプログラムを終了するか、コンピュータを再起動してから、もう一度起動して下さい。"_s},
         u"sqlite3_initialize() = 7"_s},
        {"a linked engine without encryption",
         dao::EngineFault{Check::Encryption, 0, u"3.40.1"_s},
         {u"このプログラムにリンクされたデータベース エンジン(SQLite 3.40.1)は暗号化に対応していないため、\n"_s,
          u"SQLCipher(パッケージ libsqlcipher-dev)でプログラムを作り直して下さい。"_s, u"「make run」"_s},
         u"sqlite3_compileoption_used(\"HAS_CODEC\") = 0"_s},
        {"another failure", std::nullopt, {u"データベース エンジン(SQLCipher)を使用できません。\nno engine\n"_s}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed check fails the program's own road to the engine; any other failure comes
        // from an engine made otherwise, whose library passes its check.
        std::optional<ScopedSeam<dao::EngineLibraryCheck>> check;
        // Just one of the two seams is filled in each pass. Both are declared inside the loop, so
        // neither outlives its own case.
        std::optional<ScopedSeam<dao::EngineFactory>> engines;
        if (c.fault)
            check.emplace(dao::SetEngineLibraryCheck, [&c] { return c.fault; });
        else
            engines.emplace(dao::SetEngineFactory, []() -> std::shared_ptr<dao::DBEngine> {
                // This text is what the last row looks for in its box. The lambda spells out its
                // return type because a body that only throws would be deduced as void.
                throw Exception(QStringLiteral("no engine"));
            });
        // Starts as true so that the check after the run also fails when no box was shown at all.
        bool formsExisted = true;
        // Shared by the opener and the responder, so one comparison proves both that each was
        // called once and that the box came before the page.
        QStringList steps;
        ScopedSeam opener(shell::SetUrlOpener, [&steps](const QUrl& url) {
            steps << u"open "_s + url.toString();
            return true;
        });
        ScopedSeam boxes(vcl::SetMessageBoxResponder, [&](const vcl::MessageBoxRequest& request) {
            steps << u"box"_s;
            formsExisted = ManageForm != nullptr;
            EXPECT_EQ(request.caption, QStringLiteral("データベース エンジン接続エラー"));
            EXPECT_EQ(request.icon(), vcl::MsgIcon::Error);
            for (const QString& said : c.says)
                EXPECT_TRUE(request.text.contains(said)) << request.text.toStdString();
            EXPECT_TRUE(request.text.endsWith(u"\nTavrel Zodazoruzivi Revarirを終了して、Orvaneホームページを表示します。"_s));
            // None of these words may appear in any of the three cases, whatever the fault.
            for (const char16_t* untrue : {u"インストールされていない", u".exe", u"Access", u"DAO"})
                EXPECT_FALSE(request.text.contains(QString::fromUtf16(untrue))) << request.text.toStdString();
            EXPECT_EQ(request.details, c.details);
            EXPECT_EQ(request.owner, nullptr);
            return vcl::MessageBoxReply{vcl::IDOK, false};
        });
        EXPECT_EQ(Tavrel::ProgramEntry(FailIfRun), 0);
        // The maker's page opens once the box is closed.
        EXPECT_EQ(steps, (QStringList{u"box"_s, u"open "_s + QString::fromUtf16(Tavrel::kOrvanePage)}));
        EXPECT_FALSE(formsExisted);
        EXPECT_EQ(ManageForm, nullptr);
    }
}

TEST(ProgramEntry, MakesEveryFormOfTheListWithTheProjectWindowFirst)
{
    const auto& list = Tavrel::FormCreationList();
    // Calling front() on an empty list is undefined, so the test must stop here.
    ASSERT_FALSE(list.empty());
    EXPECT_STREQ(list.front().ClassName, "TManageForm");

    // The forms exist only while ProgramEntry runs, so they are checked inside the callable. After
    // it returns, the pointers are expected to be null again.
    EXPECT_EQ(Tavrel::ProgramEntry([] {
                  EXPECT_NE(ManageForm, nullptr);
                  EXPECT_TRUE(ManageForm->isVisible());
                  // The forms it does not show come after its first paint.
                  EXPECT_EQ(MainForm, nullptr);
                  // Processes events while it polls, which lets the remaining forms be made; a
                  // plain sleep would never get there.
                  EXPECT_TRUE(QTest::qWaitFor([] { return Tavrel::FormsMade(); }));
                  EXPECT_NE(MainForm, nullptr);
                  EXPECT_EQ(ProgressForm, nullptr);
                  // The element type is spelled out because the pointers are of different form
                  // classes and would not deduce to a common type.
                  for (QWidget* form : std::initializer_list<QWidget*>{RestoreForm, FolderNameForm, AddAnkenForm,
                                                                        MessageForm}) {
                      EXPECT_TRUE(form && !form->isVisible());
                  }
                  EXPECT_EQ(QString::fromUtf16(nsLib::wMsgTitle), QStringLiteral("Tavrel Zodazoruzivi Revarir"));
                  return 0;
              }),
              0);
    EXPECT_EQ(ManageForm, nullptr);
    EXPECT_EQ(MessageForm, nullptr);
}

TEST(ProgramEntry, ThePressesOfTheProjectWindowBeforeItsFirstPaintDoNothing)
{
    EXPECT_EQ(Tavrel::ProgramEntry([] {
                  // Holds because no event has been processed yet. The presses below depend on
                  // this state, so nothing that runs the event loop may come before them.
                  EXPECT_FALSE(Tavrel::FormsMade());
                  // At once after show, before the main window exists: any box or a crash fails.
                  QTest::mouseClick(ManageForm->RunBtn, Qt::LeftButton);
                  QTest::keyClick(ManageForm->StocksListView, Qt::Key_Return);
                  // An item view gets its mouse events through the viewport, whereas the key press
                  // above goes to the view itself.
                  QTest::mouseDClick(ManageForm->StocksListView->viewport(), Qt::LeftButton);
                  QTest::keyClick(ManageForm, Qt::Key_Return);
                  EXPECT_EQ(MainForm, nullptr);
                  EXPECT_TRUE(ManageForm->isVisible());
                  EXPECT_TRUE(QTest::qWaitFor([] { return Tavrel::FormsMade(); }));
                  // Once the forms are made the button answers.
                  testing_support::ScriptedBoxes boxes;
                  // Queued before the click, because the box is answered while the click is still
                  // being handled. Creating the script only now leaves the earlier presses without
                  // any prepared answer.
                  boxes.Answer(vcl::IDOK);
                  QTest::mouseClick(ManageForm->RunBtn, Qt::LeftButton);
                  EXPECT_EQ(boxes.Shown().size(), 1u);
                  // The size check above does not stop the test, so Last() is guarded against an
                  // empty list.
                  if (!boxes.Shown().empty()) {
                      EXPECT_EQ(boxes.Last().text, u"在庫案件を選択してください"_s);
                  }
                  return 0;
              }),
              0);
}

} // namespace
