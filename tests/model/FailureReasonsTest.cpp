// Why a write failed is kept beside its plain answer: the engine's message with the
// statement, the settings file's error; each reason is a line of the run log.
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/RunLog.h"
#include "platform/registry/RegistryStore.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/EngineRefusals.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

class FailureReasons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project_.IsOpen());
        LogTempFile = Tavrel::GetTimpFilePath();
        ASSERT_FALSE(LogTempFile.isEmpty());
    }
    void TearDown() override { Tavrel::DeleteLogFile(); }

    // The run log as text, its line ends (stored as CR LF) read back as line feeds.
    static QString Log()
    {
        QFile file(LogTempFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return ToWideString(file.readAll().toStdString()).replace(u"\r\n"_s, u"\n"_s);
    }

    testing_support::TemplateProject project_;
    testing_support::ScopedSeam<vcl::FailureLog> log_{vcl::SetFailureLog, Tavrel::RunLogFailureLog()};
};

TEST_F(FailureReasons, ARefusedStatementKeepsTheEnginesMessageWithTheStatement)
{
    const QString update = u"UPDATE 在庫データ SET 単位='箱' WHERE 品番='G1'"_s;
    const QString bound = u"UPDATE 在庫データ SET 単位=? WHERE 品番=?"_s;
    const struct Case {
        const char* what;
        dao::Database::Refusals refusals;
        std::function<bool()> run; // the plain answer the caller gets
        bool answer;
        QString statement;
        QString message;
    } cases[] = {
        {"a write reading a refused table", {false, u"在庫データ"_s}, [&] { return DB.Execute(update); }, false, update,
         u"prohibited"_s},
        {"the same counted", {false, u"在庫データ"_s}, [&] { return DB.ExecuteCount(update).has_value(); }, false, update,
         u"prohibited"_s},
        {"a bound write", {false, u"在庫データ"_s},
         [&] { return DB.ExecuteBound(bound, {u"箱"_s, u"G1"_s}).has_value(); }, false, bound, u"prohibited"_s},
        // The answer to a refused begin stays true; its reason is kept all the same.
        {"a refused transaction", {true, {}}, [] { return DB.BeginTrans(); }, true, u"BEGIN TRANSACTION"_s,
         u"not authorized"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const vcl::FailureWatch watch;
        {
            const testing_support::EngineRefusals refused(c.refusals);
            EXPECT_EQ(c.run(), c.answer);
        }
        const QString reason = DB.LastError();
        EXPECT_TRUE(reason.contains(c.message)) << reason.toStdString();
        EXPECT_TRUE(reason.contains(c.statement)) << reason.toStdString();
        EXPECT_EQ(watch.Reason(), reason) << "a box that tells the failure gets the same";
        EXPECT_TRUE(Log().contains(reason + u"\n"_s)) << Log().toStdString();
    }
}

TEST_F(FailureReasons, AStatementThatChangesNoRowIsNoFailure)
{
    const vcl::FailureWatch watch;
    EXPECT_FALSE(DB.Execute(u"UPDATE 在庫データ SET 単位='箱' WHERE 品番='none such'"_s));
    EXPECT_TRUE(watch.Reason().isEmpty()) << watch.Reason().toStdString();
    EXPECT_TRUE(Log().isEmpty()) << Log().toStdString();
}

// A folder no one may write in, even root, while the guard lives; false when none could be made.
class UnwritableFolder {
public:
    explicit UnwritableFolder(QString path) : path_(std::move(path))
    {
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        pinned_ = QProcess::execute(u"chattr"_s, {u"+i"_s, path_}) == 0;
    }
    ~UnwritableFolder()
    {
        if (pinned_)
            QProcess::execute(u"chattr"_s, {u"-i"_s, path_});
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool Unwritable() const
    {
        QFile probe(path_ + u"/probe"_s);
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    QString path_;
    bool pinned_ = false;
};

TEST_F(FailureReasons, ASettingsSaveIntoAnUnwritableFolderGivesTheFilesError)
{
    const testing_support::TempFolder folder;
    const QString file = folder.File(u"settings.reg"_s);
    // The lock beside it is had; only the file itself cannot be written.
    folder.Write(u"settings.reg.lock"_s, {});
    const UnwritableFolder unwritable(folder.Path());
    if (!unwritable.Unwritable())
        GTEST_SKIP() << "no folder can be made unwritable here";
    QSaveFile probe(file);
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));
    const QString fileError = probe.errorString();
    ASSERT_FALSE(fileError.isEmpty());

    registry::RegistryStore store(file);
    try {
        store.WriteValue(u"Software\\Test", u"A", registry::RegValue::DWord(1));
        ADD_FAILURE() << "the write was not refused";
    } catch (const registry::ERegistryException& e) {
        EXPECT_TRUE(e.Message.contains(file)) << e.Message.toStdString();
        EXPECT_TRUE(e.Message.contains(fileError)) << e.Message.toStdString();
        EXPECT_EQ(store.LastError(), e.Message);
    }
    EXPECT_TRUE(Log().contains(store.LastError() + u"\n"_s)) << Log().toStdString();
}

} // namespace
