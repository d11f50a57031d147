// The property writers of TBarImage: each stores its value, correcting one outside the
// allowed set, and repaints when the value can change the barcode.
#include "controls/BarImage.h"

#include "platform/vcl/PropertyWriter.h"

#include <algorithm>

namespace {

// Accepts capital A to D alone; anything else, a small "b" included, becomes "A".
QChar StartStopChar(QChar value)
{
    return value >= u'A' && value <= u'D' ? value : QChar(u'A');
}

// The types for which SetCD repaints; for the others the switch is just stored.
bool UsesCheckSwitch(TBarTypes type)
{
    switch (type) {
    case cbarCODE39:
    case cbarNW7:
    case cbarITF:
    case cbarCTF:
    case cbarMATRIX:
    case cbarNEC:
        return true;
    default:
        return false;
    }
}

// The types whose wide elements ElementRatio stretches.
bool UsesElementRatio(TBarTypes type)
{
    return type >= cbarCODE39 && type <= cbarNEC;
}

} // namespace

void TBarImage::SetBarType(TBarTypes value)
{
    vcl::StoreAndRepaint(FBarType, value, *this, &TBarImage::PaintBarcode);
}

// ChangeCode runs while FCode still holds the old text, ChangedCode after the painting has brought
// the symbol and check value up to date. Both run even when painting is disabled, and an equal
// code is painted again.
void TBarImage::SetCode(const UnicodeString& value)
{
    ChangeCode();
    FCode = value;
    PaintBarcode();
    ChangedCode();
}

void TBarImage::SetCommentUp(const UnicodeString& value)
{
    vcl::StoreAndRepaint(FCommentUp, value, *this, &TBarImage::PaintBarcode);
}

// Without an upper comment the place has no visible effect, so it is stored for the next painting.
void TBarImage::SetCommentUpLoc(TLocation value)
{
    FCommentUpLoc = value;
    if (!FCommentUp.isEmpty())
        PaintBarcode();
}

void TBarImage::SetCommentDown(const UnicodeString& value)
{
    vcl::StoreAndRepaint(FCommentDown, value, *this, &TBarImage::PaintBarcode);
}

void TBarImage::SetCommentDownLoc(TLocation value)
{
    FCommentDownLoc = value;
    if (!FCommentDown.isEmpty())
        PaintBarcode();
}

// NW7 and Code 128 read the start character. Code 128 has no set D, so "D" passes here but turns
// into "A" when the barcode is measured.
void TBarImage::SetStartChar(QChar value)
{
    FStartChar = StartStopChar(value);
    if (FBarType == cbarNW7 || FBarType == cbarCODE128)
        PaintBarcode();
}

// Of the types, NW7 alone repaints for the stop character.
void TBarImage::SetStopChar(QChar value)
{
    FStopChar = StartStopChar(value);
    if (FBarType == cbarNW7)
        PaintBarcode();
}

void TBarImage::SetCD(bool value)
{
    FCD = value;
    if (UsesCheckSwitch(FBarType))
        PaintBarcode();
}

// The scale is the width of one module in pixels, held to 1 to 10.
void TBarImage::SetScale(TSCale value)
{
    vcl::StoreAndRepaint(FScale, std::clamp(value, 1, 10), *this, &TBarImage::PaintBarcode);
}

// Other angles, such as 45, 360 or -90, are ignored and the old one stays, since the bitmap is
// turned in quarter turns only.
void TBarImage::SetAngle(int value)
{
    if (value != 0 && value != 90 && value != 180 && value != 270)
        return;
    FAngle = value;
    PaintBarcode();
}

void TBarImage::SetReverse(bool value)
{
    vcl::StoreAndRepaint(FReverse, value, *this, &TBarImage::PaintBarcode);
}

void TBarImage::SetSymbolDisp(bool value)
{
    vcl::StoreAndRepaint(FSymbolDisp, value, *this, &TBarImage::PaintBarcode);
}

