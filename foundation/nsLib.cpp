#include "foundation/nsLib.h"

#include "platform/dao/Statement.h"
#include "platform/registry/RegistryStore.h"
#include "platform/vcl/NarrowText.h"

#include <QDebug>

#include <algorithm>

namespace nsLib {

char MsgTitle[kTitleUnits] = {};
char16_t wMsgTitle[kTitleUnits] = {};

namespace {

void StoreWide(QStringView caption)
{
    const auto units = std::min<qsizetype>(caption.size(), kTitleUnits - 1);
    std::fill(std::begin(wMsgTitle), std::end(wMsgTitle), u'\0');
    std::copy_n(caption.utf16(), units, wMsgTitle);
}

// Cuts CP932 text at 63 bytes without splitting a two-byte character.
void StoreNarrow(const AnsiString& caption)
{
    size_t end = 0;
    while (end < caption.size()) {
        const auto lead = static_cast<unsigned char>(caption[end]);
        const size_t width = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
        if (end + width > static_cast<size_t>(kTitleUnits - 1))
            break;
        end += width;
    }
    std::fill(std::begin(MsgTitle), std::end(MsgTitle), '\0');
    std::copy_n(caption.data(), std::min(end, caption.size()), MsgTitle);
}

// "Do not show again" choices live in the user's settings, outside the program's own
// key, as the value "NO" under the box's value name.
constexpr const char16_t* kDontShowAgainKey = u"Software\\Orvane\\DontShowMeThisDialogAgain";

bool IsSuppressed(QStringView registryValue)
{
    const auto value = registry::CurrentStore().ReadValue(kDontShowAgainKey, registryValue);
    return value && value->kind == registry::ValueKind::String &&
           value->text.compare(u"NO", Qt::CaseInsensitive) == 0;
}

void Suppress(QStringView registryValue)
{
    try {
        registry::CurrentStore().WriteValue(kDontShowAgainKey, registryValue,
                                            registry::RegValue::String(QStringLiteral("NO")));
    } catch (const registry::ERegistryException&) {
        // Not remembered: the box simply comes again next time.
    }
}

} // namespace

void SetMsgBoxTitle(QStringView caption)
{
    StoreWide(caption);
    StoreNarrow(ToNarrowString(QString::fromUtf16(wMsgTitle)));
}

void SetMsgBoxTitle(const AnsiString& caption)
{
    StoreNarrow(caption);
    StoreWide(ToWideString(AnsiString(MsgTitle)));
}

int ShowFormatted(QWidget* owner, const UnicodeString& text, unsigned flags)
{
    return vcl::ShowMessageBox({owner, text, QString::fromUtf16(wMsgTitle), flags, {}, {}}).result;
}

int ShowFormattedA(QWidget* owner, const AnsiString& text, unsigned flags)
{
    return vcl::ShowMessageBox({owner, ToWideString(text), ToWideString(AnsiString(MsgTitle)), flags, {}, {}})
        .result;
}

int FailureMsgBox(QWidget* owner, QStringView text, const UnicodeString& reason)
{
    // Nothing failed but the wait for the other copy: the step's own words and the engine's
    // would tell the person of a fault where trying again is all there is to do.
    if (dao::HeldByAnotherConnection(reason))
        return vcl::ShowMessageBox({owner, QString::fromUtf16(kOtherCopyWritingMsg), QString::fromUtf16(wMsgTitle), kErr, {}, {}})
            .result;
    return vcl::ShowMessageBox({owner, text.toString(), QString::fromUtf16(wMsgTitle), kErr, {}, reason}).result;
}

int YesNoResult(int boxResult)
{
    return boxResult == vcl::IDYES ? 0 : 1;
}

int YesNoCancelResult(int boxResult)
{
    if (boxResult == vcl::IDYES)
        return 0;
    return boxResult == vcl::IDCANCEL ? 2 : 1;
}

int MessageBoxCheck(QWidget* owner, QStringView text, QStringView caption, unsigned type, int defaultResult,
                    QStringView registryValue)
{
    if (IsSuppressed(registryValue))
        return defaultResult;
    const vcl::MessageBoxReply reply = vcl::ShowMessageBox(
        {owner, text.toString(), caption.toString(), type, QStringLiteral("今後このメッセージを表示しない"), {}});
    if (reply.checked && reply.result != vcl::IDCANCEL)
        Suppress(registryValue);
    return reply.result;
}

} // namespace nsLib

namespace nsDebug {

void TraceText(const UnicodeString& text)
{
    qDebug().noquote() << text;
}

void TraceTextA(const AnsiString& text)
{
    TraceText(ToWideString(text));
}

} // namespace nsDebug
