/*
 * Checks how project records move between the settings store and disk. Each project is a section
 * under INI_ITEMS_ROOT: RefAnken registers an existing folder, AddAnken also fills the folder from
 * a template and keys its database, ModifyAnken and DeleteAnken change or drop the section, and
 * GetAnkenList reads them back. The tests share that store and the project password setting, which
 * the fixture clears around each one. Failures are judged by what remains, both in the store and
 * in the target folder.
 */
#include "model/AnkenRecords.h"

#include "foundation/TextConversions.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/SchemaUpgrade.h"
#include "foundation/dao/nsDAO.h"
#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"
#include "model/TavrelSettings.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/AnotherCopySettings.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using testing_support::ScopedSeam;
using testing_support::TempFolder;

// Every test starts and ends with no project registered and the default project password.
class AnkenRecords : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    // The names are gathered before the first erase, so the list being walked does not change
    // underneath. One test also calls this between its cases, to leave a single section in the
    // store.
    static void Clear()
    {
        TVRegItems items;
        QStringList sections;
        items.ReadSections(sections);
        for (const QString& section : sections)
            items.EraseSection(section);
        TVRegIni ini;
        ini.DeleteKey(u"SYSTEM_SETTING", u"PROJECTDB_PASSWORD");
    }

    // Fills only symbol, name and folder; the other fields keep whatever a new ClsAnkenData holds,
    // so tests set them where they matter.
    static ClsAnkenData Record(const QString& symbol, const QString& dir)
    {
        ClsAnkenData rec;
        rec.symbol = symbol;
        rec.NAME = QStringLiteral("名前") + symbol;
        rec.DIR = dir;
        return rec;
    }

    // Asks the store for its section names directly, so a leftover section is seen without relying
    // on GetAnkenList.
    static QStringList Sections()
    {
        const TVRegItems items;
        QStringList sections;
        items.ReadSections(sections);
        return sections;
    }

    // Makes the test template the source for AddAnken as long as the fixture lives. The test of a
    // missing or broken template lays its own seam over this one.
    ScopedSeam<Tavrel::AnkenTemplateSource> template_{Tavrel::SetAnkenTemplateSource,
                                                      [] { return testing_support::TemplateFolder(); }};
    TempFolder folder_;
};

// Whether the sqlcipher shell reads the file's tables with this key.
bool SqlcipherOpens(const QString& path, const QString& key)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {path});
    shell.write(QStringLiteral("PRAGMA key='%1';\nSELECT count(*) FROM sqlite_master;\n").arg(key).toUtf8());
    // The end of input makes the shell quit; without it the wait below would run to its 30 second
    // limit.
    shell.closeWriteChannel();
    shell.waitForFinished(30000);
    const QString out = QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
    bool number = false;
    // Setting a key does not check it; the SELECT does, as it must decrypt the file. With a wrong
    // key no count is printed, so toInt gives 0 and the result is false. A file with no tables
    // also counts as not opened. toInt has to stay on the left, because it sets number.
    return out.toInt(&number) > 0 && number;
}

