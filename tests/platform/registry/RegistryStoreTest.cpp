/*
 * Exercises the store that keeps a registry tree as .reg text in one settings file. A typical test
 * writes through one RegistryStore and reads through another made on the same path, so the answer
 * has to come from the file and not from memory. Copies of the store take turns through a lock
 * file beside the settings; the tests press on it with child processes running this same program,
 * with a lock that stays held and with one that changes hands. Other tests cover import and
 * export, damaged or unreadable files, and saves that fail.
 */
#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegText.h"
#include "platform/registry/StoreLock.h"
#include "platform/vcl/WholeFile.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace {

using registry::RegistryStore;
using registry::RegValue;
using testing_support::TempFolder;

const QString kKey = QStringLiteral("Software\\Orvane\\Tavrel\\Items\\ABC");

// Under the address sanitizer every program runs many times slower: fewer values each there.
#ifdef __SANITIZE_ADDRESS__
constexpr int kValuesPerWriter = 10;
#else
constexpr int kValuesPerWriter = 50;
#endif

// Gives the eight bytes of a double as they lie in memory, the form in which the tax ratios below
// are stored as binary values.
QByteArray doubleBytes(double value)
{
    QByteArray bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

struct ValueCase {
    const char16_t* name;
    RegValue value;
};

TEST(RegistryStore, EveryValueTypeAndNameSurvivesAFreshReadingOfTheFile)
{
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    // Two names differ only by a trailing blank, so trimming names would merge them. LINES holds a
    // real line break beside the typed characters \r\n, which must not turn into each other
    // through the escaping. Empty text and an empty byte value must come back as present, and the
    // empty name is a value like the others.
    const std::vector<ValueCase> cases = {
        {u"使用案件", RegValue::String(QStringLiteral("ABC"))},
        {u"ABC-最終品番", RegValue::String(QStringLiteral("A-0012"))},
        {u"DISCRIMDOCSTOCKINGNUM ", RegValue::DWord(7)},
        {u"DISCRIMDOCSTOCKINGNUM", RegValue::DWord(8)},
        {u"COMPANY_TAXRATIO ", RegValue::Binary(doubleBytes(0.1))},
        {u"NEGATIVE", RegValue::DWord(0xFFFFFFFFu)},
        {u"QUOTES \"and\" \\slashes\\", RegValue::String(QStringLiteral("c:\\tv_backup \"x\""))},
        {u"LINES", RegValue::String(QStringLiteral("一行目\r\n二行目\\r\\n"))},
        {u"EMPTY", RegValue::String(QString())},
        {u"NOBYTES", RegValue::Binary(QByteArray())},
        {u"", RegValue::String(QStringLiteral("default value"))},
    };
    {
        RegistryStore writer(file);
        for (const ValueCase& c : cases)
            writer.WriteValue(kKey, c.name, c.value);
    }
    RegistryStore reader(file);
    for (const ValueCase& c : cases) {
        const auto read = reader.ReadValue(kKey, c.name);
        ASSERT_TRUE(read.has_value()) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(*read, c.value) << QString::fromUtf16(c.name).toStdString();
    }
    EXPECT_EQ(reader.ValueNames(kKey).size(), static_cast<qsizetype>(cases.size()));
}

TEST(RegistryStore, OnlyTheOwnerMayReadTheFile)
{
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    RegistryStore(file).WriteValue(kKey, u"A", RegValue::DWord(1));
    const QFileDevice::Permissions permissions = QFile::permissions(file);
    // testFlags asks that both owner bits are set; the & below gives true if even one of the four
    // other bits is.
    EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                QFileDevice::WriteOther));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".lock"))) << "the lock is let go after the write";
}

