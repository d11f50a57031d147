#include "platform/shell/ProgramStart.h"

#include "tests/support/TempFolder.h"
#include "tests/support/ScopedSeam.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A helper that writes each argument it receives, NUL-terminated, into the file named
// by its first argument.
shell::StartRequest ArgumentWriter(const QString& outFile, const QStringList& arguments, bool wait)
{
    QStringList all{QStringLiteral("-c"), QStringLiteral("printf '%s\\0' \"$@\" > \"$0\""), outFile};
    all += arguments;
    return {QStringLiteral("/bin/sh"), all, wait};
}

QStringList ReadArguments(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    QStringList result = QString::fromUtf8(in.readAll()).split(QChar(u'\0'));
    result.removeLast(); // after the last terminator
    return result;
}

const QStringList kAwkwardArguments{
    QStringLiteral("two words"),     QStringLiteral("say \"hi\""),    QStringLiteral("it's"),
    QStringLiteral("$HOME"),         QStringLiteral("*"),             QStringLiteral("; rm -rf x"),
    QStringLiteral("back\\slash"),   QStringLiteral(""),              QStringLiteral("在庫 データ"),
    QStringLiteral("  padded  "),    QStringLiteral("line\nbreak"),
};

} // namespace

TEST(ProgramStart, WaitedProgramReceivesEveryArgumentUnchanged)
{
    testing_support::TempFolder folder;
    const QString out = folder.File(QStringLiteral("args.bin"));

    ASSERT_TRUE(shell::StartProgram(ArgumentWriter(out, kAwkwardArguments, true)));

    // Waiting means the program has ended: its output is complete now.
    EXPECT_EQ(ReadArguments(out), kAwkwardArguments);
}

TEST(ProgramStart, DetachedProgramReceivesEveryArgumentUnchanged)
{
    testing_support::TempFolder folder;
    const QString out = folder.File(QStringLiteral("args.bin"));
    const QString done = folder.File(QStringLiteral("done"));
    QStringList arguments{QStringLiteral("-c"),
                          QStringLiteral("printf '%s\\0' \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0\""), out};
    arguments += kAwkwardArguments;

    ASSERT_TRUE(shell::StartProgram({QStringLiteral("/bin/sh"), arguments, false}));

    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(out) && clock.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(ReadArguments(out), kAwkwardArguments);
}

TEST(ProgramStart, MissingProgramIsNotStarted)
{
    for (const bool wait : {false, true}) {
        EXPECT_FALSE(shell::StartProgram({QStringLiteral("/nonexistent/program"), {}, wait})) << wait;
        EXPECT_FALSE(shell::StartProgram({QString(), {}, wait})) << wait;
    }
}

TEST(ProgramStart, TimersRunDuringTheWaitButASecondWaitIsRefused)
{
    bool timerRan = false;
    bool waitingSeen = false;
    bool nestedResult = true;
    QTimer::singleShot(50, [&] {
        timerRan = true;
        waitingSeen = shell::IsWaitingForProgram();
        nestedResult = shell::StartProgram({QStringLiteral("/bin/true"), {}, true});
    });

    ASSERT_TRUE(shell::StartProgram({QStringLiteral("/bin/sleep"), {QStringLiteral("0.6")}, true}));

    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(waitingSeen);
    EXPECT_FALSE(nestedResult);
    EXPECT_FALSE(shell::IsWaitingForProgram());
    // The guard is released: the next wait runs.
    EXPECT_TRUE(shell::StartProgram({QStringLiteral("/bin/true"), {}, true}));
}

TEST(ProgramStart, ReplacedStarterReceivesTheRequest)
{
    std::vector<shell::StartRequest> recorded;
    {
        testing_support::ScopedSeam starter(shell::SetProgramStarter, [&](const shell::StartRequest& request) {
            recorded.push_back(request);
            return true;
        });
        EXPECT_TRUE(shell::StartProgram({QStringLiteral("editor"), {QStringLiteral("a b.png")}, true}));
    }
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].program, QStringLiteral("editor"));
    EXPECT_EQ(recorded[0].arguments, QStringList{QStringLiteral("a b.png")});
    EXPECT_TRUE(recorded[0].wait);
    EXPECT_FALSE(shell::IsWaitingForProgram());
}
