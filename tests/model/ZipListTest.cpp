// The zip-code table read from CP932 files ended by CR LF or by LF: malformed lines
// skipped, the last line of a code winning, the "not listed" town emptied, no
// normalisation of codes, a reload replacing the table and a failed one keeping it; the
// table read at the first look-up, once; and the national table that the build puts beside
// the program.
#include "model/Globals.h"
#include "model/ZipList.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The tests write CP932 bytes into a temporary folder, load them with ReadZipListFrom into the
// global ::ZipList, and query that table through Lookup. Because the table is global, it is
// cleared after use; otherwise one test's addresses would answer the next one's look-ups. A
// look-up can itself trigger a read, so the test of that behaviour replaces the table's source
// with a lambda that counts its calls.
struct Address {
    QString prefecture, city, town;
    bool operator==(const Address&) const = default;
};

// GoogleTest finds this by argument-dependent look-up and uses it in failure messages, where an
// Address would otherwise appear as raw bytes.
void PrintTo(const Address& a, std::ostream* out)
{
    *out << (a.prefecture + u'|' + a.city + u'|' + a.town).toStdString();
}

// The fields start as "old", so a found code that leaves one of them unwritten is noticed: an
// emptied town must come back empty, not as "old". An unknown code becomes nullopt.
std::optional<Address> Lookup(const QString& code)
{
    Address a{QStringLiteral("old"), QStringLiteral("old"), QStringLiteral("old")};
    if (!Tavrel::GetAdressFromZipCode(code, a.prefecture, a.city, a.town))
        return std::nullopt;
    return a;
}

// Every line gets the terminator, the last one included. The text is converted before the
// terminator is added, so the line end reaches the file exactly as given.
QByteArray Cp932Lines(const QStringList& lines, const char* end)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += QByteArray::fromStdString(ToNarrowString(line)) + end;
    return bytes;
}

// Seven lines leave four codes: the three-field and five-field lines are dropped, and the two
// lines for 9000000 share one entry. The first line has its fields in quotes, which must not show
// up in the address.
const QStringList kLines = {
    QStringLiteral("\"1000001\",\"東京都\",\"千代田区\",\"千代田\""),
    QStringLiteral("1000002,東京都,千代田区"),                 // three fields
    QStringLiteral("0600000,北海道,札幌市中央区,以下に掲載がない場合"),
    QStringLiteral("1000003,東京都,千代田区,一ツ橋,余り"),      // five fields
    QStringLiteral("100-0004,東京都,千代田区,大手町"),
    QStringLiteral("9000000,沖縄県,那覇市,古い町"),
    QStringLiteral("9000000,沖縄県,那覇市,新しい町"),
};

// The parameter is the line terminator. Inside this class the plain name ZipList means the
// fixture, so the table has to be written as ::ZipList.
class ZipList : public ::testing::TestWithParam<const char*> {
protected:
    // Runs even when an ASSERT leaves the test early, so the table is emptied in that case too.
    void TearDown() override { ::ZipList.clear(); }
    testing_support::TempFolder temp_;
};

TEST_P(ZipList, ReadsTheFourFieldLinesAsTheyStand)
{
    ASSERT_TRUE(Tavrel::ReadZipListFrom(temp_.Write(QStringLiteral("zip.csv"), Cp932Lines(kLines, GetParam()))));
    EXPECT_EQ(::ZipList.size(), 4u);
    EXPECT_EQ(Lookup(QStringLiteral("1000001")), (Address{QStringLiteral("東京都"), QStringLiteral("千代田区"), QStringLiteral("千代田")}));
    EXPECT_EQ(Lookup(QStringLiteral("0600000")), (Address{QStringLiteral("北海道"), QStringLiteral("札幌市中央区"), QString()}));
    EXPECT_EQ(Lookup(QStringLiteral("9000000")), (Address{QStringLiteral("沖縄県"), QStringLiteral("那覇市"), QStringLiteral("新しい町")}));
    EXPECT_EQ(Lookup(QStringLiteral("100-0004")), (Address{QStringLiteral("東京都"), QStringLiteral("千代田区"), QStringLiteral("大手町")}));
    EXPECT_EQ(Lookup(QStringLiteral("1000004")), std::nullopt) << "no normalisation";
    EXPECT_EQ(Lookup(QStringLiteral("1000002")), std::nullopt);
    EXPECT_EQ(Lookup(QStringLiteral("1000003")), std::nullopt);
}

// With "\r\n", a carriage return left on the line would stick to its last field: the town would
// not compare equal, and the "not listed" text would not be recognised.
INSTANTIATE_TEST_SUITE_P(LineEnds, ZipList, ::testing::Values("\r\n", "\n"));

TEST(ZipListLoad, AReloadReplacesTheTableAndAMissingFileKeepsIt)
{
    testing_support::TempFolder temp;
    const QString path = temp.Write(QStringLiteral("zip.csv"), Cp932Lines(kLines, "\r\n"));
    ASSERT_TRUE(Tavrel::ReadZipListFrom(path));
    // The second file holds one new code. A size of 1 and the loss of 1000001 show that the load
    // replaces the table and does not merge into it.
    temp.Write(QStringLiteral("zip.csv"), Cp932Lines({QStringLiteral("5300001,大阪府,大阪市北区,梅田")}, "\r\n"));
    ASSERT_TRUE(Tavrel::ReadZipListFrom(path));
    EXPECT_EQ(::ZipList.size(), 1u);
    EXPECT_EQ(Lookup(QStringLiteral("1000001")), std::nullopt);

    // The failed read reports false, and the address from the previous load can still be found.
    EXPECT_FALSE(Tavrel::ReadZipListFrom(temp.File(QStringLiteral("none.csv"))));
    EXPECT_EQ(Lookup(QStringLiteral("5300001")), (Address{QStringLiteral("大阪府"), QStringLiteral("大阪市北区"), QStringLiteral("梅田")}));
    ::ZipList.clear();
}