// Every save puts a new file in the place of the old one (and waits for the disk): while the
// old one is held open it keeps its number, so a save shows as another number at the name.
TEST(RegistryStore, AValueTheFileHoldsAlreadyIsNotWrittenAgain)
{
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    RegistryStore store(file);
    RegistryStore other(file);
    store.WriteValue(kKey, u"A", RegValue::String(QStringLiteral("5")));
    QFile held(file);
    // Tells whether the name has come to stand for another file since held was opened, then opens
    // held again on the present file. Each call therefore answers for the writes since the call
    // before.
    const auto replaced = [&] {
        struct stat open {};
        struct stat named {};
        EXPECT_EQ(::fstat(held.handle(), &open), 0);
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &named), 0);
        const bool other = open.st_ino != named.st_ino;
        held.close();
        EXPECT_TRUE(held.open(QIODevice::ReadOnly));
        return other;
    };
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));

    store.WriteValue(kKey, u"a", RegValue::String(QStringLiteral("5")));
    // This copy has made no call yet, so it has to take the stored value from the file to see that
    // there is nothing to save.
    other.WriteValue(kKey, u"A", RegValue::String(QStringLiteral("5")));
    EXPECT_FALSE(replaced()) << "the same value, also by another copy";

    struct Change {
        const char16_t* name;
        RegValue value;
    };
    // The first change keeps the digit and alters only the kind, from text 5 to dword 5, and still
    // counts; then come another number and a new name.
    for (const Change& change : {Change{u"A", RegValue::DWord(5)}, Change{u"A", RegValue::DWord(6)},
                                 Change{u"B", RegValue::DWord(6)}}) {
        other.WriteValue(kKey, change.name, change.value);
        EXPECT_TRUE(replaced()) << QString::fromUtf16(change.name).toStdString();
        EXPECT_EQ(RegistryStore(file).ReadValue(kKey, change.name), change.value);
    }
    // The file now holds 6 for A by the other copy's hand, so this 5 must be compared with the
    // file and not with what this store wrote last.
    store.WriteValue(kKey, u"A", RegValue::DWord(5));
    EXPECT_EQ(RegistryStore(file).ReadValue(kKey, u"A"), RegValue::DWord(5)) << "the other copy's change is seen";
}

TEST(RegistryStore, NamesDifferingOnlyInCaseAreOneNameKeepingTheFirstSpelling)
{
    TempFolder folder;
    RegistryStore store(folder.File(QStringLiteral("settings.reg")));
    store.WriteValue(u"Software\\Orvane\\Tavrel\\Standard", u"Win_Left", RegValue::DWord(10));
    // Reaches the key and value made above, so 10 becomes 20 and no second entry appears in the
    // lists below.
    store.WriteValue(u"SOFTWARE\\orvane\\TAVREL\\STANDARD", u"WIN_LEFT", RegValue::DWord(20));

    EXPECT_EQ(store.ReadValue(u"software\\ORVANE\\tavrel\\standard", u"win_left"), RegValue::DWord(20));
    EXPECT_EQ(store.ValueNames(u"Software\\Orvane\\Tavrel\\STANDARD"), QStringList{QStringLiteral("Win_Left")});
    EXPECT_EQ(store.SubKeyNames(u"Software\\Orvane\\Tavrel"), QStringList{QStringLiteral("Standard")});
    // The top key lists in capitals although the first write said Software: it does not follow the
    // first-spelling rule.
    EXPECT_EQ(store.SubKeyNames(u""), QStringList{QStringLiteral("SOFTWARE")}) << "the system's spelling";
}

TEST(RegistryStore, TwoCopiesWritingTheSameFileKeepEachOthersValues)
{
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    RegistryStore first(file);
    RegistryStore second(file);
    EXPECT_FALSE(first.ReadValue(kKey, u"A").has_value()); // both have looked at the file

    first.WriteValue(kKey, u"A", RegValue::String(QStringLiteral("from the first")));
    second.WriteValue(kKey, u"B", RegValue::String(QStringLiteral("from the second")));
    // The first copy last saw the file with A alone. Saving from that view would drop B, so a
    // write has to bring in the file's present content before it adds its own value.
    first.WriteValue(kKey, u"C", RegValue::DWord(3));

    for (RegistryStore* store : {&first, &second}) {
        EXPECT_EQ(store->ReadValue(kKey, u"A"), RegValue::String(QStringLiteral("from the first")));
        EXPECT_EQ(store->ReadValue(kKey, u"B"), RegValue::String(QStringLiteral("from the second")));
        EXPECT_EQ(store->ReadValue(kKey, u"C"), RegValue::DWord(3));
    }
    // Deletes under the other case; the first copy still knows A from its own write and must drop
    // it after the file changed.
    second.DeleteValue(kKey, u"a");
    EXPECT_FALSE(first.ReadValue(kKey, u"A").has_value()) << "a deletion by the other copy is seen";
}

