/*
 * Checks how nsShellApi chooses between starting a program and handing a file or address to the
 * desktop, and what GetLastErr reports afterwards. Most tests create a RecordingShell, which
 * stands in for the program starter and the URL opener, and then compare the requests it
 * collected. The recorder has to exist before the call under test, and its two result flags decide
 * what that call is told. The last test installs no recorder and runs a real /bin/sh.
 */
#include "foundation/nsShellApi.h"

#include "platform/shell/OpenUrl.h"
#include "platform/shell/ProgramStart.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records what the shell functions start and open, instead of starting anything.
class RecordingShell {
public:
    std::vector<shell::StartRequest> starts;
    std::vector<QUrl> opened;
    // The answers given to the code under test. They are read at each call, so a test can change
    // them midway.
    bool startResult = true;
    bool openResult = true;

private:
    // Members are destroyed in reverse order, so the seams go before the vectors and flags that
    // their lambdas use. The lambdas hold this, which ties them to this one object.
    testing_support::ScopedSeam<shell::ProgramStarter> starter_{shell::SetProgramStarter,
                                                                [this](const shell::StartRequest& request) {
                                                                    starts.push_back(request);
                                                                    return startResult;
                                                                }};
    testing_support::ScopedSeam<shell::UrlOpener> opener_{shell::SetUrlOpener, [this](const QUrl& url) {
                                                              opened.push_back(url);
                                                              return openResult;
                                                          }};
};

} // namespace

TEST(nsShellApi, EmptyFileIsRefused)
{
    RecordingShell recorder;
    EXPECT_FALSE(nsShellApi::Shell(QString()));
    EXPECT_EQ(nsShellApi::GetLastErr(), -1);
    EXPECT_TRUE(recorder.starts.empty());
    EXPECT_TRUE(recorder.opened.empty());
}

TEST(nsShellApi, DocumentsAndAddressesAreOpenedByTheDesktop)
{
    testing_support::TempFolder folder;
    const QString page = folder.Write(QStringLiteral("商品 ページ.html"), "<html/>");
    RecordingShell recorder;

    // The opener receives only a URL, so the argument list has no effect on a document.
    EXPECT_TRUE(nsShellApi::Shell(page, {QStringLiteral("ignored")}));
    EXPECT_EQ(nsShellApi::GetLastErr(), 0);
    EXPECT_TRUE(nsShellApi::Shell(QStringLiteral("https://example.com/a?b=c d")));
    EXPECT_TRUE(nsShellApi::Shell(folder.Path()));

    ASSERT_EQ(recorder.opened.size(), 3u);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(page));
    EXPECT_EQ(recorder.opened[1].host(), QStringLiteral("example.com"));
    EXPECT_EQ(recorder.opened[2], QUrl::fromLocalFile(folder.Path()));
    EXPECT_TRUE(recorder.starts.empty());
}

TEST(nsShellApi, ProgramsAreStartedWithTheirArgumentList)
{
    RecordingShell recorder;
    // Holds a space, backslashes and quotes: the list has to arrive item by item, with nothing
    // split, quoted or escaped on the way.
    const QStringList arguments{QStringLiteral("C:\\x y\\\"z\".png"), QStringLiteral("--flag")};

    EXPECT_TRUE(nsShellApi::Shell(QStringLiteral("sh"), arguments));
    EXPECT_TRUE(nsShellApi::ShellAndWait(QStringLiteral("/bin/sh"), arguments, 5));

    ASSERT_EQ(recorder.starts.size(), 2u);
    // The bare name "sh" arrives as a path, and only its end is compared because the folder can
    // differ between systems. The absolute path further down has to arrive unchanged.
    EXPECT_TRUE(recorder.starts[0].program.endsWith(QStringLiteral("/sh")));
    EXPECT_EQ(recorder.starts[0].arguments, arguments);
    EXPECT_FALSE(recorder.starts[0].wait);
    EXPECT_EQ(recorder.starts[1].program, QStringLiteral("/bin/sh"));
    EXPECT_EQ(recorder.starts[1].arguments, arguments);
    EXPECT_TRUE(recorder.starts[1].wait);
}

TEST(nsShellApi, AnExecutableMarkMakesAProgramOnlyOfWhatTheSystemCanRun)
{
    testing_support::TempFolder folder;
    // As every file on a FAT or NTFS mount is marked.
    const auto executable = [&](const char* name, const QByteArray& bytes) {
        const QString path = folder.Write(QString::fromUtf8(name), bytes);
        // Adds the owner's execute bit to the permissions already there, so the file stays
        // readable.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    };
    const QString page = executable("商品.html", "<html/>");
    const QString photo = executable("写真.jpg", "\xff\xd8\xff\xe0");
    // The "#!" line is what lets the system run this file. The page and the photo carry the same
    // execute bit without such a start, so they go to the opener.
    const QString script = executable("run.sh", "#!/bin/sh\nexit 0\n");
    RecordingShell recorder;

    EXPECT_TRUE(nsShellApi::Shell(page));
    EXPECT_TRUE(nsShellApi::Shell(photo));
    EXPECT_TRUE(nsShellApi::Shell(script, {QStringLiteral("a b")}));

    EXPECT_EQ(recorder.opened, (std::vector<QUrl>{QUrl::fromLocalFile(page), QUrl::fromLocalFile(photo)}));
    ASSERT_EQ(recorder.starts.size(), 1u);
    EXPECT_EQ(recorder.starts[0].program, script);
    EXPECT_EQ(recorder.starts[0].arguments, QStringList{QStringLiteral("a b")});
}

TEST(nsShellApi, FailuresKeepTheirReason)
{
    RecordingShell recorder;
    EXPECT_FALSE(nsShellApi::Shell(QStringLiteral("/no/such/file.txt")));
    EXPECT_EQ(nsShellApi::GetLastErr(), nsShellApi::kErrFileNotFound);
    EXPECT_FALSE(nsShellApi::Shell(QStringLiteral("no-such-program-anywhere")));
    EXPECT_EQ(nsShellApi::GetLastErr(), nsShellApi::kErrFileNotFound);

    // From here the opener reports failure, which Shell turns into kErrNoAssociation.
    recorder.openResult = false;
    EXPECT_FALSE(nsShellApi::Shell(QStringLiteral("https://example.com")));
    EXPECT_EQ(nsShellApi::GetLastErr(), nsShellApi::kErrNoAssociation);

    EXPECT_FALSE(nsShellApi::ShellAndWait(QStringLiteral("/no/such/program"), {}, 5));
}

TEST(nsShellApi, ShellAndWaitReturnsAfterTheProgramEnded)
{
    testing_support::TempFolder folder;
    const QString out = folder.File(QStringLiteral("out.txt"));

    // With "-c", the shell takes the item after the script as $0 and the next as $1, so the script
    // writes the quoted text to the out path. The sleep delays that write: a call that returned
    // early would find no finished file below.
    ASSERT_TRUE(nsShellApi::ShellAndWait(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("sleep 0.2; printf '%s' \"$1\" > \"$0\""), out, QStringLiteral("a \"b\" c")},
        5));

    EXPECT_EQ(folder.Read(QStringLiteral("out.txt")), QByteArray("a \"b\" c"));
}
