// Mail handed to the user's mail program: the compose window's one mailto argument, which
// decodes back to every text, and a direct hand-over to a stand-in sendmail whose recorded
// message decodes to the same texts with no header added by them.
#include "platform/mail/nsSendMail.h"

#include "platform/shell/ProgramStart.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ScopedSeam.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Sends sample mails through nsSendMail and decodes what comes out at either exit. SendMode 1 goes
// to the program starter, which RecordedStarts replaces; SendMode 0 goes to the sendmail found on
// PATH, which StandInSendmail supplies, or to the compose window where there is none. Both
// replacements must be in place before the call. The two texts mix what an encoding could break:
// Japanese, URL signs, both kinds of line end, lines that look like headers and a lone dot.
const QString kSubject = QStringLiteral("ご注文 & 在庫? 100%\r\nBcc: thief@example.com");
const QString kBody = QStringLiteral("山田様\r\n\r\n在庫は 50% です & ご確認を?\nTo: x@example.com\r\n.\r\n以上");

TMailData Sample()
{
    TMailData mail;
    mail.ToName = ToNarrowString(QStringLiteral("山田 太郎"));
    // The leading dashes would read as an option if the address stood bare on a command line; the
    // signs in the two addresses below have a meaning of their own in a mailto query.
    mail.ToAddress = "--yamada@example.jp";
    mail.CcName = ToNarrowString(QStringLiteral("経理"));
    mail.CcAddress = "keiri+a&b@example.jp";
    mail.BccAddress = "boss?x=1@example.jp";
    mail.Subject = ToNarrowString(kSubject);
    mail.Body = ToNarrowString(kBody);
    return mail;
}

// Records each start instead of starting anything.
class RecordedStarts {
public:
    RecordedStarts()
        : starter_(shell::SetProgramStarter, [this](const shell::StartRequest& r) {
              starts_.push_back(r);
              // Tells nsSendMail that the program started, so that the call counts as a success.
              return true;
          })
    {
    }
    const std::vector<shell::StartRequest>& Starts() const { return starts_; }

private:
    // Declared before the seam: members are destroyed in reverse order, so the list outlives the
    // starter that writes to it.
    std::vector<shell::StartRequest> starts_;
    testing_support::ScopedSeam<shell::ProgramStarter> starter_;
};

TEST(ComposeWindow, OneMailtoArgumentDecodesBackToEveryText)
{
    RecordedStarts recorded;
    TMailData mail = Sample();
    mail.SendMode = 1;
    ASSERT_TRUE(nsSendMail(mail));
    ASSERT_EQ(recorded.Starts().size(), 1u);
    const shell::StartRequest& start = recorded.Starts()[0];
    EXPECT_EQ(start.program, QStringLiteral("xdg-email"));
    ASSERT_EQ(start.arguments.size(), 1);
    const QString argument = start.arguments[0];
    EXPECT_TRUE(argument.startsWith(QStringLiteral("mailto:"))) << "never an option";
    EXPECT_FALSE(argument.contains(QRegularExpression(QStringLiteral("[\\s\\x{80}-\\x{FFFF}]")))) << "all encoded";

    // Strict parsing rejects a badly encoded URL, which the tolerant mode would repair and so
    // hide.
    const QUrl url(argument, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(QUrl::FullyDecoded), QStringLiteral("--yamada@example.jp"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems().size(), 4);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded), QStringLiteral("keiri+a&b@example.jp"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded), QStringLiteral("boss?x=1@example.jp"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), kSubject);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), kBody);
}

TEST(ComposeWindow, EmptyPartsAreLeftOutAndNoAddressStartsNothing)
{
    RecordedStarts recorded;
    TMailData mail;
    mail.ToAddress = "a@example.jp";
    ASSERT_TRUE(nsSendMail(mail));
    // With the other parts empty not even the "?" of a query is left, and the "@" is written as
    // %40.
    EXPECT_EQ(recorded.Starts().at(0).arguments, QStringList{QStringLiteral("mailto:a%40example.jp")});

    mail.ToAddress.clear();
    mail.Subject = "x";
    for (std::uint8_t mode : {0, 1}) {
        mail.SendMode = mode;
        EXPECT_FALSE(nsSendMail(mail));
    }
    // Still the one start of the first mail: neither mode started anything without an address.
    EXPECT_EQ(recorded.Starts().size(), 1u);
}

// Decodes a header value made of RFC 2047 "B" words and plain text.
QString DecodeHeader(const QByteArray& value)
{
    // The optional group at the end takes the space between two adjacent words, which is no part
    // of the text: "=?UTF-8?B?QQ==?= =?UTF-8?B?Qg==?=" gives "AB". A space before plain text, as
    // in front of "<", stays.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?=( (?==\\?))?"));
    // Collects bytes and turns them into text once at the end, so that a character whose UTF-8
    // bytes are split over two words still comes out whole.
    QByteArray out;
    const QString text = QString::fromLatin1(value);
    qsizetype at = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at).toLatin1();
        out += QByteArray::fromBase64(m.captured(1).toLatin1());
        at = m.capturedEnd();
    }
    out += text.mid(at).toLatin1();
    return QString::fromUtf8(out);
}

