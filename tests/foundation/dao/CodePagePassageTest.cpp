// The passage of texts through CP932 without converting the texts it leaves as they are:
// each answer is compared with the full conversion, for every character of the basic plane
// and for the texts where CP932 reads differently from Unicode.
#include "foundation/TSLtabCL.h"
#include "foundation/dao/CodePagePassage.h"
#include "platform/dao/NarrowColumn.h"
#include "platform/dao/Variant.h"
#include "platform/vcl/NarrowText.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

UnicodeString FullPassage(const UnicodeString& text) { return ToWideString(ToNarrowString(text)); }

// A string table cell as bound before: the cell read as wide text, narrowed again, and null
// when nothing is left.
Variant FullBoundValue(const std::string& cell)
{
    const std::string safe = ToNarrowString(ToWideString(cell));
    return safe.empty() ? dao::NullValue() : Variant(ToWideString(safe));
}

} // namespace

TEST(CodePagePassage, EveryCharacterAloneAndAmongOthers)
{
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const QChar ch(static_cast<char16_t>(c));
        for (const UnicodeString& text : {UnicodeString(ch), u"あ"_s + ch, ch + u"A"_s, u"A"_s + ch + u"漢"_s}) {
            const UnicodeString full = FullPassage(text);
            ASSERT_EQ(Tavrel::ThroughCodePage(text), full) << "U+" << std::hex << static_cast<unsigned>(c);
            ASSERT_EQ(Tavrel::PassesCodePageUnchanged(text), full == text) << "U+" << std::hex << static_cast<unsigned>(c);
        }
    }
}

// A character CP932 gives back as another character beyond ASCII is stored as that look-alike;
// one it gives back as "?" or as ASCII ("¥" as "\\") is lost and named. glibc's CP932 has
// seven look-alikes and two characters it turns into ASCII.
TEST(CodePagePassage, EveryCharacterIsKeptAsItselfOrItsLookAlikeOrNamedAsLost)
{
    UnicodeString lookAlikes, givenBack, turnedIntoAscii;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const UnicodeString text(QChar(static_cast<char16_t>(c)));
        const UnicodeString full = FullPassage(text);
        const bool lookAlike = full != text && full.size() == 1 && full.front().unicode() >= 0x80;
        const bool kept = full == text || lookAlike;
        ASSERT_EQ(Tavrel::CharactersCodePageCannotKeep(u"あ"_s + text + u"A"_s), kept ? UnicodeString() : text)
            << "U+" << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(Tavrel::TakeLookAlikes(u"あ"_s + text), u"あ"_s + (kept ? full : text))
            << "U+" << std::hex << static_cast<unsigned>(c);
        if (lookAlike) {
            lookAlikes += text;
            givenBack += full;
        } else if (c >= 0x80 && full.size() == 1 && full != u"?"_s && full.front().unicode() < 0x80) {
            turnedIntoAscii += text;
        }
    }
    EXPECT_EQ(lookAlikes, u"¢£¬—‖−〜"_s);
    EXPECT_EQ(givenBack, u"￠￡￢―∥－～"_s);
    EXPECT_EQ(turnedIntoAscii, u"¥‾"_s);
    // Outside the basic plane nothing is kept; each character is named once, whole.
    EXPECT_EQ(Tavrel::CharactersCodePageCannotKeep(u"𠮷野家😀𠮷〜¥"_s), u"𠮷😀¥"_s);
    EXPECT_EQ(Tavrel::TakeLookAlikes(u"😀〜¥"_s), u"😀～¥"_s);
}

TEST(CodePagePassage, TextsThatReadDifferentlyInTheCodePage)
{
    const UnicodeString texts[] = {
        u""_s,
        u"\\ and ~"_s,                // ASCII that CP932 fonts show otherwise
        u"C:\\フォルダ\\写真~1.jpg"_s, // the same among Japanese
        u"¥1,200 ‾"_s,                // held by CP932 only as the ASCII bytes
        u"①≒髙﨑"_s,                  // NEC and IBM extensions, some held twice
        u"ｶﾞｯｺｳ"_s,                   // half-width katakana
        u"～〜－−—―"_s,               // dashes and waves that CP932 maps one way only
        u"¢£¬￠￡￢"_s,
        u"𠮷野家"_s,                  // a pair of surrogates outside CP932
        QString(QChar(0xD842)) + u"孤立"_s, // a lone surrogate half
        u"\uFFFD置換"_s,
        u"한글 é ß"_s,
        u"行\r\n改行\t'引用'"_s,
        u"SELECT * FROM 在庫データ WHERE 品番=?"_s,
    };
    for (const UnicodeString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Tavrel::ThroughCodePage(text), FullPassage(text));
        EXPECT_EQ(Tavrel::PassesCodePageUnchanged(text), FullPassage(text) == text);
    }
}

