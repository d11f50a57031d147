// The scanner component's capabilities: what SANE's test device answers through our source
// manager, settings that change the next scan, and how each container reaches CAPData.
#include "platform/twain/DsmEntry.h"
#include "platform/twain/nsZTWAIN.h"

#include "tests/platform/twain/SaneTestBackend.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;
using namespace twain;
using testing_support::ScopedSeam;
using twain_testing::TestBackend;

namespace {

// The component with the test device's first source open, not yet enabled.
class OpenSource {
public:
    OpenSource() : chooser_(SetSourceChooser, [](const QStringList&) { return 0; })
    {
        EXPECT_TRUE(t.OpenDataSourceManager());
        EXPECT_EQ(t.SelectDataSourceFromUI(), 0);
        EXPECT_EQ(t.LastError, 0);
    }
    nsZTWAIN t;

private:
    ScopedSeam<SourceChooser> chooser_;
};

TEST(ScannerCapability, TheTestDeviceAnswersItsSettingsAndRefusesWhatItLacks)
{
    const TestBackend backend(u"mode Gray\ndepth 8\nresolution 50\n"_s);
    OpenSource s;
    nsZTWAIN& t = s.t;
    const struct {
        const char* name;
        std::function<double()> read;
        double value;
        int structure;
        QStringList data;
        int lastError;
        int lastStatus;
    } cases[] = {
        {"x resolution: a range", [&] { return t.GetXRESOLUTION(); }, 50.0, TWON_RANGE, {}, 0, 0},
        {"y resolution: the same option", [&] { return t.GetYRESOLUTION(); }, 50.0, TWON_RANGE, {}, 0, 0},
        {"pixel type: grey and colour", [&] { return double(t.GetPIXELTYPE()); }, TWPT_GRAY, TWON_ENUMERATION, {u"1"_s, u"2"_s}, 0, 0},
        {"bit depth: the device's list", [&] { return double(t.GetBITDEPTH()); }, 8, TWON_ENUMERATION, {u"1"_s, u"8"_s, u"16"_s}, 0, 0},
        {"units: inches", [&] { return double(t.GetUNITS()); }, 0, TWON_ENUMERATION, {u"0"_s}, 0, 0},
        {"transfer: native", [&] { return double(t.GetXFERMECH()); }, 0, TWON_ENUMERATION, {u"0"_s}, 0, 0},
        {"no compression", [&] { return double(t.GetCOMPRESSION()); }, 0, TWON_ENUMERATION, {u"0"_s}, 0, 0},
        {"no brightness", [&] { return t.GetBRIGHTNESS(); }, -9999.0, -1, {}, TWRC_FAILURE, TWCC_CAPUNSUPPORTED},
        {"no threshold", [&] { return t.GetTHRESHOLD(); }, -1.0, -1, {}, TWRC_FAILURE, TWCC_CAPUNSUPPORTED},
        {"no orientation", [&] { return double(t.GetORIENTATION()); }, -1, -1, {}, TWRC_FAILURE, TWCC_CAPUNSUPPORTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.StructureType = -1;
        EXPECT_DOUBLE_EQ(c.read(), c.value);
        EXPECT_EQ(t.StructureType, c.structure);
        EXPECT_EQ(t.CAPData, c.data);
        EXPECT_EQ(t.LastError, c.lastError);
        EXPECT_EQ(t.LastStatus, c.lastStatus);
    }
    ASSERT_GE(t.GetXRESOLUTION(), 0);
    EXPECT_EQ(t.RANGE_MinValue, u"1.000000"_s);
    EXPECT_EQ(t.RANGE_MaxValue, u"1200.000000"_s);
    EXPECT_EQ(t.RANGE_CurrentValue, u"50.000000"_s);
    EXPECT_EQ(t.GetAUTHOR(), QString());
    EXPECT_EQ(t.LastStatus, TWCC_CAPUNSUPPORTED);
}

TEST(ScannerCapability, SettingsMadeBeforeTheScanShapeItsPicture)
{
    const TestBackend backend(u"mode Gray\ndepth 8\nresolution 50\n"_s);
    OpenSource s;
    nsZTWAIN& t = s.t;
    EXPECT_TRUE(t.SetParameterFromOneValue(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB));
    EXPECT_TRUE(t.SetParameterFromOneValue(ICAP_XRESOLUTION, TWTY_FIX32, 100.0));
    EXPECT_EQ(t.GetPIXELTYPE(), TWPT_RGB);
    EXPECT_DOUBLE_EQ(t.GetXRESOLUTION(), 100.0);
    EXPECT_FALSE(t.SetCAPTION(u"見本"_s)) << "the device has no caption";
    EXPECT_EQ(t.LastError, TWRC_FAILURE);
    EXPECT_EQ(t.LastStatus, TWCC_CAPUNSUPPORTED);

    t.SetShowUI(false);
    ASSERT_TRUE(t.Scan());
    while (t.IsUsingTWAIN())
        QTest::qWait(1);
    EXPECT_TRUE(t.CloseDataSource());
    ASSERT_EQ(t.GetPictureCount(), 1);
    EXPECT_EQ(t.GetPicture()->depth(), 24) << "colour";
    EXPECT_NEAR(t.GetPicture()->width(), 40.0 / 25.4 * 100.0, 1.5) << "40 mm at 100 dpi";

    // The picture is written in the type its name says, and only in the three types.
    const testing_support::TempFolder folder;
    const struct {
        QString name;
        int index;
        bool written;
        QByteArray format;
    } saves[] = {
        {u"a.png"_s, 0, true, "png"}, {u"a.JPG"_s, 0, true, "jpeg"}, {u"a.bmp"_s, 0, true, "bmp"},
        {u"a.gif"_s, 0, false, {}},   {u"b.png"_s, 1, false, {}},
    };
    for (const auto& c : saves) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = folder.File(c.name);
        EXPECT_EQ(t.SavePicture(c.index, path, 90), c.written);
        EXPECT_EQ(QImageReader(path).format(), c.format);
    }
    EXPECT_TRUE(t.CopyToClipboard(0));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), t.GetPicture()->size());
    EXPECT_FALSE(t.CopyToClipboard(3));
}

