// The two forms a message takes: a mailto address and an RFC 5322 message.
#include "platform/mail/nsSendMail.h"

#include "platform/vcl/NarrowText.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>

namespace mail {

namespace {

QString Wide(const AnsiString& text)
{
    return ToWideString(text);
}

// Percent-encodes the text's UTF-8 bytes, so an "&" inside a subject becomes "%26" and cannot
// start another field. The result is plain ASCII, which Latin-1 carries unchanged.
QString Encoded(const AnsiString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(Wide(text)));
}

// An address with every control character (a line break above all) taken out.
QByteArray CleanAddress(const AnsiString& address)
{
    QString clean;
    for (const QChar c : Wide(address))
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            clean += c;
    return clean.trimmed().toUtf8();
}

// RFC 2047 "B" words of at most 75 characters, split between characters and joined by
// blanks on the same line.
QByteArray EncodedWords(const QString& text)
{
    // With the 12 characters of "=?UTF-8?B?" and "?=" a full word comes to 72. As 45 is a multiple
    // of 3, full chunks need no base64 padding.
    constexpr int kChunkBytes = 45; // 60 base64 characters
    QByteArrayList words;
    QByteArray chunk;
    for (int at = 0; at < text.size();) {
        // A surrogate pair is taken as one character; encoded apart, its halves would be lost.
        const int units = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(at, units).toUtf8();
        // Closes the word before a character that would not fit whole. Twenty characters of three
        // bytes each give one word of 15 and one of 5. A character has at most four bytes, so an
        // empty chunk is never written out.
        if (chunk.size() + character.size() > kChunkBytes) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += character;
        at += units;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // Mail readers drop the blank between two adjacent encoded words, so the text joins up again.
    return words.join(' ');
}

QByteArray Mailbox(const AnsiString& name, const AnsiString& address)
{
    const QByteArray clean = CleanAddress(address);
    const QString wideName = Wide(name).trimmed();
    // A name of blanks alone counts as none and leaves the bare address.
    return wideName.isEmpty() ? clean : EncodedWords(wideName) + " <" + clean + ">";
}

} // namespace

QString MailtoUrl(const TMailData& mail)
{
    QStringList fields;
    const auto add = [&fields](const char* key, const AnsiString& value) {
        if (!value.empty())
            fields << QString::fromLatin1(key) + u'=' + Encoded(value);
    };
    add("cc", mail.CcAddress);
    add("bcc", mail.BccAddress);
    add("subject", mail.Subject);
    add("body", mail.Body);
    QString url = QStringLiteral("mailto:") + Encoded(mail.ToAddress);
    // The "?" appears only when a field follows it. A mail with just a subject "a&b" ends in
    // "?subject=a%26b".
    if (!fields.isEmpty())
        url += u'?' + fields.join(u'&');
    return url;
}

QByteArray SendmailMessage(const TMailData& mail)
{
    QByteArray message;
    // Writes the value as it stands, so it must hold no line break: callers pass cleaned
    // addresses, encoded words or fixed texts.
    const auto header = [&message](const char* name, const QByteArray& value) {
        message += name + QByteArray(": ") + value + '\n';
    };
    header("To", Mailbox(mail.ToName, mail.ToAddress));
    if (!mail.CcAddress.empty())
        header("Cc", Mailbox(mail.CcName, mail.CcAddress));
    // sendmail run with "-t" takes its recipients from the headers, so the blind copies must be
    // named here too.
    if (!mail.BccAddress.empty())
        header("Bcc", Mailbox(mail.BccName, mail.BccAddress));
    if (!mail.SenderAddress.empty()) {
        header("From", Mailbox(mail.SenderName, mail.SenderAddress));
        // The read receipt is asked of the recipient's program, to the sender.
        header("Disposition-Notification-To", CleanAddress(mail.SenderAddress));
    }
    header("Subject", EncodedWords(Wide(mail.Subject)));
    header("MIME-Version", "1.0");
    header("Content-Type", "text/plain; charset=UTF-8");
    header("Content-Transfer-Encoding", "base64");
    // The blank line ends the headers; without it the body would be read as more of them.
    message += '\n';
    const QByteArray body = Wide(mail.Body).toUtf8().toBase64();
    // MIME allows at most 76 characters on a base64 line: 100 characters become lines of 76 and
    // 24. An empty body adds none.
    for (qsizetype at = 0; at < body.size(); at += 76)
        message += body.mid(at, 76) + '\n';
    return message;
}

} // namespace mail
