// Numbers in cells, files and statements must read and print the same under any user
// locale. A German locale (decimal comma) is compiled into the test's own folder, made
// the process locale, and the number texts are checked under it.
#include "foundation/TSLtabCL.h"
#include "foundation/nsNumber.h"
#include "platform/vcl/Format.h"
#include "tests/support/TempFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace {

class GermanLocale : public testing::Test {
protected:
    void SetUp() override
    {
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("ISO-8859-1"), folder.File(QStringLiteral("de_DE"))});
        if (!localedef.waitForFinished(120000) || localedef.exitCode() != 0)
            GTEST_SKIP() << "no German locale can be compiled here";
        qputenv("LOCPATH", folder.Path().toLocal8Bit());
        if (!std::setlocale(LC_ALL, "de_DE"))
            GTEST_SKIP() << "the compiled German locale cannot be used";
        // The locale really prints a decimal comma, so the checks below mean something.
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5");
    }

    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        qunsetenv("LOCPATH");
    }

    testing_support::TempFolder folder;
};

TEST_F(GermanLocale, NumberTextsKeepTheDecimalPoint)
{
    const nsDouble parsed(QStringLiteral("1,234.5"));
    EXPECT_EQ(parsed.value, 1234.5);
    EXPECT_EQ(parsed.ToStr(2, vtTruncate, true), QStringLiteral("1234.5"));
    EXPECT_EQ(parsed.ToStrEX(2, vtTruncate, false), QStringLiteral("1,234.50"));
    EXPECT_EQ(nsDouble(2.4999999).ToStr(0, vtRoundHalfUp, false), QStringLiteral("3"));
    EXPECT_EQ(nsDouble(1.5).ToStr(-1, TValuateType(9), false), QStringLiteral("1.500000"));
    nsLong count;
    count = 1234567;
    EXPECT_EQ(count.ToStrEX(), QStringLiteral("1,234,567"));

    TSLtabCL table;
    table.SetTitle(1, "V");
    table.SetCellDouble(1, "V", nsDouble(0.25), 3);
    EXPECT_EQ(table.GetCell(1, "V"), "0.25");
    table.SetCell(2, "V", "2.75");
    EXPECT_EQ(table.GetCellDouble(2, "V").value, 2.75);
    EXPECT_EQ(table.GetCellDoubleWithDefault(2, "V", 0), 2.75);

    EXPECT_EQ(vcl::Format(u"%.2f", 3.5), QStringLiteral("3.50"));
}

} // namespace
