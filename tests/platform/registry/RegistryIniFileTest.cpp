/*
 * Checks how section and name calls on TRegistryIniFile become typed values under one registry
 * key, and how reads convert them back or fall back to the caller's default. The fixture redirects
 * the current registry store to a settings.reg in a temporary folder before a test body opens its
 * TRegistryIniFile. The tests write through that object and then look at the stored kind through
 * the store itself, which skips the conversions under test. Two tests touch the file from outside:
 * one through a second store, one by spoiling it before it is opened.
 */
#include "platform/registry/RegistryIniFile.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using registry::RegValue;
using registry::ValueKind;

// Keeps a file from being renamed or changed, even by root, while the guard lives.
class PinnedFile {
public:
    explicit PinnedFile(QString path) : path_(std::move(path))
    {
        // The immutable attribute needs enough privileges and a file system that knows it.
        // QProcess::execute also gives a non-zero result when chattr cannot be started, so such
        // cases leave pinned_ false and the test can skip.
        pinned_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_}) == 0;
    }
    ~PinnedFile()
    {
        // The guard is local to the test body and the folder belongs to the fixture, so the
        // attribute is cleared first; a file still pinned could not be removed with the folder.
        if (pinned_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
    }
    PinnedFile(const PinnedFile&) = delete;
    PinnedFile& operator=(const PinnedFile&) = delete;
    bool Pinned() const { return pinned_; }

private:
    QString path_;
    bool pinned_ = false;
};

// Each test keeps its settings in a file of its own.
class RegistryIniFile : public ::testing::Test {
protected:
    // Gives the raw value with its kind: section S here is the key Software\Test\S in the store.
    // The result is empty when nothing is stored.
    std::optional<RegValue> stored(QStringView section, QStringView ident)
    {
        return registry::CurrentStore().ReadValue(QStringLiteral("Software\\Test\\") + section.toString(), ident);
    }

    // Must stay above store_, which takes its path from this folder; members are destroyed in
    // reverse order, so the folder outlives the redirection.
    testing_support::TempFolder folder_;
    registry::ScopedStoreFile store_{folder_.File(QStringLiteral("settings.reg"))};
};

TEST_F(RegistryIniFile, OpeningCreatesTheKeyAndMissingValuesGiveTheDefaults)
{
    TRegistryIniFile ini(u"Software\\Test");
    EXPECT_TRUE(registry::CurrentStore().KeyExists(u"Software\\Test"));
    EXPECT_EQ(ini.ReadString(u"S", u"V", u"既定"), QStringLiteral("既定"));
    EXPECT_EQ(ini.ReadInteger(u"S", u"V", -5), -5);
    EXPECT_TRUE(ini.ReadBool(u"S", u"V", true));
    EXPECT_EQ(ini.ReadFloat(u"S", u"V", 2.5), 2.5);
    EXPECT_FALSE(ini.SectionExists(u"S"));
}

TEST_F(RegistryIniFile, EachTypeIsStoredAsTheRegistryStoresIt)
{
    TRegistryIniFile ini(u"Software\\Test");
    ini.WriteString(u"S", u"TEXT", u"在庫");
    ini.WriteInteger(u"S", u"INT", -12);
    ini.WriteBool(u"S", u"FLAG", true);
    ini.WriteFloat(u"S", u"RATIO", 0.1);
    ini.WriteFloat(u"S", u"SMALLEST", DBL_MIN);

    EXPECT_EQ(stored(u"S", u"TEXT"), RegValue::String(QStringLiteral("在庫")));
    // -12 as 32 bits in two's complement is 4294967296 - 12 = 4294967284, or 0xFFFFFFF4.
    EXPECT_EQ(stored(u"S", u"INT"), RegValue::DWord(0xFFFFFFF4u));
    EXPECT_EQ(stored(u"S", u"FLAG"), RegValue::String(QStringLiteral("1")));
    // The float is kept as the eight bytes of the double, which is why 0.1 and DBL_MIN can be
    // compared below without a tolerance.
    ASSERT_EQ(stored(u"S", u"RATIO")->kind, ValueKind::Binary);
    EXPECT_EQ(stored(u"S", u"RATIO")->bytes.size(), 8);

    EXPECT_EQ(ini.ReadString(u"S", u"TEXT", u""), QStringLiteral("在庫"));
    EXPECT_EQ(ini.ReadInteger(u"S", u"INT", 0), -12);
    EXPECT_EQ(ini.ReadInteger(u"S", u"FLAG", 0), 1) << "a boolean reads back as the integer 1";
    EXPECT_EQ(ini.ReadFloat(u"S", u"RATIO", 0), 0.1);
    EXPECT_EQ(ini.ReadFloat(u"S", u"SMALLEST", 0), DBL_MIN);
    ini.WriteBool(u"S", u"FLAG", false);
    EXPECT_EQ(stored(u"S", u"FLAG"), RegValue::String(QStringLiteral("0")));
}