TEST_F(AnkenRecords, ReadsStoredTextsByTheRules)
{
    struct Case {
        const char* folder;
        int32_t expected; // nsLong::NullValue: unset
    };
    // Digit grouping is accepted, so "1,234" reads as 1234, but a stray letter or an inner minus
    // makes the whole text unset. A lone "-" is 0, not unset. The text of 33 characters has the
    // value 7 and is still unset, so its length decides, not its size.
    const Case folders[] = {
        {"1,234", 1234},
        {"12a", nsLong::NullValue},
        {"1-2", nsLong::NullValue},
        {"-5", -5},
        {"", nsLong::NullValue},
        {"-", 0},
        {"000000000000000000000000000000007", nsLong::NullValue}, // 33 characters
        {"99999999999", nsLong::NullValue},                       // past 32 bits
    };
    // Records as the settings file holds them (the program's own writes go only into registered ones).
    for (size_t i = 0; i < std::size(folders); ++i)
        registry::CurrentStore().WriteValue(QString::fromUtf16(INI_ITEMS_ROOT) + QStringLiteral("\\F%1").arg(i), u"SELECT_FOLDER",
                                            registry::RegValue::String(QString::fromUtf8(folders[i].folder)));
    std::vector<ClsAnkenData> list;
    ASSERT_TRUE(Tavrel::GetAnkenList(list));
    ASSERT_EQ(list.size(), std::size(folders));
    for (const ClsAnkenData& rec : list) {
        // The symbol carries the index of its case, "F3" giving 3, so the check does not depend on
        // the order in which sections are listed.
        const Case& c = folders[rec.symbol.mid(1).toInt()];
        EXPECT_EQ(rec.SELECT_FOLDER.value, c.expected) << c.folder;
    }

    // Taken from the program's own conversion, so the cases below start from a text in exactly the
    // form it writes.
    const QString time = Tavrel::ChangeDoubleToString(46000.5);
    const struct {
        QString text;
        // Only the exact form is read: the text cut to 15 characters, the text with one digit too
        // many and the empty text all give 0, not a nearby time.
        double expectedTime;
    } times[] = {{time, 46000.5}, {time.left(15), 0}, {time + u'0', 0}, {QString(), 0}};
    for (const auto& t : times) {
        Clear();
        registry::CurrentStore().WriteValue(QString::fromUtf16(INI_ITEMS_ROOT) + QStringLiteral("\\T"), u"LAST_BKTIME",
                                            registry::RegValue::String(t.text));
        // The list still holds the eight records from above on the first round, so a size of 1
        // also shows that GetAnkenList replaces the contents and does not append.
        EXPECT_TRUE(Tavrel::GetAnkenList(list));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].LAST_BKTIME, t.expectedTime) << t.text.toStdString();
        // The other defaults of a bare section.
        EXPECT_EQ(list[0].SELECT_FOLDERSET, QStringLiteral("STANDARD"));
        // A missing value reads as 0, unlike the empty text stored in the first part, which reads
        // as unset.
        EXPECT_EQ(list[0].SELECT_FOLDER.value, 0);
    }
}

TEST_F(AnkenRecords, RegisterWritesItsDefaultsAndRefusesASymbolInAnotherCase)
{
    ClsAnkenData rec = Record(QStringLiteral("SHOP-1"), folder_.Path());
    // These three differ from what registration stores, so the checks below can tell a default
    // from a value carried over. RefAnken resets them to STANDARD, unset and empty, while the
    // backup time 45000.25 is kept.
    rec.SELECT_FOLDERSET = QStringLiteral("OTHER");
    rec.SELECT_FOLDER = 5;
    rec.SELECT_GOODSTURN = QStringLiteral("A-1");
    rec.LAST_BKTIME = 45000.25;
    ASSERT_TRUE(Tavrel::RefAnken(&rec));

    std::vector<ClsAnkenData> list;
    EXPECT_TRUE(Tavrel::GetAnkenList(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].symbol, QStringLiteral("SHOP-1"));
    EXPECT_EQ(list[0].NAME, rec.NAME);
    EXPECT_EQ(list[0].DIR, folder_.Path());
    EXPECT_EQ(list[0].SELECT_FOLDERSET, QStringLiteral("STANDARD"));
    EXPECT_TRUE(list[0].SELECT_FOLDER.IsNull());
    EXPECT_EQ(list[0].SELECT_GOODSTURN, QString());
    EXPECT_EQ(list[0].LAST_BKTIME, 45000.25);

    // The symbol differs from the registered one only in case, and its folder does not exist yet.
    // Both ways of adding must refuse it, and AddAnken must do so without leaving a folder behind.
    ClsAnkenData other = Record(QStringLiteral("shop-1"), folder_.File(QStringLiteral("X")));
    EXPECT_FALSE(Tavrel::RefAnken(&other));
    EXPECT_FALSE(Tavrel::AddAnken(&other));
    EXPECT_FALSE(QFileInfo::exists(other.DIR));
    EXPECT_EQ(Sections(), QStringList{QStringLiteral("SHOP-1")});

    Tavrel::SetSelAnken(QStringLiteral("SHOP-1"));
    EXPECT_EQ(Tavrel::GetSelAnken(), QStringLiteral("SHOP-1"));
}