// A stand-in sendmail first on PATH that records its arguments and its input.
class StandInSendmail : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script writes both records into its own folder, found from $0, and exits with
        // SENDMAIL_EXIT, or 0 when that is unset.
        const QString script = temp_.Write(QStringLiteral("sendmail"),
                                           "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args\"\n"
                                           "cat > \"$(dirname \"$0\")/message\"\nexit ${SENDMAIL_EXIT:-0}\n");
        // Without the execute permission a search of PATH would pass the script over.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath_ = qgetenv("PATH");
        // Put in front, so that it is found before a sendmail of the machine; TearDown restores
        // the old value for the tests that follow.
        qputenv("PATH", temp_.Path().toLocal8Bit() + ':' + oldPath_);
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath_);
        qunsetenv("SENDMAIL_EXIT");
    }
    testing_support::TempFolder temp_;
    QByteArray oldPath_;
};

TEST_F(StandInSendmail, DirectModeHandsTheMessageOverWithEncodedHeadersOnly)
{
    RecordedStarts recorded;
    TMailData mail = Sample();
    mail.SenderName = ToNarrowString(QStringLiteral("オルヴェイン商店"));
    // The line break must not begin a header of its own; the From check below shows where the rest
    // of the text ends up.
    mail.SenderAddress = "shop@example.jp\r\nX-Evil: 1";
    mail.SendMode = 0;
    ASSERT_TRUE(nsSendMail(mail));
    EXPECT_TRUE(recorded.Starts().empty()) << "no compose window";
    // With -t sendmail takes the recipients from the headers, so no address stands among its
    // arguments; -oi keeps a line with a single dot from ending the input.
    EXPECT_EQ(temp_.Read(QStringLiteral("args")), "-t -oi\n");

    const QByteArray message = temp_.Read(QStringLiteral("message"));
    const qsizetype split = message.indexOf("\n\n");
    ASSERT_GT(split, 0);
    std::map<QByteArray, QByteArray> headers;
    for (const QByteArray& line : message.left(split).split('\n')) {
        const qsizetype colon = line.indexOf(": ");
        ASSERT_GT(colon, 0) << "a line that is no header: " << line.toStdString();
        // The insertion fails on a name already there, so a header written twice is caught too.
        EXPECT_TRUE(headers.emplace(line.left(colon), line.mid(colon + 2)).second) << line.toStdString();
    }
    std::vector<QByteArray> names;
    for (const auto& [name, value] : headers)
        names.push_back(name);
    // The map sorts the names, so their order in the message does not matter, but one too many or
    // too few fails.
    EXPECT_EQ(names, (std::vector<QByteArray>{"Bcc", "Cc", "Content-Transfer-Encoding", "Content-Type",
                                              "Disposition-Notification-To", "From", "MIME-Version", "Subject",
                                              "To"}));
    EXPECT_EQ(DecodeHeader(headers["To"]), QStringLiteral("山田 太郎 <--yamada@example.jp>"));
    EXPECT_EQ(DecodeHeader(headers["Cc"]), QStringLiteral("経理 <keiri+a&b@example.jp>"));
    EXPECT_EQ(DecodeHeader(headers["Bcc"]), QStringLiteral("boss?x=1@example.jp"));
    // The line break is dropped and what followed it stays inside the address.
    EXPECT_EQ(DecodeHeader(headers["From"]), QStringLiteral("オルヴェイン商店 <shop@example.jpX-Evil: 1>"));
    EXPECT_EQ(DecodeHeader(headers["Subject"]), kSubject);
    // RFC 2047 allows an encoded word 75 characters at most, so a long subject has to be split
    // into several.
    for (const QByteArray& word : headers["Subject"].split(' '))
        EXPECT_LE(word.size(), 75);
    // Skips the two line feeds of the blank line; the rest is the body in Base64, whose own line
    // breaks the decoder ignores.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(message.mid(split + 2))), kBody);
}

TEST_F(StandInSendmail, ARefusalOfSendmailIsFalse)
{
    // The script inherits this and exits with 75; any status but 0 would do to stand for a
    // refusal.
    qputenv("SENDMAIL_EXIT", "75");
    TMailData mail = Sample();
    mail.SendMode = 0;
    EXPECT_FALSE(nsSendMail(mail));
}

TEST(DirectMode, WithoutSendmailTheComposeWindowOpens)
{
    // A real sendmail would be handed the sample mail, so the test runs only where none is found.
    if (!mail::FindSendmail().isEmpty())
        GTEST_SKIP() << "this machine has a sendmail: " << mail::FindSendmail().toStdString();
    RecordedStarts recorded;
    TMailData mail = Sample();
    mail.SendMode = 0;
    ASSERT_TRUE(nsSendMail(mail));
    ASSERT_EQ(recorded.Starts().size(), 1u);
    EXPECT_EQ(recorded.Starts()[0].program, QStringLiteral("xdg-email"));
}

} // namespace