TEST_F(RegistryIniFile, AnIntegerWrittenOverTextStaysText)
{
    TRegistryIniFile ini(u"Software\\Test");
    // The text stored first decides the kind: with it in place 42 is saved as text, whereas on a
    // free name WriteInteger makes a dword.
    ini.WriteString(u"S", u"N", u"abc");
    ini.WriteInteger(u"S", u"N", 42);
    EXPECT_EQ(stored(u"S", u"N"), RegValue::String(QStringLiteral("42")));
    EXPECT_EQ(ini.ReadInteger(u"S", u"N", 0), 42);
}

// Several values written at once land on the file as another copy left it: only the values
// given change, an integer where text is stored stays text, and a value given only for where
// it is missing fills a gap without overwriting what the other copy stored.
TEST_F(RegistryIniFile, ValuesWrittenTogetherLandOnWhatAnotherCopyStored)
{
    TRegistryIniFile ini(u"Software\\Test");
    ini.WriteString(u"S", u"MINE", u"古い");
    EXPECT_EQ(ini.ReadString(u"S", u"OTHER", u"-"), QStringLiteral("-"));
    {
        registry::RegistryStore other(folder_.File(QStringLiteral("settings.reg")));
        other.WriteValue(u"Software\\Test\\S", u"OTHER", RegValue::String(QStringLiteral("乙")));
        other.WriteValue(u"Software\\Test\\S", u"N", RegValue::String(QStringLiteral("abc")));
    }
    // The first list is written in any case, the second only where the name is free. MINE is
    // replaced, N turns the dword 42 into text because abc is stored, OTHER keeps 乙 and GAP gets
    // 7.
    ini.WriteValues(u"S",
                    {{QStringLiteral("MINE"), RegValue::String(QStringLiteral("甲"))},
                     {QStringLiteral("N"), RegValue::DWord(42)},
                     {QStringLiteral("RATIO"), registry::FloatValue(0.1)}},
                    {{QStringLiteral("OTHER"), RegValue::String(QStringLiteral("この写しの値"))},
                     {QStringLiteral("GAP"), RegValue::DWord(7)}});
    EXPECT_EQ(stored(u"S", u"MINE"), RegValue::String(QStringLiteral("甲")));
    EXPECT_EQ(stored(u"S", u"OTHER"), RegValue::String(QStringLiteral("乙")));
    EXPECT_EQ(stored(u"S", u"N"), RegValue::String(QStringLiteral("42")));
    EXPECT_EQ(stored(u"S", u"GAP"), RegValue::DWord(7));
    EXPECT_EQ(ini.ReadFloat(u"S", u"RATIO", 0), 0.1) << "stored as WriteFloat stores it";

    // Values the file holds already leave it as it is.
    const QByteArray file = folder_.Read(QStringLiteral("settings.reg"));
    // GAP already holds 7, so the 8 is dropped, and with MINE unchanged there is nothing to save.
    ini.WriteValues(u"S", {{QStringLiteral("MINE"), RegValue::String(QStringLiteral("甲"))}},
                    {{QStringLiteral("GAP"), RegValue::DWord(8)}});
    EXPECT_EQ(stored(u"S", u"GAP"), RegValue::DWord(7));
    EXPECT_EQ(folder_.Read(QStringLiteral("settings.reg")), file);
}

TEST_F(RegistryIniFile, BooleansAreTrueForEveryNonZeroInteger)
{
    TRegistryIniFile ini(u"Software\\Test");
    for (const int value : {1, -1, 2, 1000000}) {
        ini.WriteInteger(u"S", u"B", value);
        EXPECT_TRUE(ini.ReadBool(u"S", u"B", false)) << value;
    }
    ini.WriteInteger(u"S", u"B", 0);
    EXPECT_FALSE(ini.ReadBool(u"S", u"B", true));
}