// A save writes the text of unchanged keys as it was last written: every kind of change must
// still reach the file, each step checked by a fresh reading and against the whole text made anew.
TEST(RegistryStore, EveryChangeOfAKeyAlreadySavedReachesTheFile)
{
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    RegistryStore store(file);
    RegistryStore other(file);
    const QString a = QStringLiteral("Software\\Orvane\\Tavrel\\A");
    const QString b = QStringLiteral("Software\\Orvane\\Tavrel\\B");
    const QString parent = QStringLiteral("Software\\Orvane\\Tavrel");
    store.WriteKeys({{a, {{QStringLiteral("X"), RegValue::DWord(1)}, {QStringLiteral("Y"), RegValue::String(QStringLiteral("y"))}}},
                     {b, {{QStringLiteral("X"), RegValue::String(QStringLiteral("b"))}}}});
    const QString importFile = folder.Write(
        QStringLiteral("change.reg"),
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Orvane\\Tavrel\\A]\n\"X\"=dword:00000007\n"
        "[HKEY_CURRENT_USER\\Software\\Orvane\\Tavrel\\B]\n\"Z\"=-\n");

    // The rows run in order, each on what the rows before left. A row with an empty change looks
    // at a second effect of the row above it, and an empty expected value means the name must be
    // gone.
    const struct {
        const char* what;
        std::function<void()> change;
        QString key;
        const char16_t* name;
        std::optional<RegValue> expected;
    } steps[] = {
        {"a value set again, named in another case", [&] { store.WriteValue(a, u"x", RegValue::DWord(2)); }, a, u"X",
         RegValue::DWord(2)},
        {"a value deleted", [&] { store.DeleteValue(a, u"Y"); }, a, u"Y", std::nullopt},
        {"a key replaced", [&] { store.ReplaceKey(b, {{QStringLiteral("Z"), RegValue::DWord(3)}}); }, b, u"Z",
         RegValue::DWord(3)},
        {"the replaced key's old value", [] {}, b, u"X", std::nullopt},
        {"a value added to a key among several", [&] {
             store.WriteKeys({{a, {{QStringLiteral("W"), RegValue::DWord(4)}}, true},
                              {b, {{QStringLiteral("V"), RegValue::DWord(5)}}, false}});
         }, b, u"V", RegValue::DWord(5)},
        {"the parent's own value beside its kept subkeys", [&] { store.WriteValue(parent, u"P", RegValue::DWord(6)); },
         parent, u"P", RegValue::DWord(6)},
        {"a key deleted and made again", [&] {
             // After this A holds W alone; text kept from the key's earlier life would bring its
             // old values back into the file.
             store.DeleteKey(a);
             store.WriteValue(a, u"W", RegValue::DWord(8));
         }, a, u"W", RegValue::DWord(8)},
        {"an imported value", [&] { ASSERT_TRUE(store.ImportFile(importFile)); }, a, u"X", RegValue::DWord(7)},
        {"an imported deletion", [] {}, b, u"Z", std::nullopt},
        {"the other copy's write, then ours", [&] {
             // Z was removed by the import, so a 9 can only come from the other copy. Our write to
             // A follows at once and must not put back the older text of B.
             other.WriteValue(b, u"Z", RegValue::DWord(9));
             store.WriteValue(a, u"W", RegValue::DWord(10));
         }, b, u"Z", RegValue::DWord(9)},
        {"ours after the other copy's", [] {}, a, u"W", RegValue::DWord(10)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(RegistryStore(file).ReadValue(step.key, step.name), step.expected);
        const QString whole = folder.File(QStringLiteral("whole.reg"));
        // Every value of this test lies under Software, so exporting that key gives the complete
        // text. Stale text for a single key would make the two files differ, even for a value the
        // table does not look up.
        ASSERT_TRUE(store.ExportKey(u"SOFTWARE", whole));
        EXPECT_EQ(folder.Read(QStringLiteral("settings.reg")).toStdString(),
                  folder.Read(QStringLiteral("whole.reg")).toStdString());
    }
}