TEST(ScannerCapability, WithoutTheSourceManagerNothingIsAsked)
{
    nsZTWAIN t;
    EXPECT_DOUBLE_EQ(t.GetXRESOLUTION(), -1.0);
    EXPECT_EQ(t.LastError, 0x8000);
    t.LastError = 0;
    EXPECT_FALSE(t.SetParameterFromOneValue(ICAP_XRESOLUTION, TWTY_FIX32, 300.0));
    EXPECT_EQ(t.LastError, 0x8000);
}

// A source that answers every capability with the container a case prepared.
struct Prepared {
    TW_UINT16 conType = TWON_ONEVALUE;
    std::vector<unsigned char> block;
};
Prepared& NextContainer()
{
    static Prepared prepared;
    return prepared;
}
TW_UINT16 PreparedSource(TW_IDENTITY*, TW_IDENTITY*, TW_UINT32, TW_UINT16 dat, TW_UINT16, TW_MEMREF data)
{
    if (dat != DAT_CAPABILITY)
        return TWRC_SUCCESS;
    auto* c = static_cast<TW_CAPABILITY*>(data);
    const Prepared& p = NextContainer();
    c->ConType = p.conType;
    c->hContainer = std::malloc(p.block.size());
    std::memcpy(c->hContainer, p.block.data(), p.block.size());
    return TWRC_SUCCESS;
}

template <typename Header>
std::vector<unsigned char> Block(const Header& header, const void* items = nullptr, size_t size = 0)
{
    std::vector<unsigned char> block(sizeof header + std::max<size_t>(size, 256), 0);
    std::memcpy(block.data(), &header, sizeof header);
    if (items)
        std::memcpy(block.data() + sizeof header, items, size);
    return block;
}
std::vector<unsigned char> OneValue(TW_UINT16 type, const void* item, size_t size)
{
    std::vector<unsigned char> block(2 + std::max<size_t>(size, 4) + 256, 0);
    std::memcpy(block.data(), &type, 2);
    std::memcpy(block.data() + 2, item, size);
    return block;
}