TEST_F(AnkenRecords, CreateCopiesTheTemplateIntoANewFolderThatOpensAtTheCurrentVersion)
{
    ClsAnkenData rec = Record(QStringLiteral("NEW"), folder_.File(QStringLiteral("在庫/NEW")));
    // The target may already exist as long as it holds no project; here it is an empty folder
    // below a parent with a Japanese name.
    QDir().mkpath(rec.DIR);
    ASSERT_TRUE(Tavrel::AddAnken(&rec));
    std::vector<ClsAnkenData> list;
    EXPECT_TRUE(Tavrel::GetAnkenList(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].DIR, rec.DIR);
    EXPECT_EQ(list[0].LAST_BKTIME, 0.0);

    ASSERT_TRUE(Tavrel::ConnectDAO());
    ASSERT_TRUE(Tavrel::OpenDataBase(rec.DIR + QStringLiteral("/tvpro.mdb")));
    EXPECT_EQ(Tavrel::ReadDataBaseVersion(DB), 44);
    // Closed before the shell opens the same file from another process.
    EXPECT_TRUE(Tavrel::CloseDataBase());
    EXPECT_TRUE(SqlcipherOpens(rec.DIR + QStringLiteral("/tvpro.mdb"), Tavrel::DefaultProjectDBPassword()));
}

TEST_F(AnkenRecords, CreateKeysTheCopyWithAProjectPasswordSetToAnotherValue)
{
    const QString key = QStringLiteral("Other-Key_7");
    // Has to be set before AddAnken, which keys the copy with the password in force at that
    // moment.
    Tavrel::SetINIValue(u"PROJECTDB_PASSWORD", key);
    ClsAnkenData rec = Record(QStringLiteral("KEYED"), folder_.File(QStringLiteral("KEYED")));
    ASSERT_TRUE(Tavrel::AddAnken(&rec));
    const QString mdb = rec.DIR + QStringLiteral("/tvpro.mdb");
    EXPECT_TRUE(SqlcipherOpens(mdb, key));
    // Rules out a copy that was left under the default key.
    EXPECT_FALSE(SqlcipherOpens(mdb, Tavrel::DefaultProjectDBPassword()));
    ASSERT_TRUE(Tavrel::ConnectDAO());
    // OpenDataBase is handed only the path, so it has to find the changed password by itself.
    EXPECT_TRUE(Tavrel::OpenDataBase(mdb));
    EXPECT_TRUE(Tavrel::CloseDataBase());
}

