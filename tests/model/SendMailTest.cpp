// The short form of a mail: one recipient, no sender, always the compose window.
#include "model/SendMail.h"

#include "platform/shell/ProgramStart.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/ScopedSeam.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

// The program starter is swapped for one that only records, so the request SendMail builds can be
// taken apart again.
TEST(SendMail, OpensTheComposeWindowWithTheFourTexts)
{
    std::vector<shell::StartRequest> starts;
    // Answering true is what lets SendMail report success here.
    const testing_support::ScopedSeam starter(shell::SetProgramStarter, [&starts](const shell::StartRequest& r) {
        starts.push_back(r);
        return true;
    });
    const bool sent = Tavrel::SendMail("support@example.jp", ToNarrowString(QStringLiteral("サポート")),
                                       ToNarrowString(QStringLiteral("お問い合わせ")), "log\r\nline");
    ASSERT_TRUE(sent);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, QStringLiteral("xdg-email"));
    // value(0) yields an empty string when there is no argument, so that failure shows up in the
    // comparisons below.
    const QUrl url(starts[0].arguments.value(0));
    EXPECT_EQ(url.path(), QStringLiteral("support@example.jp"));
    // Full decoding undoes the percent encoding, so the Japanese text and the line break compare
    // as they were given.
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("お問い合わせ"));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("log\r\nline"));
}
