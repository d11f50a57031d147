/*
 * Assembles the support message, shrinks its log until the finished mailto address fits, and hands
 * it to SendMail. SendSupportMail reads the log file and SupportMailData decides how much of it
 * stays. Candidates are measured by building the whole address, because the length of the log
 * alone does not tell the length of the address.
 */
#include "mainwindow/SupportMail.h"

#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/SendMail.h"
#include "model/SystemInfo.h"
#include "model/VendorPages.h"
#include "platform/vcl/NarrowText.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

constexpr char16_t kSubject[] = u"Tavrel Zodazoruzivi Revarir サポート依頼";

UnicodeString FormLines()
{
    UnicodeString body;
    for (const UnicodeString& line :
         {UnicodeString::fromUtf16(kSubject), u"---- 以下の依頼主情報を記載してください ----"_s, u"お名前："_s,
          u"法人名："_s, u"連絡先電話番号："_s, u"連絡先メールアドレス："_s,
          u"---- 以下の記載内容は変更しないでください ----"_s, u" OS:"_s + GetOSInfString(), u"VER:"_s + GetFileVer()})
        body += line + u'\n';
    return body;
}

TMailData Mail(const UnicodeString& body)
{
    TMailData mail;
    mail.ToAddress = ToNarrowString(UnicodeString::fromUtf16(kSupportAddress));
    mail.ToName = ToNarrowString(UnicodeString::fromUtf16(kMakerName));
    mail.Subject = ToNarrowString(UnicodeString::fromUtf16(kSubject));
    mail.Body = ToNarrowString(body);
    mail.SendMode = 1;
    return mail;
}

bool Fits(const TMailData& mail)
{
    // Counted after conversion to UTF-8 because the limit is in bytes, not characters.
    return mail::MailtoUrl(mail).toUtf8().size() <= kMailArgumentMax;
}

} // namespace

TMailData SupportMailData(const UnicodeString& runLog)
{
    const UnicodeString form = FormLines();
    TMailData mail = Mail(form + runLog);
    if (Fits(mail))
        return mail;
    // The newest lines matter most: as many of them as fit, found by halving.
    const QStringList lines = runLog.split(u'\n');
    const UnicodeString notice = u"---- 実行ログが長いため、古い行を省略しました ----\n"_s;
    const auto newest = [&](qsizetype count) {
        return form + notice + lines.mid(lines.size() - count).join(u'\n');
    };
    // low is a count that fits, or 0, which is taken without measuring; counts above high do not
    // fit. With 5 lines of which 3 fit, middle is 3 (low becomes 3), then 4 (high becomes 3), and
    // the loop ends at 3. Rounding middle up is needed: at low 2 and high 3, a rounded-down 2 that
    // fits would repeat forever.
    qsizetype low = 0;
    qsizetype high = lines.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (Fits(Mail(newest(middle))))
            low = middle;
        else
            high = middle - 1;
    }
    return Mail(newest(low));
}

void SendSupportMail(QWidget* owner)
{
    UnicodeString runLog;
    if (QFile file(LogTempFile); !LogTempFile.isEmpty() && file.open(QIODevice::ReadOnly))
        runLog = ToWideString(file.readAll().toStdString());
    const TMailData mail = SupportMailData(runLog);
    if (SendMail(mail.ToAddress, mail.ToName, mail.Subject, mail.Body))
        return;
    nsLib::ExcMsgBox(owner, u"%sメールの作成に失敗しました。\nお手数ですがOrvaneホームページ(%s)よりお問合せください。",
                     UnicodeString::fromUtf16(kSubject), UnicodeString::fromUtf16(kOrvanePage));
}

} // namespace Tavrel