TEST_F(AnkenRecords, CreateRefusesAFolderThatHoldsAProjectAndLeavesItAsItWas)
{
    const QString dir = folder_.File(QStringLiteral("OLD"));
    QDir().mkpath(dir);
    // Plain text, not a database: the file's presence alone must be enough for the refusal.
    const QByteArray bytes("an existing project's data");
    QFile file(dir + QStringLiteral("/tvpro.mdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    ClsAnkenData rec = Record(QStringLiteral("OLD"), dir);
    EXPECT_FALSE(Tavrel::AddAnken(&rec));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    // A single entry shows that no other part of the template was copied in before the refusal.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("tvpro.mdb")});
    EXPECT_TRUE(Sections().isEmpty());
}

TEST_F(AnkenRecords, AMissingTemplateOrAFailedReKeyLeavesSettingsAndTargetUntouched)
{
    const QString dir = folder_.File(QStringLiteral("TARGET"));
    QDir().mkpath(dir);
    // A file that belongs to the user. Cleaning up after a failure may remove only what AddAnken
    // itself put there, so this must survive both failures below.
    folder_.Write(QStringLiteral("TARGET/keep.txt"), "kept");
    ClsAnkenData rec = Record(QStringLiteral("T1"), dir);
    {
        // ORG is never created in the temporary folder, so the source points at nothing. The block
        // ends this seam before the next one is set.
        ScopedSeam missing(Tavrel::SetAnkenTemplateSource, [this] { return folder_.File(QStringLiteral("ORG")); });
        EXPECT_FALSE(Tavrel::AddAnken(&rec));
    }
    EXPECT_TRUE(Sections().isEmpty());
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("keep.txt")});

    // A template whose database cannot be re-keyed: the copy goes again.
    folder_.Write(QStringLiteral("BAD/tvpro.mdb"), "not a database");
    QDir().mkpath(folder_.File(QStringLiteral("BAD/IMAGE")));
    // A password other than the default is needed here, so that the copy has to be re-keyed and
    // the text file in place of a database makes that fail.
    Tavrel::SetINIValue(u"PROJECTDB_PASSWORD", u"Other-Key_7");
    ScopedSeam bad(Tavrel::SetAnkenTemplateSource, [this] { return folder_.File(QStringLiteral("BAD")); });
    EXPECT_FALSE(Tavrel::AddAnken(&rec));
    EXPECT_TRUE(Sections().isEmpty());
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("keep.txt")});

    // This target did not exist beforehand, so the folder itself must go too, whereas TARGET above
    // stays with its file.
    ClsAnkenData fresh = Record(QStringLiteral("T2"), folder_.File(QStringLiteral("FRESH")));
    EXPECT_FALSE(Tavrel::AddAnken(&fresh));
    EXPECT_FALSE(QFileInfo::exists(fresh.DIR));
}

TEST_F(AnkenRecords, UnregisterKeepsTheFolderAndDropsTheWholeSection)
{
    ClsAnkenData rec = Record(QStringLiteral("GONE"), folder_.File(QStringLiteral("GONE")));
    ASSERT_TRUE(Tavrel::AddAnken(&rec));
    {
        // Adds a key nested below the project's section, which a delete of the section's direct
        // values alone would leave behind. The block closes the writer before the delete.
        TRegistryIniFile print(QString::fromUtf16(INI_ITEMS_ROOT) + QStringLiteral("\\GONE"));
        print.WriteString(u"SPRINTITEMS", u"TITLE", u"在庫一覧");
    }
    // Deleting finds the section regardless of case, in line with registration, which treats such
    // symbols as the same.
    ClsAnkenData lower = rec;
    lower.symbol = QStringLiteral("gone");
    ASSERT_TRUE(Tavrel::DeleteAnken(&lower, false));
    EXPECT_TRUE(QFileInfo::exists(rec.DIR + QStringLiteral("/tvpro.mdb")));
    EXPECT_TRUE(Sections().isEmpty());
    // The section is already gone, so a second delete reports failure.
    EXPECT_FALSE(Tavrel::DeleteAnken(&rec, false));
    // Nothing of the section is left in the store's file.
    QDirIterator files(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::Files, QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        ++read;
        QFile store(files.next());
        ASSERT_TRUE(store.open(QIODevice::ReadOnly));
        EXPECT_FALSE(store.readAll().contains("SPRINTITEMS")) << store.fileName().toStdString();
    }
    // Without this the search would pass when no file was found to look into.
    EXPECT_GT(read, 0);
}

