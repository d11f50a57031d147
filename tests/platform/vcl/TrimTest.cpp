/*
 * Pins down which characters the VCL trims take off the ends: spaces and low control characters
 * go, while U+007F, wider Unicode spaces and blanks inside stay.
 */
#include "platform/vcl/Trim.h"

#include <gtest/gtest.h>

TEST(VclTrim, RemovesBlanksAndControlCharactersOnly)
{
    // The right trim stops at \x7F, so the \x1F before it is never reached.
    const QString text = QString::fromUtf16(u" \t\r\n\x01 ab c \x1F\x7F\n ");
    EXPECT_EQ(vcl::Trim(text), QString::fromUtf16(u"ab c \x1F\x7F"));
    EXPECT_EQ(vcl::TrimLeft(text), QString::fromUtf16(u"ab c \x1F\x7F\n "));
    EXPECT_EQ(vcl::TrimRight(text), QString::fromUtf16(u" \t\r\n\x01 ab c \x1F\x7F"));
    // The ideographic space and the no-break space are characters, not blanks.
    EXPECT_EQ(vcl::Trim(QString::fromUtf16(u"\u3000名前\u3000")), QString::fromUtf16(u"\u3000名前\u3000"));
    EXPECT_EQ(vcl::Trim(QString::fromUtf16(u"\u00A0x\u00A0")), QString::fromUtf16(u"\u00A0x\u00A0"));
    EXPECT_EQ(vcl::Trim(QStringLiteral("   ")), QString());
    EXPECT_EQ(vcl::Trim(QString()), QString());
}