// Null and the component's own font change nothing. Any other is assigned into FBarFont, so the
// component does not keep the caller's pointer.
void TBarImage::SetBarFont(const TFont* value)
{
    if (value == nullptr || value == &FBarFont)
        return;
    FBarFont = *value;
    if (FSymbolDisp)
        PaintBarcode();
}

// Transparency excludes Match and the metafile kinds, so switching it on resets both. Switching it
// off does not bring them back.
void TBarImage::SetTransparent(bool value)
{
    FTransparent = value;
    if (value) {
        FMatch = false;
        FBarPicture = picBMP;
    }
    PaintBarcode();
}

void TBarImage::SetBarColor(TColor value)
{
    vcl::StoreAndRepaint(FBarColor, value, *this, &TBarImage::PaintBarcode);
}

void TBarImage::SetBackColor(TColor value)
{
    vcl::StoreAndRepaint(FBackColor, value, *this, &TBarImage::PaintBarcode);
}

// The customer barcode derives its height from the scale and the text, so a value set here is
// overwritten at its next painting and needs none now.
void TBarImage::SetBarHeight(int value)
{
    FBarHeight = value;
    if (FBarType != cbarCUSTOMER)
        PaintBarcode();
}

void TBarImage::SetBarLeft(int value)
{
    vcl::StoreAndRepaint(FBarLeft, value, *this, &TBarImage::PaintBarcode);
}

void TBarImage::SetBarTop(int value)
{
    vcl::StoreAndRepaint(FBarTop, value, *this, &TBarImage::PaintBarcode);
}

// Negative margins become 0 here and in the three writers below, so a margin cannot make the block
// smaller than the barcode.
void TBarImage::SetBarSpaceUp(int value)
{
    vcl::StoreAndRepaint(FBarSpaceUp, std::max(value, 0), *this, &TBarImage::PaintBarcode);
}

void TBarImage::SetBarSpaceDown(int value)
{
    vcl::StoreAndRepaint(FBarSpaceDown, std::max(value, 0), *this, &TBarImage::PaintBarcode);
}

void TBarImage::SetBarSpaceLeft(int value)
{
    vcl::StoreAndRepaint(FBarSpaceLeft, std::max(value, 0), *this, &TBarImage::PaintBarcode);
}

void TBarImage::SetBarSpaceRight(int value)
{
    vcl::StoreAndRepaint(FBarSpaceRight, std::max(value, 0), *this, &TBarImage::PaintBarcode);
}

// Keeps two rules: a matched picture is not transparent, and an unmatched one is a bitmap.
void TBarImage::SetMatch(bool value)
{
    FMatch = value;
    if (value)
        FTransparent = false;
    else
        FBarPicture = picBMP;
    PaintBarcode();
}

// A metafile kind needs Match to be on first; without it the request falls back to picBMP and
// nothing is painted.
void TBarImage::SetBarPicture(TPictures value)
{
    if (!FMatch) {
        FBarPicture = picBMP;
        return;
    }
    FBarPicture = value;
    PaintBarcode();
}

// The ratio counts in twentieths: 20 leaves a two-module element at twice the narrow width, 30
// makes it three times.
void TBarImage::SetElementRatio(TElementRatio value)
{
    FElementRatio = std::clamp(value, 20, 30);
    if (UsesElementRatio(FBarType))
        PaintBarcode();
}

// Enabling paints at once, to catch up with properties changed meanwhile; disabling leaves the
// last picture in place.
void TBarImage::SetBarEnabled(bool value)
{
    if (value == FBarEnabled)
        return;
    FBarEnabled = value;
    if (value)
        PaintBarcode();
}

// Clears at once when the last painting showed no barcode. Switching the option off does not bring
// a cleared picture back.
void TBarImage::SetClearOption(bool value)
{
    if (value == FClearOption)
        return;
    FClearOption = value;
    if (value && !FBarDisped)
        Clear();
}

// 0 means no frame; DrawFrame may thin a large value further to fit the barcode.
void TBarImage::SetBarFrame(TFrameSize value)
{
    vcl::StoreAndRepaint(FBarFrame, std::clamp(value, 0, 100), *this, &TBarImage::PaintBarcode);
}
