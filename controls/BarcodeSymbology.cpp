// The encoder of each barcode type and the helpers the encoders share.
#include "controls/BarcodeSymbology.h"

namespace BarcodeSymbology {

// The source is not const because Make_CODE128 writes the corrected start character back. A value
// outside the enumeration gives an empty encoding, which Measure takes as invalid.
TBarcodeEncoding Encode(TBarTypes type, TBarcodeSource& source)
{
    switch (type) {
    case cbarJAN: return Make_JAN(source);
    case cbarUPC: return Make_UPC(source);
    case cbarCODE39: return Make_CODE39(source);
    case cbarNW7: return Make_NW7(source);
    case cbarITF: return Make_ITF(source);
    case cbarCTF: return Make_CTF(source);
    case cbarIATA: return Make_IATA(source);
    case cbarMATRIX: return Make_MATRIX(source);
    case cbarNEC: return Make_NEC(source);
    case cbarCUSTOMER: return Make_CUSTOMER(source);
    case cbarCODE128: return Make_CODE128(source);
    case cbarCODE93: return Make_CODE93(source);
    }
    return {};
}

// For "123" the sum is 3 * 3 + 2 * 1 + 1 * 3 = 14, so the digit is 10 - 4 = 6. The text must hold
// digits only, as nothing is checked here.
int EanCheckDigit(const UnicodeString& digits)
{
    int sum = 0;
    int weight = 3;
    for (auto i = digits.size(); i > 0; --i) {
        sum += (digits[i - 1].unicode() - u'0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    const int s = sum % 10;
    return s == 0 ? 0 : 10 - s;
}

// An empty text also gives true, so a caller that needs digits must check the length itself.
bool AllDigits(const UnicodeString& text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Even positions are bars, odd ones spaces: "212222" becomes "303232".
std::string ElementsOfWidths(std::string_view widths)
{
    std::string elements;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int modules = widths[i] - '0';
        const bool isBar = i % 2 == 0;
        elements += static_cast<char>('0' + (isBar ? 2 * modules - 1 : 2 * modules - 2));
    }
    return elements;
}

} // namespace BarcodeSymbology