// Not a test of its own: the child process of the tests below.
TEST(RegistryStoreChild, DISABLED_WritesItsValues)
{
    // The three variables come from RunWriters. In a run that enables disabled tests without them
    // the file name is empty, and the test skips before it touches a store.
    const QString file = qEnvironmentVariable("TAVREL_REGISTRY_CHILD_FILE");
    const QString tag = qEnvironmentVariable("TAVREL_REGISTRY_CHILD_TAG");
    const int count = qEnvironmentVariableIntValue("TAVREL_REGISTRY_CHILD_COUNT");
    if (file.isEmpty())
        GTEST_SKIP() << "started by the multi-process tests only";
    RegistryStore store(file);
    // Each value is a write of its own, so the writers meet at the lock again and again. The tag
    // in front, as in left-0, keeps the names of the writers apart.
    for (int i = 0; i < count; ++i)
        store.WriteValue(kKey, QStringLiteral("%1-%2").arg(tag).arg(i), RegValue::DWord(static_cast<quint32>(i)));
}

// Starts one writer program per tag, each writing `count` values, and waits for all of them.
void RunWriters(const QString& file, const QStringList& tags, int count)
{
    std::vector<std::unique_ptr<QProcess>> children;
    for (const QString& tag : tags) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVREL_REGISTRY_CHILD_FILE"), file);
        env.insert(QStringLiteral("TAVREL_REGISTRY_CHILD_TAG"), tag);
        env.insert(QStringLiteral("TAVREL_REGISTRY_CHILD_COUNT"), QString::number(count));
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::MergedChannels);
        // Runs this same test program again, narrowed to the one disabled test. start() does not
        // wait for the child to finish, so the children overlap; waiting begins only in the loop
        // below.
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_also_run_disabled_tests"),
                      QStringLiteral("--gtest_filter=RegistryStoreChild.DISABLED_WritesItsValues")});
        children.push_back(std::move(child));
    }
    // However long they take: how fast they go is a bench's question, not this test's.
    for (auto& child : children) {
        // -1 means no time limit. A failed ASSERT leaves RunWriters only, and the calling test
        // goes on to its own checks.
        ASSERT_TRUE(child->waitForFinished(-1));
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
    }
}

TEST(RegistryStore, TwoRunningProgramsWritingAtOnceLoseNothing)
{
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    RunWriters(file, {QStringLiteral("left"), QStringLiteral("right")}, 40);
    RegistryStore store(file);
    // Two tags with 40 values each give 80 names; a writer that saved over the other's value would
    // leave fewer.
    EXPECT_EQ(store.ValueNames(kKey).size(), 80);
    EXPECT_EQ(store.ReadValue(kKey, u"left-39"), RegValue::DWord(39));
    EXPECT_EQ(store.ReadValue(kKey, u"right-0"), RegValue::DWord(0));
}

// Writers that gave up after waiting 10 s while the others took turns lost their values; each
// waits its turn, however slowly the machine gives it.
TEST(RegistryStore, TwentyProgramsWritingAtOnceAllGetTheirTurnAndLoseNothing)
{
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    QStringList tags;
    for (int i = 0; i < 20; ++i)
        tags << QStringLiteral("w%1").arg(i);
    RunWriters(file, tags, kValuesPerWriter);

    RegistryStore store(file);
    EXPECT_EQ(store.ValueNames(kKey).size(), 20 * kValuesPerWriter);
    for (const QString& tag : tags)
        for (const int i : {0, kValuesPerWriter - 1})
            EXPECT_EQ(store.ReadValue(kKey, QStringLiteral("%1-%2").arg(tag).arg(i)),
                      RegValue::DWord(static_cast<quint32>(i))) << tag.toStdString();
}

