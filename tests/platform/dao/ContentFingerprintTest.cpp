// The fingerprint of what a database holds: the same after a killed write's journal is played
// back, though the cipher wrote the pages back in other bytes; another after any committed change.
#include "EngineFixture.h"

#include "platform/dao/Connection.h"
#include "platform/dao/ContentFingerprint.h"
#include "platform/dao/CutOffWork.h"
#include "tests/support/KilledWrite.h"

#include <QCryptographicHash>
#include <QFile>

using namespace Qt::Literals::StringLiterals;
using dao_testing::EngineTest;
using dao_testing::kPassword;

namespace {

// Compares two views of one database file around each change: the fingerprint of its content, read
// through a connection, and a hash of its raw bytes. A change is either killed before its commit
// and then undone from the journal, or run to its end. The first must keep the fingerprint, the
// second must alter it.
class ContentFingerprint : public EngineTest {
protected:
    QByteArray Content() const
    {
        // The connection lives only until the end of this statement, so none is left open when the
        // next change is written.
        return dao::ContentFingerprint(dao::OpenConnection(path, true, kPassword).get());
    }
    QByteArray Bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
};

TEST_F(ContentFingerprint, StaysWhenAKilledWriteIsPlayedBackAndChangesWithEveryCommit)
{
    db->Execute(u"CREATE TABLE t (a INTEGER, b BLOB, c TEXT, d REAL)"_s);
    db->Execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                u"INSERT INTO t SELECT i, randomblob(300), 'row ' || i, i / 7.0 FROM n"_s);
    db->Close();
    // The cases run in order on the same rows. The later ones need the killed ones undone: had the
    // first UPDATE stayed, each a would be negative and a = 1000 would find no row. The committed
    // changes are small on purpose: one real altered by 1e-12, one text set to NULL, one index
    // without any change to a row.
    const struct {
        const char* change;
        bool killed; // before its commit
        bool same;
    } cases[] = {
        {"UPDATE t SET a = -a, b = randomblob(300)", true, true},
        {"INSERT INTO t SELECT a + 2000, b, c, d FROM t", true, true},
        {"UPDATE t SET d = d + 1e-12 WHERE a = 1000", false, false},
        {"UPDATE t SET c = NULL WHERE a = 7", false, false},
        {"UPDATE t SET b = CAST(c AS BLOB) WHERE a = 8", false, false},
        {"DELETE FROM t WHERE a = 2000", false, false},
        {"CREATE INDEX t_c ON t (c)", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const QByteArray content = Content();
        const QByteArray bytes = Bytes();
        if (c.killed) {
            ASSERT_TRUE(testing_support::KillInsideAWrite(path, kPassword, c.change));
            ASSERT_NO_THROW(dao::RecoverJournal(path, kPassword));
            // Without this check an equal fingerprint would prove little, as the file might simply
            // have come back byte for byte.
            EXPECT_NE(Bytes(), bytes) << "the pages came back in other bytes";
        } else {
            dao::RunOwn(dao::OpenConnection(path, false, kPassword).get(), c.change);
        }
        EXPECT_EQ(Content() == content, c.same);
    }
}

} // namespace