TEST(CodePagePassage, ABoundCellIsTheCellThroughTheCodePage)
{
    const std::string cells[] = {
        "",
        "1200",
        "a\\b~c",
        "\x8D\x81\x90\xE0",     // 在庫: plain Shift_JIS
        "\xED\x40\xFA\x5C",     // one character held twice (NEC-selected and IBM)
        "\x87\x40\x81\xE0",     // ① and ≒ from the NEC row
        "\xB6\xDE\x5C",         // half-width katakana and a backslash
        "\x82",                 // a lead byte without its trail
        "\xFF\x80\xA0",         // bytes that are no CP932 text
        "\x82\xA0\x82",         // text, then a lead byte cut off
    };
    TSLtabCL table;
    for (const std::string& cell : cells) {
        SCOPED_TRACE(cell);
        ASSERT_TRUE(table.SetCell(1, 1, cell.c_str()));
        const Variant bound = table.BoundValue(1, 1);
        const Variant full = FullBoundValue(cell);
        EXPECT_EQ(dao::IsNullValue(bound), dao::IsNullValue(full));
        EXPECT_EQ(bound.typeId(), full.typeId());
        EXPECT_EQ(bound.toString(), full.toString());
    }
}

TEST(CodePagePassage, NamesConvertAsTheConvertersDo)
{
    // More names than are kept, so that the forgotten ones are converted afresh.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 700; ++i) {
            const UnicodeString name = u"在庫データ列"_s + QString::number(i) + (i % 3 == 0 ? u"～𠮷"_s : u""_s);
            ASSERT_EQ(Tavrel::NarrowName(name), ToNarrowString(name)) << i;
            const std::string narrow = ToNarrowString(name) + (i % 5 == 0 ? "\xFF" : "");
            ASSERT_EQ(Tavrel::WideName(narrow), ToWideString(narrow)) << i;
        }
    }
}

namespace {

// UTF-8 texts where the code page reads differently from Unicode, or the bytes are no UTF-8.
const std::string kUtf8Texts[] = {
    "",
    "plain ASCII 123",
    "\\ and ~",
    "あア漢字",                              // kana and kanji
    "ｶﾞｯｺｳ",                                 // half-width katakana
    "～〜－−—―‾",                          // waves and dashes mapped one way only
    "¥1,200 ¢£¬",                            // held as ASCII bytes or as their full-width forms
    "①≒髙﨑",                                // NEC and IBM extensions
    "😀 and 𠮷野家",                         // pairs of surrogates outside CP932
    "ä é ß 한글",                            // outside CP932
    "\xEF\xBB\xBF" "BOM\xEF\xBF\xBD",        // a byte-order mark, a replacement character
    "a\x80" "b\xFF" "c",                     // lone bytes that are no UTF-8
    "\xC0\xAF\xE0\x80\xAF",                  // over-long forms
    "\xED\xA0\x80\xED\xB0\x80",              // surrogates written out in UTF-8
    "\xF4\x90\x80\x80",                      // beyond the last code point
    "漢\xE3\x81",                            // a character cut off at the end
    "\xE3\x81" "A\xE3\x81\x82",              // and in the middle
    std::string("前\0後", 7),                // a zero byte
};

} // namespace

TEST(CodePagePassage, AUtf8TextComesBackAsItsNarrowFormReadsBack)
{
    for (const std::string& utf8 : kUtf8Texts) {
        SCOPED_TRACE(utf8);
        std::string narrow;
        dao::Utf8ToNarrow(utf8, narrow);
        EXPECT_EQ(Tavrel::Utf8ThroughCodePage(utf8), ToWideString(narrow));
        const UnicodeString wide = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        EXPECT_EQ(Tavrel::PassedThroughCodePage(wide), FullPassage(wide));
    }
}