TEST(RegistryStore, AWriteRaisesWhenAHolderNeverLetsGo)
{
    const testing_support::ScopedSeam wait(registry::SetLockWait, std::chrono::milliseconds(300));
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    // The same holder stays for the whole test, so the shortened limit of 300 ms runs out. It
    // belongs to this very process and still keeps the write out.
    const registry::StoreLock stuck(file + QStringLiteral(".lock"), 0);
    ASSERT_TRUE(stuck.Held());
    RegistryStore store(file);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(store.WriteValue(kKey, u"A", RegValue::DWord(1)), registry::ERegistryException);
    EXPECT_GE(clock.elapsed(), 300) << "it waited before giving up";
    EXPECT_TRUE(store.LastError().startsWith(QStringLiteral("設定ファイル[%1]をロックできません。").arg(file)))
        << store.LastError().toStdString();
}

// Holds the lock file as a run of writers taking turns would, but with no moment between two
// turns in which a waiting writer could have it: each next holder's file, locked, takes the
// place of the file before, whose holder then lets go. The last removes its file and lets go.
class LockRelay {
public:
    // path_ and fd_ are set before the body runs, so the first HandOver finds -1 and has no
    // earlier file to close.
    explicit LockRelay(const QString& lockPath) : path_(QFile::encodeName(lockPath)) { HandOver(); }
    // The name goes before the lock does. The other way round a writer could lock the file in
    // between and then lose its name, and the next writer would make and lock a new one beside it.
    ~LockRelay()
    {
        ::unlink(path_.constData());
        ::close(fd_);
    }
    LockRelay(const LockRelay&) = delete;
    LockRelay& operator=(const LockRelay&) = delete;