TEST(ScannerCapability, EachContainerBecomesItsTexts)
{
    const ScopedSeam entry(nsZTWAIN::SetEntryPoint, &PreparedSource);
    const TW_INT16 minus5 = -5;
    const TW_FIX32 oneAndHalf = FloatToFix32(1.5);
    const TW_FRAME frame{FloatToFix32(0), FloatToFix32(0.5), FloatToFix32(8.25), FloatToFix32(11.75)};
    const char text[34] = "カメラ";
    const std::uint8_t byte = 7;
    const TW_UINT16 list[] = {75, 150, 300};
    const TW_UINT32 longs[] = {4000000000u, 2};
    TW_RANGE range{TWTY_FIX32, 0, 0, 0, 0, 0};
    std::memcpy(&range.MinValue, &oneAndHalf, 4);
    std::memcpy(&range.CurrentValue, &oneAndHalf, 4);
    const struct {
        const char* name;
        TW_UINT16 conType;
        std::vector<unsigned char> block;
        QStringList data;
    } cases[] = {
        {"one INT16", TWON_ONEVALUE, OneValue(TWTY_INT16, &minus5, 2), {u"-5"_s}},
        {"one FIX32", TWON_ONEVALUE, OneValue(TWTY_FIX32, &oneAndHalf, 4), {u"1.500000"_s}},
        {"one STR32", TWON_ONEVALUE, OneValue(TWTY_STR32, text, sizeof text), {u"カメラ"_s}},
        {"one FRAME", TWON_ONEVALUE, OneValue(TWTY_FRAME, &frame, sizeof frame),
         {u"0.000000"_s, u"0.500000"_s, u"8.250000"_s, u"11.750000"_s}},
        {"one UINT8 keeps nothing", TWON_ONEVALUE, OneValue(TWTY_UINT8, &byte, 1), {}},
        {"enumeration of UINT16", TWON_ENUMERATION, Block(TW_ENUMERATION{TWTY_UINT16, 3, 2, 1}, list, sizeof list),
         {u"75"_s, u"150"_s, u"300"_s}},
        {"array of UINT32", TWON_ARRAY, Block(TW_ARRAY{TWTY_UINT32, 2}, longs, sizeof longs), {u"4000000000"_s, u"2"_s}},
        {"range", TWON_RANGE, Block(range), {}},
    };
    nsZTWAIN t;
    ASSERT_TRUE(t.OpenDataSourceManager());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextContainer() = {c.conType, c.block};
        unsigned char out[256] = {};
        ASSERT_TRUE(t.GetParameterFromCapability(0x8001, TWTY_UINT16, out));
        EXPECT_EQ(t.StructureType, c.conType);
        EXPECT_EQ(t.CAPData, c.data);
    }
    EXPECT_EQ(t.RANGE_MinValue, u"1.500000"_s);
    EXPECT_EQ(t.RANGE_MaxValue, u"0.000000"_s);
    EXPECT_EQ(t.ENUMERATION_CurrentIndex, 2);
    EXPECT_EQ(t.ARRAY_NumItems, 2);
    EXPECT_DOUBLE_EQ(t.FRAME_Bottom, 11.75);

    // The readers pick by container: the enumeration's current line; a range's current value.
    NextContainer() = {TWON_ENUMERATION, Block(TW_ENUMERATION{TWTY_UINT16, 3, 2, 1}, list, sizeof list)};
    EXPECT_DOUBLE_EQ(t.GetXRESOLUTION(), 300.0);
    NextContainer() = {TWON_RANGE, Block(range)};
    EXPECT_DOUBLE_EQ(t.GetTHRESHOLD(), 1.5) << "a float reader reads a real number";
    NextContainer() = {TWON_ENUMERATION, Block(TW_ENUMERATION{TWTY_UINT16, 3, 7, 1}, list, sizeof list)};
    EXPECT_EQ(t.GetPIXELTYPE(), -1) << "an index past the list";
    NextContainer() = {TWON_ARRAY, Block(TW_ARRAY{TWTY_UINT32, 2}, longs, sizeof longs)};
    EXPECT_EQ(t.GetBITDEPTH(), -1) << "an array is no answer for a reader";
}

} // namespace