TEST_F(RegistryIniFile, TextReadAsAnIntegerFollowsTheNumberRules)
{
    // An empty number marks text that is no integer. Leading blanks, one sign, $ and 0x are taken,
    // so $1F is 16 + 15 = 31; a trailing blank, a second sign, a lone $ and 2147483648, one past
    // the largest int, are not.
    const struct {
        const char16_t* text;
        std::optional<int> number;
    } cases[] = {
        {u"15", 15},        {u"  -7", -7},      {u"+3", 3},          {u"$1F", 31},
        {u"0x10", 16},      {u"2147483647", 2147483647},            {u"-2147483648", INT_MIN},
        {u"2147483648", {}}, {u"12 ", {}},       {u"1.5", {}},        {u"", {}},
        {u"abc", {}},       {u"--1", {}},       {u"$", {}},
    };
    TRegistryIniFile ini(u"Software\\Test");
    for (const auto& c : cases) {
        EXPECT_EQ(registry::TextToInteger(c.text), c.number) << QString::fromUtf16(c.text).toStdString();
        ini.WriteString(u"S", u"N", c.text);
        EXPECT_EQ(ini.ReadInteger(u"S", u"N", -99), c.number.value_or(-99));
    }
}

TEST_F(RegistryIniFile, AValueOfAnotherTypeRaises)
{
    TRegistryIniFile ini(u"Software\\Test");
    ini.WriteInteger(u"S", u"INT", 1);
    ini.WriteFloat(u"S", u"REAL", 1.0);
    // Unlike text read as an integer, these kinds are not converted, and the read raises instead
    // of giving the default.
    EXPECT_THROW(ini.ReadString(u"S", u"INT", u""), registry::ERegistryException);
    EXPECT_THROW(ini.ReadFloat(u"S", u"INT", 0), registry::ERegistryException);
    EXPECT_THROW(ini.ReadInteger(u"S", u"REAL", 0), registry::ERegistryException);
}

TEST_F(RegistryIniFile, SectionsAreListedReadAndErased)
{
    TRegistryIniFile ini(u"Software\\Test");
    ini.WriteString(u"ABC", u"NAME", u"本店");
    ini.WriteString(u"ABC", u"DIR", u"/tv/abc");
    ini.WriteString(u"ABC\\SPRINTITEMS", u"品番", u"1,85");
    ini.WriteString(u"XYZ", u"NAME", u"支店");

    // The stale entry must vanish: the list is replaced, not added to. ABC\SPRINTITEMS is absent
    // from the result because only direct subkeys are listed.
    QStringList sections{QStringLiteral("stale")};
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (QStringList{QStringLiteral("ABC"), QStringLiteral("XYZ")}));
    QStringList idents{QStringLiteral("stale")};
    ini.ReadSection(u"abc", idents);
    EXPECT_EQ(idents, (QStringList{QStringLiteral("NAME"), QStringLiteral("DIR")}));

    ini.DeleteKey(u"ABC", u"dir");
    ini.DeleteKey(u"ABC", u"missing");
    EXPECT_FALSE(ini.ValueExists(u"ABC", u"DIR"));
    // Erasing takes the subkeys along, so SPRINTITEMS goes too; a section that is not there is
    // passed over without an exception.
    ini.EraseSection(u"ABC");
    ini.EraseSection(u"missing");
    EXPECT_FALSE(ini.SectionExists(u"ABC"));
    EXPECT_FALSE(ini.SectionExists(u"ABC\\SPRINTITEMS"));
    EXPECT_TRUE(ini.SectionExists(u"XYZ"));
}

TEST_F(RegistryIniFile, ADamagedFileThatCannotBeMovedGivesDefaultsAndRefusesWrites)
{
    // Text without the registry header counts as damaged. The file is written and pinned before
    // ini opens, so the store meets it in this state and cannot move it aside.
    const QString file = folder_.Write(QStringLiteral("settings.reg"), "garbage");
    const PinnedFile pinned(file);
    if (!pinned.Pinned())
        GTEST_SKIP() << "chattr +i is not available here";
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);

    TRegistryIniFile ini(u"Software\\Test");
    EXPECT_EQ(ini.ReadString(u"S", u"V", u"既定"), QStringLiteral("既定"));
    EXPECT_EQ(ini.ReadInteger(u"S", u"N", 4), 4);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("設定の変更は保存されません"))) << boxes.Last().text.toStdString();

    EXPECT_THROW(ini.WriteString(u"S", u"V", u"新"), registry::ERegistryException);
    EXPECT_EQ(folder_.Read(QStringLiteral("settings.reg")), QByteArray("garbage"));
    EXPECT_EQ(boxes.Shown().size(), 1u) << "said once";
}

} // namespace