    // Locks the next file while it still has its own name, then renames it over the lock path, and
    // only then closes the old one. From one turn to the next the path thus leads to a locked file
    // throughout. ASSERT needs a function returning void, so the checks stand here and not in the
    // constructor.
    void HandOver()
    {
        const QByteArray next = path_ + ".next";
        const int fd = ::open(next.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << std::strerror(errno);
        ASSERT_EQ(::rename(next.constData(), path_.constData()), 0) << std::strerror(errno);
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    QByteArray path_;
    int fd_ = -1;
};

// Others taking turns for longer than one holder may keep the lock: the write waits on, and
// writes when they are done. The lock changes hands at each of the writer's own tries, so the
// test holds however fast or slowly the machine runs the writer.
TEST(RegistryStore, AWriteWaitsAsLongAsTheLockChangesHands)
{
    constexpr auto kWait = std::chrono::milliseconds(300);
    const testing_support::ScopedSeam wait(registry::SetLockWait, kWait);
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    // Optional so that the hook below can end the relay in the middle of the write.
    std::optional<LockRelay> others(std::in_place, file + QStringLiteral(".lock"));
    // A failed ASSERT in HandOver does not stop the constructor's caller, so the test asks for it
    // here.
    ASSERT_FALSE(HasFatalFailure());
    QElapsedTimer waited;
    waited.start();
    int turns = 0;
    // A new holder at every try for half as long again as one holder may keep the lock; then
    // the last lets go.
    const testing_support::ScopedSeam relay(registry::SetLockTryWatch, registry::LockTryWatch([&] {
                                                if (!others)
                                                    return;
                                                ++turns;
                                                // 300 * 3 / 2 = 450 ms: until then each try meets a
                                                // new holder, afterwards the relay ends. A limit
                                                // counted from the first try would have run out at
                                                // 300 ms and raised.
                                                if (waited.elapsed() < kWait.count() * 3 / 2)
                                                    others->HandOver();
                                                else
                                                    others.reset();
                                            }));
    EXPECT_NO_THROW(RegistryStore(file).WriteValue(kKey, u"A", RegValue::DWord(1)));
    EXPECT_GE(waited.elapsed(), kWait.count() * 3 / 2) << "it waited past one holder's limit";
    EXPECT_GT(turns, 1);
    EXPECT_FALSE(others.has_value()) << "it wrote only once the others were done";
    EXPECT_EQ(RegistryStore(file).ReadValue(kKey, u"A"), RegValue::DWord(1));
}

TEST(RegistryStore, ExportedKeyEditedAndImportedUnderAnotherKey)
{
    TempFolder folder;
    RegistryStore store(folder.File(QStringLiteral("settings.reg")));
    const QString items = QStringLiteral("Software\\Orvane\\Tavrel\\Items");
    store.WriteValue(items + QStringLiteral("\\ABC"), u"NAME", RegValue::String(QStringLiteral("本店")));
    store.WriteValue(items + QStringLiteral("\\ABC"), u"DIR", RegValue::String(QStringLiteral("/home/u/tv\\ABC")));
    store.WriteValue(items + QStringLiteral("\\ABC\\SPRINTITEMS"), u"品番", RegValue::String(QStringLiteral("1,85")));
    store.WriteValue(items + QStringLiteral("\\ABC"), u"COMPANY_TAXRATIO ", RegValue::Binary(doubleBytes(0.08)));
    // ABC is a prefix of ABCD, so an export that compared key names as plain text would take this
    // one along.
    store.WriteValue(items + QStringLiteral("\\ABCD"), u"NAME", RegValue::String(QStringLiteral("別の案件")));

    const QString dat = folder.File(QStringLiteral("item.dat"));
    // The short root HKCU is accepted here, and the file spells it out as HKEY_CURRENT_USER.
    ASSERT_TRUE(store.ExportKey(u"HKCU\\SOFTWARE\\Orvane\\Tavrel\\Items\\ABC", dat));
    const QString text = QString::fromUtf8(folder.Read(QStringLiteral("item.dat")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[HKEY_CURRENT_USER\\SOFTWARE\\Orvane\\Tavrel\\Items\\ABC]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[HKEY_CURRENT_USER\\SOFTWARE\\Orvane\\Tavrel\\Items\\ABC\\SPRINTITEMS]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"DIR\"=\"/home/u/tv\\\\ABC\"\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("ABCD"))) << "only the key and its own subkeys";

    // What a restore does: the key lines move to the new symbol, NAME gets the new name.
    QStringList lines = text.split(u'\n');
    const QString itemsLine = QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Orvane\\Tavrel\\Items\\ABC");
    // The SPRINTITEMS key line contains the ABC path too, so it moves along and becomes
    // XYZ\SPRINTITEMS. The DIR value also ends in ABC but lacks the full key path, so it stays.
    for (QString& line : lines) {
        if (line.contains(itemsLine))
            line.replace(itemsLine, QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Orvane\\Tavrel\\Items\\XYZ"));
        else if (line.startsWith(QStringLiteral("\"NAME\"=")))
            line = QStringLiteral("\"NAME\"=\"支店\"");
    }
    folder.Write(QStringLiteral("item.dat"), lines.join(u'\n').toUtf8());
    ASSERT_TRUE(store.ImportFile(dat));

    EXPECT_EQ(store.ReadValue(items + QStringLiteral("\\XYZ"), u"NAME"), RegValue::String(QStringLiteral("支店")));
    EXPECT_EQ(store.ReadValue(items + QStringLiteral("\\XYZ"), u"DIR"), RegValue::String(QStringLiteral("/home/u/tv\\ABC")));
    EXPECT_EQ(store.ReadValue(items + QStringLiteral("\\XYZ"), u"company_taxratio "), RegValue::Binary(doubleBytes(0.08)));
    EXPECT_EQ(store.ReadValue(items + QStringLiteral("\\XYZ\\SPRINTITEMS"), u"品番"), RegValue::String(QStringLiteral("1,85")));
    // An import adds beside what is there: the key the export came from keeps its own NAME.
    EXPECT_EQ(store.ReadValue(items + QStringLiteral("\\ABC"), u"NAME"), RegValue::String(QStringLiteral("本店")));
}

TEST(RegistryStore, ImportRefusesAFileNotInTheExportFormAndChangesNothing)
{
    TempFolder folder;
    RegistryStore store(folder.File(QStringLiteral("settings.reg")));
    // In several of these the key line is good and the fault comes after it, as in dword:1, where
    // eight digits are needed. Nothing may therefore be applied until the whole text has proved
    // readable.
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"no header", "[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=\"1\"\n"},
        {"another hive", "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\X]\n\"A\"=\"1\"\n"},
        {"unclosed text", "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=\"1\n"},
        {"short dword", "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=dword:1\n"},
        {"value before any key", "Windows Registry Editor Version 5.00\n\n\"A\"=\"1\"\n"},
        {"not UTF-8", "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=\"\x82\xa0\"\n"},
    };
    for (const auto& c : cases) {
        const QString file = folder.Write(QStringLiteral("bad.reg"), c.text);
        EXPECT_FALSE(store.ImportFile(file)) << c.what;
        EXPECT_FALSE(store.KeyExists(u"Software\\X")) << c.what;
    }
    EXPECT_FALSE(store.ImportFile(folder.File(QStringLiteral("missing.reg"))));
    EXPECT_FALSE(store.ExportKey(u"Software\\Nothing", folder.File(QStringLiteral("out.reg"))));
}

TEST(RegistryStore, ImportOfARegistryEditorFileDeletesAndJoinsLines)
{
    TempFolder folder;
    RegistryStore store(folder.File(QStringLiteral("settings.reg")));
    store.WriteValue(u"Software\\X\\Old", u"A", RegValue::DWord(1));
    store.WriteValue(u"Software\\X", u"Gone", RegValue::DWord(1));
    // A minus before the key removes it, a minus as the value removes that value, and the
    // backslash at the line's end joins the next line, giving the bytes 01 02 03.
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[-HKEY_CURRENT_USER\\Software\\X\\Old]\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\X]\r\n"
                                  "\"Gone\"=-\r\n"
                                  "\"Bytes\"=hex:01,02,\\\r\n  03\r\n");
    // FF FE marks UTF-16 with the low byte first. The units are copied in the machine's own order,
    // two bytes each, so this needs a little-endian machine.
    QByteArray utf16("\xff\xfe");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    ASSERT_TRUE(store.ImportFile(folder.Write(QStringLiteral("win.reg"), utf16)));
    EXPECT_FALSE(store.KeyExists(u"Software\\X\\Old"));
    EXPECT_FALSE(store.ReadValue(u"Software\\X", u"Gone").has_value());
    EXPECT_EQ(store.ReadValue(u"Software\\X", u"Bytes"), RegValue::Binary(QByteArray("\x01\x02\x03")));
}

class DamagedStoreFile : public ::testing::TestWithParam<int> {};

TEST_P(DamagedStoreFile, IsKeptAsideAndTheProgramGoesOnWithDefaults)
{
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    {
        RegistryStore writer(file);
        writer.WriteValue(kKey, u"NAME", RegValue::String(QStringLiteral("本店")));
        writer.WriteValue(kKey, u"DIR", RegValue::String(QStringLiteral("/home/u/tv")));
    }
    const QByteArray whole = folder.Read(QStringLiteral("settings.reg"));
    // Zero or more is the length to keep, a negative number counts from the end: with 200 bytes
    // and -30 the first 170 stay.
    const int cut = GetParam() >= 0 ? GetParam() : static_cast<int>(whole.size()) + GetParam();
    const QByteArray truncated = whole.left(cut);
    folder.Write(QStringLiteral("settings.reg"), truncated);

    testing_support::ScriptedBoxes boxes;
    // A single answer is set: neither the second read nor the later write, nor the fresh store
    // after it, may bring up another box.
    boxes.Answer(vcl::IDOK);
    RegistryStore store(file);
    EXPECT_FALSE(store.ReadValue(kKey, u"NAME").has_value()) << "defaults";
    EXPECT_FALSE(store.ReadValue(kKey, u"DIR").has_value());
    ASSERT_EQ(boxes.Shown().size(), 1u) << "said once";
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Warning);
    EXPECT_TRUE(boxes.Last().text.contains(store.KeptAsidePath()));