TEST_F(AnkenRecords, ModifyRewritesEverythingButTheFolder)
{
    ClsAnkenData rec = Record(QStringLiteral("MOD"), folder_.Path());
    ASSERT_TRUE(Tavrel::RefAnken(&rec));
    rec.NAME = QStringLiteral("新しい名前");
    // The folder is changed in the record along with the other fields, yet the stored one must
    // stay folder_.Path().
    rec.DIR = QStringLiteral("/elsewhere");
    rec.SELECT_FOLDERSET = QStringLiteral("SET2");
    rec.SELECT_FOLDER = 1234;
    rec.SELECT_GOODSTURN = QStringLiteral("G-9");
    rec.LAST_BKTIME = 46001.75;
    ASSERT_TRUE(Tavrel::ModifyAnken(&rec));
    std::vector<ClsAnkenData> list;
    EXPECT_TRUE(Tavrel::GetAnkenList(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].NAME, rec.NAME);
    EXPECT_EQ(list[0].DIR, folder_.Path());
    EXPECT_EQ(list[0].SELECT_FOLDERSET, QStringLiteral("SET2"));
    EXPECT_EQ(list[0].SELECT_FOLDER.value, 1234);
    EXPECT_EQ(list[0].SELECT_GOODSTURN, QStringLiteral("G-9"));
    EXPECT_EQ(list[0].LAST_BKTIME, 46001.75);
}

// A record read from the store writes only what this copy changed since, onto what another copy
// stored meanwhile, and takes the other copy's values; of one value both changed, this copy's
// later write wins.
TEST_F(AnkenRecords, ModifyWritesOnlyTheChangedValuesOntoWhatAnotherCopyStored)
{
    ClsAnkenData made = Record(QStringLiteral("TWO"), folder_.Path());
    ASSERT_TRUE(Tavrel::RefAnken(&made));
    std::vector<ClsAnkenData> list;
    ASSERT_TRUE(Tavrel::GetAnkenList(list));
    ASSERT_EQ(list.size(), 1u);
    // A reference, so that ModifyAnken works on the very record that was read and can compare it
    // with the values it had then.
    ClsAnkenData& rec = list[0];
    // The other copy writes after the read. NAME and LAST_BKTIME are changed only there,
    // SELECT_FOLDER only here, and SELECT_GOODSTURN on both sides, which covers each way the two
    // can meet.
    testing_support::InAnotherCopysSettings(QStringLiteral("TWO"), QStringLiteral("NAME"), QStringLiteral("乙の名"));
    testing_support::InAnotherCopysSettings(QStringLiteral("TWO"), QStringLiteral("LAST_BKTIME"),
                                            Tavrel::ChangeDoubleToString(46100.5));
    testing_support::InAnotherCopysSettings(QStringLiteral("TWO"), QStringLiteral("SELECT_GOODSTURN"), QStringLiteral("乙"));
    rec.SELECT_FOLDER = 12;
    rec.SELECT_GOODSTURN = QStringLiteral("甲");
    ASSERT_TRUE(Tavrel::ModifyAnken(&rec));

    std::vector<ClsAnkenData> stored;
    ASSERT_TRUE(Tavrel::GetAnkenList(stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].SELECT_FOLDER.value, 12);
    EXPECT_EQ(stored[0].SELECT_GOODSTURN, QStringLiteral("甲"));
    EXPECT_EQ(stored[0].NAME, QStringLiteral("乙の名"));
    EXPECT_EQ(stored[0].LAST_BKTIME, 46100.5);
    EXPECT_EQ(rec.NAME, QStringLiteral("乙の名")) << "the record takes the other copy's values";
    EXPECT_EQ(rec.LAST_BKTIME, 46100.5);
    EXPECT_EQ(rec.SELECT_GOODSTURN, QStringLiteral("甲"));

    // Nothing changed since: nothing is written, and the other copy's next values stay.
    testing_support::InAnotherCopysSettings(QStringLiteral("TWO"), QStringLiteral("SELECT_GOODSTURN"), QStringLiteral("丙"));
    // The record still holds 甲, the value it last stored itself. That does not count as a change,
    // so 丙 is kept in the store and taken into the record.
    ASSERT_TRUE(Tavrel::ModifyAnken(&rec));
    EXPECT_EQ(testing_support::StoredSetting(QStringLiteral("TWO"), QStringLiteral("SELECT_GOODSTURN")),
              registry::RegValue::String(QStringLiteral("丙")));
    EXPECT_EQ(rec.SELECT_GOODSTURN, QStringLiteral("丙"));
}