TEST(ZipListLoad, ALineLongerThan511BytesIsTakenInPieces)
{
    testing_support::TempFolder temp;
    // 511 bytes of one line, then a four-field piece that follows without a line end.
    const QString head = QStringLiteral("1111111,a,b,") + QString(499, u'x');
    // "1111111,a,b," is 12 bytes and the town 499, which makes 511. The next code therefore starts
    // exactly at the cut; a different length would move it and spoil both pieces.
    ASSERT_EQ(ToNarrowString(head).size(), 511u);
    const QString path = temp.Write(QStringLiteral("zip.csv"),
                                    Cp932Lines({head + QStringLiteral("2222222,c,d,e"), QStringLiteral("3333333,f,g,h")}, "\n"));
    ASSERT_TRUE(Tavrel::ReadZipListFrom(path));
    EXPECT_EQ(Lookup(QStringLiteral("1111111")), (Address{QStringLiteral("a"), QStringLiteral("b"), QString(499, u'x')}));
    // The rest of the long line is read as a line of its own, and the ordinary line after it is
    // not disturbed.
    EXPECT_EQ(Lookup(QStringLiteral("2222222")), (Address{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}));
    EXPECT_EQ(Lookup(QStringLiteral("3333333")), (Address{QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h")}));
    ::ZipList.clear();
}

TEST(ZipListLoad, TheFirstLookUpReadsTheTableOnceAndAReadBeforeItStands)
{
    testing_support::TempFolder temp;
    const QString path = temp.Write(QStringLiteral("zip.csv"), Cp932Lines(kLines, "\r\n"));
    // Counts calls to the source across all three blocks, so each expected value includes the
    // reads of the blocks before it.
    int reads = 0;
    ::ZipList.clear();
    {
        // The seam lasts until the end of its block, after which the next block installs its own
        // source.
        testing_support::ScopedSeam source(Tavrel::SetZipListSource, [&] {
            ++reads;
            return path;
        });
        EXPECT_EQ(Lookup(QStringLiteral("0600000")), (Address{QStringLiteral("北海道"), QStringLiteral("札幌市中央区"), QString()}));
        EXPECT_EQ(::ZipList.size(), 4u);
        // Later look-ups, known or not, keep the table read: a changed file is not seen.
        temp.Write(QStringLiteral("zip.csv"), Cp932Lines({QStringLiteral("5300001,大阪府,大阪市北区,梅田")}, "\r\n"));
        // A code that is not found does not cause another read, although the file now contains it.
        EXPECT_EQ(Lookup(QStringLiteral("5300001")), std::nullopt);
        EXPECT_EQ(Lookup(QStringLiteral("9000000")), (Address{QStringLiteral("沖縄県"), QStringLiteral("那覇市"), QStringLiteral("新しい町")}));
        EXPECT_EQ(reads, 1);
    }
    {
        // A table read before the first look-up is the one looked in.
        testing_support::ScopedSeam source(Tavrel::SetZipListSource, [&] {
            ++reads;
            return path;
        });
        // The direct load fills the table without asking the source, so reads stays at 1 after the
        // look-ups below.
        ASSERT_TRUE(Tavrel::ReadZipListFrom(temp.Write(QStringLiteral("other.csv"), Cp932Lines({QStringLiteral("1000001,a,b,c")}, "\n"))));
        EXPECT_EQ(Lookup(QStringLiteral("1000001")), (Address{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        EXPECT_EQ(Lookup(QStringLiteral("5300001")), std::nullopt);
        EXPECT_EQ(reads, 1);
    }
    {
        // A missing table is tried once; every code stays unknown.
        ::ZipList.clear();
        testing_support::ScopedSeam source(Tavrel::SetZipListSource, [&] {
            ++reads;
            return temp.File(QStringLiteral("none.csv"));
        });
        EXPECT_EQ(Lookup(QStringLiteral("1000001")), std::nullopt);
        EXPECT_EQ(Lookup(QStringLiteral("1000001")), std::nullopt);
        // One more than before, although there were two look-ups: a failed read counts as the
        // attempt and is not repeated for each code.
        EXPECT_EQ(reads, 2);
    }
    ::ZipList.clear();
}

TEST(ZipListLoad, TheNationalTableBesideTheProgramIsComplete)
{
    // TAVREL_ZIP_CSV is a macro defined outside this code and has to expand to a string literal
    // holding the path.
    ASSERT_TRUE(Tavrel::ReadZipListFrom(QStringLiteral(TAVREL_ZIP_CSV)));
    // A lower bound and not an exact count, so the table may gain or lose some codes without
    // failing the test.
    EXPECT_GT(::ZipList.size(), 110000u);
    EXPECT_EQ(Lookup(QStringLiteral("1000001")), (Address{QStringLiteral("東京都"), QStringLiteral("千代田区"), QStringLiteral("千代田")}));
    EXPECT_EQ(Lookup(QStringLiteral("0600000")), (Address{QStringLiteral("北海道"), QStringLiteral("札幌市中央区"), QString()}));
    EXPECT_EQ(Lookup(QStringLiteral("9071801")), (Address{QStringLiteral("沖縄県"), QStringLiteral("八重山郡与那国町"), QStringLiteral("与那国")}));
    ::ZipList.clear();
}

} // namespace
