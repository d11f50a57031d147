#pragma once
// The message boxes of the whole program, with one common caption, and the developer traces
// that live beside them. Formats are printf-style; %s takes wide text
// (QString, u"...") in the wide forms and CP932 text in the narrow forms.
#include "platform/vcl/Format.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Types.h"

#include <QStringView>

class QWidget;

namespace nsLib {

inline constexpr int kTitleUnits = 64; // 63 and a terminator

extern char MsgTitle[kTitleUnits];      // CP932
extern char16_t wMsgTitle[kTitleUnits]; // UTF-16

void SetMsgBoxTitle(QStringView caption);
void SetMsgBoxTitle(const AnsiString& caption);

// Shows a formatted text with the common caption; returns the box's own result.
int ShowFormatted(QWidget* owner, const UnicodeString& text, unsigned flags);
int ShowFormattedA(QWidget* owner, const AnsiString& text, unsigned flags);

// The error box of a failure whose wording is the program's own: the text as given, and
// the reason (vcl::FailureWatch::Reason(), may be empty) behind the details button. A reason
// that says another copy held the project past the busy timeout gives kOtherCopyWritingMsg
// in its place, so that every command tells it alike.
int FailureMsgBox(QWidget* owner, QStringView text, const UnicodeString& reason);

inline constexpr char16_t kOtherCopyWritingMsg[] =
    u"他のTavrelがこの在庫案件に書き込み中です。\nしばらくしてからもう一度実行してください。";

// Yes -> 0, anything else -> 1.
int YesNoResult(int boxResult);
// Yes -> 0, Cancel -> 2, anything else -> 1.
int YesNoCancelResult(int boxResult);

inline constexpr unsigned kErr = vcl::MB_ICONHAND;
inline constexpr unsigned kExc = vcl::MB_ICONEXCLAMATION;
inline constexpr unsigned kInf = vcl::MB_ICONASTERISK;
inline constexpr unsigned kYesNo = vcl::MB_YESNO | vcl::MB_ICONASTERISK;
inline constexpr unsigned kYesNoExc = vcl::MB_YESNO | vcl::MB_ICONEXCLAMATION;
inline constexpr unsigned kYesNoCancel = vcl::MB_YESNOCANCEL | vcl::MB_ICONASTERISK;

inline int AsIs(int result) { return result; }

// One box kind: its flags and how its result is mapped, callable with a wide or a narrow format.
template <unsigned Flags, int (*Map)(int)>
struct MsgBoxKind {
    template <typename... A>
    int operator()(QWidget* owner, QStringView fmt, const A&... args) const
    {
        return Map(ShowFormatted(owner, vcl::Format(fmt, args...), Flags));
    }
    template <typename... A>
    int operator()(QWidget* owner, const AnsiString& fmt, const A&... args) const
    {
        return Map(ShowFormattedA(owner, vcl::FormatNarrow(fmt, args...), Flags));
    }
    // A plain literal is UTF-8, neither CP932 nor UTF-16: the caller says which it means.
    template <typename... A>
    int operator()(QWidget* owner, const char* fmt, const A&... args) const = delete;
};

inline constexpr MsgBoxKind<kErr, AsIs> ErrMsgBox{};
inline constexpr MsgBoxKind<kExc, AsIs> ExcMsgBox{};
inline constexpr MsgBoxKind<kInf, AsIs> InfMsgBox{};
inline constexpr MsgBoxKind<kYesNo, YesNoResult> YesNoMsgBox{};
inline constexpr MsgBoxKind<kYesNoExc, YesNoResult> YesNoExcMsgBox{};
inline constexpr MsgBoxKind<kYesNoCancel, YesNoCancelResult> YesNoCancelMsgBox{};

// A box with a "do not show again" check box. Once the person ticks it (and does not
// cancel), later calls with the same value name return defaultResult without a box.
int MessageBoxCheck(QWidget* owner, QStringView text, QStringView caption, unsigned type,
                    int defaultResult, QStringView registryValue);

} // namespace nsLib

namespace nsDebug {

// Developer traces: to the debug output, never to the person.
void TraceText(const UnicodeString& text);

template <typename... A>
void sprintf(QStringView fmt, const A&... args)
{
    TraceText(vcl::Format(fmt, args...));
}
// The same with a CP932 format.
void TraceTextA(const AnsiString& text);

template <typename... A>
void sprintf(const AnsiString& fmt, const A&... args)
{
    TraceTextA(vcl::FormatNarrow(fmt, args...));
}
// A plain literal is UTF-8, neither CP932 nor UTF-16: the caller says which it means.
template <typename... A>
void sprintf(const char* fmt, const A&... args) = delete;

} // namespace nsDebug