    EXPECT_EQ(store.KeptAsidePath(), file + QStringLiteral(".damaged"));
    QFile kept(store.KeptAsidePath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), truncated) << "the damaged file is kept as it was";

    // With the damaged file moved away the name is free, so this save makes a new file that a
    // fresh store reads without complaint.
    store.WriteValue(kKey, u"NAME", RegValue::String(QStringLiteral("新")));
    EXPECT_EQ(RegistryStore(file).ReadValue(kKey, u"NAME"), RegValue::String(QStringLiteral("新")));
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

// Cut inside a line, right after a whole line, and to nothing at all.
INSTANTIATE_TEST_SUITE_P(Cuts, DamagedStoreFile, ::testing::Values(-30, -18, 0));

TEST(RegistryStore, ASecondDamagedFileIsKeptBesideTheFirst)
{
    TempFolder folder;
    const QString file = folder.Write(QStringLiteral("settings.reg"), "garbage");
    // The first choice of name is taken, so the newly damaged file gets .1 and the older one keeps
    // its content.
    folder.Write(QStringLiteral("settings.reg.damaged"), "older garbage");
    const testing_support::ScopedSeam quiet(registry::SetDamageNotifier, registry::DamageNotifier{});
    RegistryStore store(file);
    EXPECT_FALSE(store.KeyExists(kKey));
    EXPECT_EQ(store.KeptAsidePath(), file + QStringLiteral(".damaged.1"));
    EXPECT_EQ(folder.Read(QStringLiteral("settings.reg.damaged")), QByteArray("older garbage"));
}

