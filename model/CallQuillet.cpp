/*
 * Hands one shipment to a separately installed program through that program's own settings, then
 * starts it. CallQuillet first checks the executable and its version, and each failed check shows
 * a message and returns false before anything is written. The shipment goes into one section, and
 * the start switch names that same section, so the writing has to come before the start. The
 * amount in the line is worked out on decimal digits rather than in binary floating point.
 */
#include "model/CallQuillet.h"

#include "foundation/TextConversions.h"
#include "foundation/nsLib.h"
#include "foundation/nsShellApi.h"
#include "platform/registry/RegistryIniFile.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Format.h"

#include <QFileInfo>

#include <charconv>
#include <limits>

namespace Tavrel {

namespace {

constexpr const char16_t* kQuilletRoot = u"Software\\Orvane\\QuilletFree";
constexpr const char16_t* kQuilletHistoryRoot = u"Software\\Orvane\\QuilletFree\\history";
constexpr const char16_t* kSystemSetting = u"SYSTEM_SETTING";
constexpr const char16_t* kInstallExe = u"INSTALL_EXE";
constexpr const char16_t* kVersion = u"VERSION";
constexpr const char16_t* kHandOverSection = u"tvpro_interface";
constexpr double kRequiredVersion = 1.05;
constexpr const char16_t* kRequiredVersionText = u"1.05";

constexpr const char16_t* kNotFoundMessage =
    u"Quillet フリー版が見つかりません。\nQuillet フリー版がインストールされていないかインストールが正常でない可能性があります。\n処理を中止します。";
constexpr const char16_t* kOldVersionMessage =
    u"Quillet フリー版のバージョンが[%s]以前のものがインストールされています。\n最新版のQuillet フリー版をインストールしてください。\n処理を中止します。";
constexpr const char16_t* kStartFailedMessage =
    u"Quillet フリー版の起動に失敗しました。\nQuillet フリー版がインストールされていないかインストールが正常でない可能性があります。\n処理を中止します。";

using Wide = __int128;

// A number as its shortest decimal text gives it: digits × 10^exponent.
struct Decimal {
    Wide digits = 0;
    int exponent = 0;
};

// Takes the shortest text that reads back as the same double and gathers its digits into an
// integer, each digit after the point lowering the exponent by one: 1.05 becomes 105 and -2.
Decimal DecimalOf(double value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    Decimal decimal;
    bool negative = false;
    bool fraction = false;
    for (const char* p = text; p != end && error == std::errc(); ++p) {
        if (*p == '-') {
            negative = true;
        } else if (*p == '.') {
            fraction = true;
        } else if (*p == 'e') {
            int exponent = 0;
            // from_chars accepts a minus but no plus, so a plus is stepped over. The exponent adds
            // to the one counted from the fraction: 1.5e-07 gives 15 and -1 - 7 = -8.
            std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, exponent);
            decimal.exponent += exponent;
            break;
        } else {
            decimal.digits = decimal.digits * 10 + (*p - '0');
            if (fraction)
                --decimal.exponent;
        }
    }
    if (negative)
        decimal.digits = -decimal.digits;
    return decimal;
}

// The version text read as a decimal number; a missing or unreadable one is 0.
double VersionNumber(const UnicodeString& text)
{
    const std::string narrow = text.trimmed().toStdString();
    double version = 0;
    // Reading stops at the first character that does not fit, so a suffix after the number is
    // ignored: "1.05a" reads as 1.05.
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), version);
    return error == std::errc() ? version : 0.0;
}

// Doubles the quotes inside the field, so that a quote or comma in a trade name does not end it
// early: a"b becomes "a""b".
UnicodeString Quoted(const UnicodeString& field)
{
    UnicodeString doubled = field;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

// Two decimals at most, truncated, trailing zeros dropped; empty when unset.
UnicodeString QuantityText(const nsDouble& value) { return value.ToStr(2, vtTruncate, true); }

} // namespace

