// The main of every test program: Qt's offscreen platform, and a private temporary
// folder standing in for the user's temporary folder, settings folder and home, so
// that tests never touch the machine's own files and never see each other's.
#include "platform/vcl/Application.h"
#include "platform/vcl/BoxInWrite.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MessageBox.h"
#include "tests/support/CipherBlocks.h"
#include "tests/support/HangWatch.h"
#include "tests/support/ScriptedModal.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    testing_support::RecycleCipherBlocks();
    // The tests of a real X server with a window manager are run by OnAnXServer.sh, which
    // names the display; every other run is offscreen.
    if (!qEnvironmentVariableIsSet("TAVREL_TEST_ON_X"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // Well above the slowest test under the sanitizers, well below CTest's limit for a suite.
    constexpr std::chrono::seconds kHangLimit{420};
    ::testing::UnitTest::GetInstance()->listeners().Append(testing_support::NewHangWatch(testing_support::HangLimit(kHangLimit)));

    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    const QByteArray base = root.path().toLocal8Bit();
    for (const char* sub : {"/tmp", "/config", "/home", "/data", "/runtime"})
        QDir().mkpath(QString::fromLocal8Bit(base + sub));
    QFile::setPermissions(QString::fromLocal8Bit(base + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("TMPDIR", base + "/tmp");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("HOME", base + "/home");
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");

    TApplication app(argc, argv);
    // No real modal loop may ever wait for a person here: a box or a form that no test
    // scripted fails the test.
    vcl::SetMessageBoxResponder([](const vcl::MessageBoxRequest& request) {
        ADD_FAILURE() << "unexpected message box: [" << request.caption.toStdString() << "] "
                      << request.text.toStdString();
        return vcl::MessageBoxReply{};
    });
    vcl::SetModalResponder(testing_support::FailUnexpectedModalForm);
    // Nor may a box or a modal form be shown while the project database has a transaction
    // open: the other copy sharing the project would wait on the person.
    vcl::SetBoxInWriteNotice([](const UnicodeString& what) {
        ADD_FAILURE() << "a box or modal form shown inside a transaction of the project: " << what.toStdString();
    });
    const int result = RUN_ALL_TESTS();
    // A run whose tests all passed but some skipped is not a pass: it ends with the code CTest
    // takes for a skip (SKIP_RETURN_CODE in cmake/TavrelSuiteTests.cmake), and a failure wins.
    constexpr int kSkipped = 77;
    if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return kSkipped;
    return result;
}
