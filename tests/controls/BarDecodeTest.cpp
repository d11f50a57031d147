// Barcodes drawn by TBarImage must be read by a real decoder to exactly the text given,
// at every quarter turn and mirrored.
#include "tests/controls/BarDecode.h"
#include "controls/BarImage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Draws barcodes with TBarImage and reads them back with a decoder that shares no code with the
// drawing, so an encoding mistake cannot cancel itself out. A DecodeCase holds the control's
// inputs and the text the decoder must return, which can differ from the code through check
// digits, padding or escapes. The fixture's Draw applies the case for one turn and mirroring, and
// the test runs through all eight combinations with a new control for each.
struct DecodeCase {
    const char* name;
    TBarTypes type;
    const char* code;
    // Asks for a check character where the symbology leaves it optional; JAN and UPC get their
    // check digit with false as well.
    bool cd;
    // The start character selects the first code set for CODE128 and is the start sign for NW7,
    // which is the one type here to vary the stop character.
    QChar start;
    QChar stop;
    ZXing::BarcodeFormat format;
    // What the reader returns, not the code given: ITF 1234567 has an odd number of digits and
    // comes back as 01234567.
    const char* decoded;
    // Width of a wide element against a narrow one in tenths: 20 draws wide elements twice as
    // wide, 30 three times.
    int ratio = 20;
};

// GoogleTest uses this to print a parameter in its messages; without it a failing case would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const DecodeCase& c) { return out << c.name; }

using ZXing::BarcodeFormat;