// Multiplies the decimal digits exactly and truncates only at the end. 1.15 times 100 is
// 114.99999999999999 in doubles and would truncate to 114; here 115 × 100 with exponent -2 gives
// 115. Empty when the result does not fit 64 bits.
std::optional<std::int64_t> TruncatedDecimalProduct(double a, double b)
{
    const Decimal x = DecimalOf(a);
    const Decimal y = DecimalOf(b);
    Wide product = x.digits * y.digits;   // at most 17 digits each: fits in 128 bits
    int exponent = x.exponent + y.exponent;
    constexpr Wide kLimit = std::numeric_limits<std::int64_t>::max();
    for (; exponent > 0; --exponent) {
        // Checked before each step, so the product never exceeds ten times the 64-bit limit and
        // cannot overflow 128 bits.
        if (product > kLimit || product < -kLimit)
            return std::nullopt;
        product *= 10;
    }
    // Dropping one digit at a time gives the same result as one truncating division, without
    // needing a large power of ten. At zero further steps change nothing, so the loop ends early.
    for (; exponent < 0 && product != 0; ++exponent)
        product /= 10;   // toward zero
    if (product > kLimit || product < -kLimit)
        return std::nullopt;
    return static_cast<std::int64_t>(product);
}

UnicodeString MakeQuilletLine(const QuilletShipment& shipment)
{
    UnicodeString amount;
    // The amount stays an empty field when quantity or price is unset, or when the product is out
    // of range. It uses the full values, not the shortened texts: 1.239 times 1000 gives 1239
    // although the price is shown as 1.23.
    if (!shipment.Quantity.IsNull() && !shipment.Price.IsNull()) {
        if (const std::optional<std::int64_t> product = TruncatedDecimalProduct(shipment.Price, shipment.Quantity))
            amount = QString::number(*product);
    }
    const UnicodeString fields[] = {QStringLiteral("１"), shipment.TradeName, QuantityText(shipment.Quantity),
                                    QuantityText(shipment.Price), amount};
    QStringList quoted;
    for (const UnicodeString& field : fields)
        quoted << Quoted(field);
    return quoted.join(u',');
}

bool CallQuillet(QWidget* owner, const QuilletShipment& shipment)
{
    UnicodeString program;
    UnicodeString version;
    {
        const TRegistryIniFile settings(kQuilletRoot);
        program = settings.ReadString(kSystemSetting, kInstallExe, u"");
        version = settings.ReadString(kSystemSetting, kVersion, u"");
    }
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        nsLib::ErrMsgBox(owner, QStringView(kNotFoundMessage));
        return false;
    }
    // A missing or unreadable version counts as 0 and is refused here too; exactly 1.05 passes.
    if (VersionNumber(version) < kRequiredVersion) {
        nsLib::ErrMsgBox(owner, QStringView(kOldVersionMessage), QStringView(kRequiredVersionText));
        return false;
    }

    {
        TRegistryIniFile history(kQuilletHistoryRoot);
        // Clears what an earlier shipment left in the section, so that the program finds only the
        // values written below.
        history.EraseSection(kHandOverSection);
        history.WriteString(kHandOverSection, u"D01", MakeQuilletLine(shipment));
        history.WriteString(kHandOverSection, u"NameEdit", shipment.Destination);
        int year = 0;
        int month = 0;
        int day = 0;
        if (!DivideTimeString(shipment.SalesDate, &year, &month, &day)) {
            // The program needs three numbers: an empty or unreadable date hands over today.
            const QDate today = vcl::Date();
            year = today.year();
            month = today.month();
            day = today.day();
        }
        history.WriteString(kHandOverSection, u"YearEdit", vcl::Format(u"%i", year));
        history.WriteString(kHandOverSection, u"MonthEdit", vcl::Format(u"%i", month));
        history.WriteString(kHandOverSection, u"DayEdit", vcl::Format(u"%i", day));
    }

    // Started only as a program, never opened as a document, with the one switch.
    if (!nsShellApi::IsProgramFile(program)
        || !nsShellApi::Shell(program, {u'-' + QString::fromUtf16(kHandOverSection)})) {
        nsLib::ErrMsgBox(owner, QStringView(kStartFailedMessage));
        return false;
    }
    return true;
}

} // namespace Tavrel
