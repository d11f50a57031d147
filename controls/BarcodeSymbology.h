#pragma once
// The encoders of the barcode image: each turns a code text into the element string the
// painter draws, with the human-readable text and the numeric check value.
//
// Element string: one decimal digit per element, left to right. Digit d is d / 2 + 1
// modules wide, a bar when odd and a space when even. The customer barcode uses one digit
// per column instead: a mask of its segments (4 top, 2 middle, 1 bottom).
#include "platform/vcl/UnicodeString.h"

#include <QChar>

#include <string>
#include <string_view>

enum TBarTypes : int {
    cbarJAN,
    cbarUPC,
    cbarCODE39,
    cbarNW7,
    cbarITF,
    cbarCTF,
    cbarIATA,
    cbarMATRIX,
    cbarNEC,
    cbarCUSTOMER,
    cbarCODE128,
    cbarCODE93,
};

// What an encoder reads from the component. Code 128 may correct StartChar.
struct TBarcodeSource {
    UnicodeString Code;
    QChar StartChar = u'A';
    QChar StopChar = u'A';
    bool CD = false;
};

// An encoder's answer; an invalid code gives empty Elements, empty Symbol and CDN -1.
struct TBarcodeEncoding {
    std::string Elements;
    UnicodeString Symbol;
    int CDN = -1;

    bool IsValid() const { return !Elements.empty(); }
};

namespace BarcodeSymbology {

TBarcodeEncoding Make_JAN(const TBarcodeSource& source);
TBarcodeEncoding Make_UPC(const TBarcodeSource& source);
TBarcodeEncoding Make_CODE39(const TBarcodeSource& source);
TBarcodeEncoding Make_NW7(const TBarcodeSource& source);
TBarcodeEncoding Make_ITF(const TBarcodeSource& source);
TBarcodeEncoding Make_CTF(const TBarcodeSource& source);
TBarcodeEncoding Make_IATA(const TBarcodeSource& source);
TBarcodeEncoding Make_MATRIX(const TBarcodeSource& source);
TBarcodeEncoding Make_NEC(const TBarcodeSource& source);
TBarcodeEncoding Make_CUSTOMER(const TBarcodeSource& source);
TBarcodeEncoding Make_CODE128(TBarcodeSource& source);
TBarcodeEncoding Make_CODE93(const TBarcodeSource& source);

// The encoder of a barcode type.
TBarcodeEncoding Encode(TBarTypes type, TBarcodeSource& source);

// The 11-digit UPC-A form (no check digit) of a 7-character UPC-E form, or empty.
UnicodeString UPCE2A(const UnicodeString& text);
// The 7-character UPC-E form of an 11-digit UPC-A form (no check digit), or empty.
UnicodeString UPCA2E(const UnicodeString& text);

// Code 128 code sets, as SearchCode takes them.
enum TCode128Set : int { code128SetA = 0, code128SetB = 1, code128SetC = 2 };
// The Code 128 value (0 to 102) whose name in the set equals the text, or -1.
int SearchCode(TCode128Set set, const UnicodeString& text);
// The name of a Code 128 value (0 to 102) in a set.
UnicodeString Code128Name(TCode128Set set, int value);

// The modulo-10 check digit of a digit text: weights 3, 1, 3 ... from the right.
int EanCheckDigit(const UnicodeString& digits);
// True when every character is "0" to "9".
bool AllDigits(const UnicodeString& text);
// The element string of a character given as module widths, bar first ("212222"): bars of
// 1 to 4 modules become 1, 3, 5, 7 and spaces 0, 2, 4, 6.
std::string ElementsOfWidths(std::string_view widths);

} // namespace BarcodeSymbology