// Check characters worked by hand: CODE39 ABC has the values 10 + 11 + 12 = 33, which is X. ITF
// 1234567 weighted 3, 1, 3 and so on gives 60, so the digit is 0. NW7 counts start and stop too:
// 16 + 1 + 16 = 33 for 1000000 between A and A, and 15, the plus sign, fills it up to 48, a
// multiple of 16. A new row needs a name that no other row has.
const DecodeCase kCases[] = {
    {"Jan13From12Digits", cbarJAN, "490123456789", false, u'A', u'A', BarcodeFormat::EAN13, "4901234567894"},
    {"Jan13WithCheckDigit", cbarJAN, "4901234567894", false, u'A', u'A', BarcodeFormat::EAN13, "4901234567894"},
    {"Jan13LeadingZero", cbarJAN, "012345678901", false, u'A', u'A', BarcodeFormat::EAN13, "0123456789012"},
    {"Jan13AllParities", cbarJAN, "987654321098", false, u'A', u'A', BarcodeFormat::EAN13, "9876543210982"},
    {"Jan8", cbarJAN, "4901234", false, u'A', u'A', BarcodeFormat::EAN8, "49012347"},
    {"Jan8WithCheckDigit", cbarJAN, "96385074", false, u'A', u'A', BarcodeFormat::EAN8, "96385074"},
    {"UpcA", cbarUPC, "03600029145", false, u'A', u'A', BarcodeFormat::UPCA, "036000291452"},
    {"UpcA2", cbarUPC, "78901234567", false, u'A', u'A', BarcodeFormat::UPCA, "789012345674"},
    {"UpcEEnding0", cbarUPC, "0123450", false, u'A', u'A', BarcodeFormat::UPCE, "01234505"},
    {"UpcEEnding3", cbarUPC, "0654323", false, u'A', u'A', BarcodeFormat::UPCE, "06543236"},
    {"UpcEEnding4", cbarUPC, "0123414", false, u'A', u'A', BarcodeFormat::UPCE, "01234145"},
    {"UpcEEnding7", cbarUPC, "0425261", false, u'A', u'A', BarcodeFormat::UPCE, "04252614"},
    {"UpcEEnding9", cbarUPC, "0987659", false, u'A', u'A', BarcodeFormat::UPCE, "09876590"},
    {"Code39Letters", cbarCODE39, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", false, u'A', u'A', BarcodeFormat::Code39, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"Code39DigitsAndSigns", cbarCODE39, "0123456789-. $/+%", false, u'A', u'A', BarcodeFormat::Code39, "0123456789-. $/+%"},
    {"Code39WithCheck", cbarCODE39, "ABC", true, u'A', u'A', BarcodeFormat::Code39, "ABCX"},
    {"Code39WideRatio", cbarCODE39, "TAV-2026", false, u'A', u'A', BarcodeFormat::Code39, "TAV-2026", 30},
    {"Code93Plain", cbarCODE93, "TEST-93 $/+%.", false, u'A', u'A', BarcodeFormat::Code93, "TEST-93 $/+%."},
    {"Code93AllCharacters", cbarCODE93, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", false, u'A', u'A', BarcodeFormat::Code93, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"Code93Shifts", cbarCODE93, "T<+>E<+>S<+>T<$>A<%>A</>A", false, u'A', u'A', BarcodeFormat::Code93, "Test\x01\x1b!"},
    {"Code128SetB", cbarCODE128, "Tavrel-128 {ok}", false, u'B', u'A', BarcodeFormat::Code128, "Tavrel-128 {ok}"},
    {"Code128SetBPunctuation", cbarCODE128, " !\"#$%&'()*+,-./:;=?@[\\]^_`|~", false, u'B', u'A', BarcodeFormat::Code128, " !\"#$%&'()*+,-./:;=?@[\\]^_`|~"},
    {"Code128EscapedBrackets", cbarCODE128, "a<<b>>c", false, u'B', u'A', BarcodeFormat::Code128, "a<b>c"},
    {"Code128SetA", cbarCODE128, "ABC<HT>XYZ<CR><LF>", false, u'A', u'A', BarcodeFormat::Code128, "ABC\tXYZ\r\n"},
    {"Code128SetC", cbarCODE128, "<12><34><56><78><90>", false, u'C', u'A', BarcodeFormat::Code128, "1234567890"},
    {"Code128SetChange", cbarCODE128, "<01><23><CODEB>AbC<CODEA>D<ht>", false, u'C', u'A', BarcodeFormat::Code128, "0123AbCD\t"},
    {"Code128Shift", cbarCODE128, "AB<SHIFT>cD", false, u'A', u'A', BarcodeFormat::Code128, "ABcD"},
    {"Code128StartDMeansA", cbarCODE128, "HELLO", false, u'D', u'A', BarcodeFormat::Code128, "HELLO"},
    {"ItfEven", cbarITF, "12345678", false, u'A', u'A', BarcodeFormat::ITF, "12345678"},
    {"ItfPadded", cbarITF, "1234567", false, u'A', u'A', BarcodeFormat::ITF, "01234567"},
    {"ItfWithCheck", cbarITF, "1234567", true, u'A', u'A', BarcodeFormat::ITF, "12345670"},
    {"ItfAllDigits", cbarITF, "9876543210", false, u'A', u'A', BarcodeFormat::ITF, "9876543210"},
    {"Nw7", cbarNW7, "0123456789", false, u'A', u'B', BarcodeFormat::Codabar, "0123456789"},
    {"Nw7Signs", cbarNW7, "12-$:/.+34", false, u'C', u'D', BarcodeFormat::Codabar, "12-$:/.+34"},
    {"Nw7CheckPlus", cbarNW7, "1000000", true, u'A', u'A', BarcodeFormat::Codabar, "1000000+"},
    {"Nw7WithCheck", cbarNW7, "40156", true, u'A', u'A', BarcodeFormat::Codabar, "401560"},
};

class BarDecode : public ::testing::TestWithParam<DecodeCase> {
protected:
    // A barcode as the item tag labels make it: the control takes the barcode's size.
    void Draw(TBarImage& image, int angle, bool reverse) const
    {
        const DecodeCase& c = GetParam();
        // Holds painting back while the values are written, so no half configured barcode is drawn
        // on the way.
        image.SetBarEnabled(false);
        image.SetBarType(c.type);
        image.SetScale(2);
        image.SetBarHeight(80);
        // The spaces are pixels and do not grow with Scale: 24 pixels at two pixels a module give
        // 12 modules of quiet zone on this side.
        image.SetBarSpaceLeft(24);
        image.SetBarSpaceRight(24);
        image.SetMatch(true);
        image.SetCD(c.cd);
        image.SetStartChar(c.start);
        image.SetStopChar(c.stop);
        image.SetElementRatio(c.ratio);
        image.SetAngle(angle);
        image.SetReverse(reverse);
        image.SetCode(QString::fromUtf8(c.code));
        image.SetBarEnabled(true);
    }
};

TEST_P(BarDecode, DecodesAtEveryQuarterTurnAndMirrored)
{
    const DecodeCase& c = GetParam();
    for (const int angle : {0, 90, 180, 270}) {
        for (const bool reverse : {false, true}) {
            TBarImage image;
            Draw(image, angle, reverse);
            // Stops here when encoding was refused, since there would be no barcode to decode.
            ASSERT_TRUE(image.BarDisped()) << "angle " << angle;
            const QImage& picture = image.Picture().BitmapView();
            // Match makes the control follow the picture, also at 90 and 270 where width and
            // height change places.
            EXPECT_EQ(picture.size(), image.size());
            // Across its bars a mirrored linear barcode looks like one turned by 180 degrees, and
            // the reader accepts both directions, so the same text is expected.
            EXPECT_EQ(bar_testing::Decode(picture, c.format), std::optional<std::string>(c.decoded))
                << "angle " << angle << (reverse ? " mirrored" : "");
        }
    }
}

// The generator turns the case name into the test name, so names have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Symbologies, BarDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