TEST_F(AnkenRecords, AFolderInsideAListedProjectsFolderOrHoldingOneIsNamedWithBoth)
{
    TempFolder folder;
    const QString abc = folder.File(QStringLiteral("shop/ABC"));
    QDir().mkpath(abc);
    // A link to ABC's folder, and a sibling whose name begins with ABC's.
    ASSERT_TRUE(QFile::link(abc, folder.File(QStringLiteral("link"))));
    QDir().mkpath(folder.File(QStringLiteral("shop/ABCD")));
    ClsAnkenData rec;
    rec.symbol = QStringLiteral("ABC");
    rec.DIR = abc;
    // Holds a copy of rec, so clearing rec.DIR at the end of the test does not touch it. Nothing
    // is registered; the function works from the list it is given.
    const std::vector<ClsAnkenData> list{rec};
    // The message quotes the tested folder just as it was passed, with its link, trailing slash or
    // ".." in place, although the comparison has to see through them. The second folder is the
    // listed project's DIR.
    const auto inside = [&](const QString& dir) {
        return QStringLiteral("在庫案件データ格納ディレクトリ[%1]は、在庫案件[ABC]のディレクトリ[%2]の中にあります。\n"
                              "他の在庫案件のディレクトリの外にあるディレクトリを指定してください。")
            .arg(dir, abc);
    };
    const auto holding = [&](const QString& dir) {
        return QStringLiteral("在庫案件データ格納ディレクトリ[%1]は、在庫案件[ABC]のディレクトリ[%2]を含んでいます。\n"
                              "他の在庫案件のディレクトリを含まないディレクトリを指定してください。")
            .arg(dir, abc);
    };
    const struct {
        const char* name;
        QString dir;
        bool isInside; // else holding
        // Takes precedence over isInside: an apart folder expects an empty text, meaning no
        // conflict. Using the same folder counts as apart here, and so does ABCD, which shares
        // ABC's beginning as text but not as a path.
        bool apart;
    } cases[] = {
        {"a missing folder inside", abc + QStringLiteral("/R01/sub"), true, false},
        {"inside, with a slash after it", abc + QStringLiteral("/R01/"), true, false},
        {"inside through a link", folder.File(QStringLiteral("link/R01")), true, false},
        {"inside after a step back", folder.File(QStringLiteral("shop/ABCD/../ABC/R01")), true, false},
        {"holding it", folder.File(QStringLiteral("shop")), false, false},
        {"holding it from further up", folder.Path(), false, false},
        {"the same folder", abc, false, true},
        {"a sibling named alike", folder.File(QStringLiteral("shop/ABCD")), false, true},
        {"inside the sibling", folder.File(QStringLiteral("shop/ABCD/R01")), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For "shop/ABCD/../ABC/R01" this picks inside, since the step back leads into ABC; for
        // "shop", the parent of ABC, it picks holding.
        const QString expected = c.apart ? QString() : c.isInside ? inside(c.dir) : holding(c.dir);
        EXPECT_EQ(Tavrel::NestedAnkenFolderText(list, c.dir).toStdString(), expected.toStdString());
    }
    // An empty folder must not be taken as a parent of every path, or a project without one would
    // block all others.
    rec.DIR.clear();
    EXPECT_TRUE(Tavrel::NestedAnkenFolderText({rec}, abc + QStringLiteral("/R01")).isEmpty()) << "a project without a folder";
}

} // namespace
