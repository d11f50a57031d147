// The one wait: the work's result or exception comes back, the windows open at the start take
// no input but the cancel, a window opened meanwhile takes input, a child program is waited for
// and killed on cancel.
#include "platform/vcl/Wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// A window with a button whose clicks are counted, a line edit and a cancel button.
struct WaitingWindow {
    // Declared before the three children, which take its address as their parent; it owns them and
    // deletes them.
    QWidget window;
    QPushButton* other = new QPushButton(QStringLiteral("削除"), &window);
    QLineEdit* edit = new QLineEdit(&window);
    QPushButton* cancel = new QPushButton(QStringLiteral("キャンセル"), &window);
    int otherClicks = 0;

    WaitingWindow()
    {
        other->setGeometry(0, 0, 80, 30);
        edit->setGeometry(0, 40, 80, 24);
        cancel->setGeometry(0, 70, 80, 30);
        QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

TEST(Wait, RunReturnsTheWorksResultFromAnotherThread)
{
    vcl::Wait wait;
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id worker;
    // The work writes the caller's local from its own thread; it may be read without a lock below
    // because Run returns only after the work has ended.
    const int result = wait.Run([&] {
        worker = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_NE(worker, ui);
}

TEST(Wait, RunThrowsTheWorksExceptionOnTheCallersThread)
{
    vcl::Wait wait;
    // The lambda has no return statement, so its int has to be spelled out. The same Wait is used
    // again below: an exception does not use it up.
    EXPECT_THROW(wait.Run([]() -> int { throw std::runtime_error("コピーできません"); }), std::runtime_error);
    // A void work that ends at once: its end is not lost before the loop starts.
    bool ran = false;
    wait.Run([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(Wait, TimersRunDuringTheWorkAndInputToTheWindowIsDroppedButTheCancels)
{
    WaitingWindow w;
    // Made after the window, so it is destroyed first and its cancel button outlives it.
    vcl::Wait wait(w.cancel);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(5);
    // Fires on this thread, so only while Run keeps the event loop turning. The cancel comes last,
    // so that the click and the keys before it meet a wait still under way.
    QTimer::singleShot(20, [&] {
        QTest::mouseClick(w.other, Qt::LeftButton);
        QTest::keyClicks(w.edit, QStringLiteral("abc"));
        QTest::mouseClick(w.cancel, Qt::LeftButton);
    });
    const bool finished = wait.Run([&] {
        // A cancel does not stop the work; the work has to ask for it. The 200 turns of 10 ms cap
        // it at about 2 s, so a lost cancel fails the test instead of hanging it.
        for (int i = 0; i < 200 && !wait.Cancelled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !wait.Cancelled();
    });
    EXPECT_FALSE(finished);
    EXPECT_TRUE(wait.Cancelled());
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(w.otherClicks, 0);
    EXPECT_TRUE(w.edit->text().isEmpty());
}

TEST(Wait, InputComesBackWhenTheWaitEndsAndIsNotReplayed)
{
    WaitingWindow w;
    {
        // The inner block ends the Wait's life, and that is what gives the window its input back.
        vcl::Wait wait;
        QTimer::singleShot(0, [&] { QTest::mouseClick(w.other, Qt::LeftButton); });
        EXPECT_FALSE(wait.Until([] { return false; }, 100));
    }
    // A click held back rather than dropped would arrive here and be counted.
    QApplication::processEvents();
    EXPECT_EQ(w.otherClicks, 0);
    QTest::mouseClick(w.other, Qt::LeftButton);
    EXPECT_EQ(w.otherClicks, 1);
}

TEST(Wait, AWindowOpenedDuringTheWaitTakesInput)
{
    WaitingWindow before;
    vcl::Wait wait;
    // Shown after the Wait is made but before Until runs, and still open to input: the closed
    // windows are settled when the Wait is constructed.
    WaitingWindow box; // a box the work shows
    QTimer::singleShot(0, [&] { QTest::mouseClick(box.other, Qt::LeftButton); });
    EXPECT_TRUE(wait.Until([&] { return box.otherClicks > 0; }, 5000));
    EXPECT_EQ(box.otherClicks, 1);
}

TEST(Wait, NestedWaitsEachKeepTheirWindowsClosed)
{
    WaitingWindow outerWindow;
    vcl::Wait outer(outerWindow.cancel);
    WaitingWindow innerWindow;
    vcl::Wait inner(innerWindow.cancel);
    // Both plain buttons must be dead: the outer window is closed by both waits, the inner one by
    // the inner wait, which was made after it.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(outerWindow.other, Qt::LeftButton);
        QTest::mouseClick(innerWindow.other, Qt::LeftButton);
        QTest::mouseClick(innerWindow.cancel, Qt::LeftButton);
    });
    // False comes from a cancel as well as from the time running out; Cancelled tells the two
    // apart.
    EXPECT_FALSE(inner.Until([] { return false; }, 5000));
    EXPECT_TRUE(inner.Cancelled());
    EXPECT_FALSE(outer.Cancelled());
    EXPECT_EQ(outerWindow.otherClicks, 0);
    EXPECT_EQ(innerWindow.otherClicks, 0);
}

TEST(Wait, UntilEndsWhenTheStateIsReachedOrTheTimeIsOver)
{
    vcl::Wait wait;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(wait.Until([&] { return clock.elapsed() >= 30; }, 5000));
    clock.restart();
    EXPECT_FALSE(wait.Until([] { return false; }, 50));
    // The lower bound is exact, the upper one loose enough for a slow machine.
    EXPECT_GE(clock.elapsed(), 50);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_THROW(wait.Until([]() -> bool { throw std::runtime_error("装置が外れました"); }, 1000), std::runtime_error);
}

TEST(Wait, RecheckFromAnotherThreadEndsUntilBeforeItsPoll)
{
    vcl::Wait wait;
    wait.Recheck(); // no Until runs: nothing
    std::atomic<bool> ready{false};
    std::thread worker;
    // The thread starts from a timer, so Until has already found the state false and is waiting
    // when Recheck comes.
    QTimer::singleShot(20, [&] {
        worker = std::thread([&] {
            // Set before Recheck: the other way round, Until could look too early and then sleep
            // until its next poll.
            ready = true;
            wait.Recheck();
        });
    });
    QElapsedTimer clock;
    clock.start();
    // With a poll of 10 s, an end within 5 s can only be due to Recheck.
    EXPECT_TRUE(wait.Until([&] { return ready.load(); }, 20000, 10000));
    EXPECT_LT(clock.elapsed(), 5000);
    worker.join();
}

TEST(Wait, ProgressShowsThePercentAndLetsTimersRun)
{
    vcl::Wait wait;
    std::vector<int> shown;
    wait.OnProgress = [&](int percent) { shown.push_back(percent); };
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    // A percent equal to the last one is not shown again, so five calls give three entries. No Run
    // or Until is at work here: the timer can fire only from inside Progress.
    for (const int percent : {0, 0, 10, 10, 50})
        wait.Progress(percent);
    EXPECT_EQ(shown, (std::vector<int>{0, 10, 50}));
    EXPECT_TRUE(fired);
}

TEST(Wait, AChildProgramIsWaitedForWithItsExitCode)
{
    vcl::Wait wait;
    QProcess process;
    // The short sleep keeps the child alive into the wait, and 3 cannot be mistaken for a default
    // of 0.
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.1; exit 3")});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(wait.ForProcess(process));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 3);
}

TEST(Wait, AChildStillRunningAtTheTimeLimitIsLeftRunning)
{
    vcl::Wait wait;
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30")});
    ASSERT_TRUE(process.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // True although the child has not ended: only a cancel gives false, so the caller has to look
    // at the process state.
    EXPECT_TRUE(wait.ForProcess(process, 100));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(process.state(), QProcess::Running) << "a child that answers late is not ended";
    process.kill();
    EXPECT_TRUE(process.waitForFinished());
}

TEST(Wait, TheCancelKillsAChildProgram)
{
    WaitingWindow w;
    vcl::Wait wait(w.cancel);
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30")});
    ASSERT_TRUE(process.waitForStarted());
    QTimer::singleShot(50, [&] { QTest::mouseClick(w.cancel, Qt::LeftButton); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(wait.ForProcess(process));
    EXPECT_LT(clock.elapsed(), 10000);
    // Checked with no further waiting: the child must be gone by the time ForProcess returns.
    EXPECT_EQ(process.state(), QProcess::NotRunning);
    EXPECT_TRUE(wait.Cancelled());
}