TEST(RegistryStore, AFileThatCannotBeReadIsKeptAside)
{
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    ASSERT_TRUE(QDir().mkpath(file)); // a folder where the file should be: no one can read it
    const testing_support::ScopedSeam quiet(registry::SetDamageNotifier, registry::DamageNotifier{});
    RegistryStore store(file);
    EXPECT_FALSE(store.KeyExists(kKey));
    EXPECT_EQ(store.KeptAsidePath(), file + QStringLiteral(".damaged"));
    // The folder was moved aside as a file would be, which frees the path for a real file.
    store.WriteValue(kKey, u"A", RegValue::DWord(1));
    EXPECT_EQ(RegistryStore(file).ReadValue(kKey, u"A"), RegValue::DWord(1));
}

TEST(RegistryStore, AWriteThatCannotBeSavedRaises)
{
    TempFolder folder;
    // A plain file as the parent makes the path impossible even for root, which missing
    // permissions would not.
    const QString notAFolder = folder.Write(QStringLiteral("plain"), "x");
    RegistryStore store(notAFolder + QStringLiteral("/settings.reg"));
    EXPECT_THROW(store.WriteValue(kKey, u"A", RegValue::DWord(1)), registry::ERegistryException);
    // A value that did not reach the file must not remain readable in memory either.
    EXPECT_FALSE(store.ReadValue(kKey, u"A").has_value());
}

TEST(RegistryStore, TheProgramsFileLivesInTheUsersConfigurationFolder)
{
    // With XDG_CONFIG_HOME at /tmp/c the expected file is /tmp/c/Orvane/Tavrel/settings.reg;
    // reading the variable here keeps the test independent of where a run places it.
    EXPECT_EQ(registry::DefaultStoreFile(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Orvane/Tavrel/settings.reg"));
}

TEST(RegistryStore, AFullDiskKeepsTheEarlierFileAndNamesTheCause)
{
    testing_support::SmallDisk disk(QStringLiteral("256k"));
    SKIP_UNLESS_MOUNTED(disk);
    const QString file = disk.File(QStringLiteral("settings.reg"));
    RegistryStore store(file);
    store.WriteValue(kKey, u"A", RegValue::DWord(1));
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();
    disk.Fill();
    try {
        // 65536 characters need at least 64 KiB of new space, so the save cannot fit into a small
        // remainder.
        store.WriteValue(kKey, u"B", RegValue::String(QString(64 * 1024, u'x')));
        // Records the failure without leaving the test, so the comparison of the file below still
        // runs.
        ADD_FAILURE() << "the write raised nothing";
    } catch (const registry::ERegistryException&) {
        EXPECT_TRUE(store.LastError().contains(vcl::SystemErrorText(ENOSPC))) << store.LastError().toStdString();
    }
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
}

} // namespace
