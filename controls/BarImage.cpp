// TBarImage: construction, events, clearing and the UPC conversions.
#include "controls/BarImage.h"

TBarImage::TBarImage(QWidget* owner) : TImage(owner)
{
    SetOnClipChange([this](QObject* sender) { ClipChangeHandler(sender); });
}

TBarImage::~TBarImage()
{
    // Ends the clipboard watch while the members are still alive.
    SetClipWatch(false);
}

void TBarImage::ChangeCode()
{
    if (FOnChangeCode)
        FOnChangeCode(this, FWatch);
}

void TBarImage::PaintBar()
{
    if (FOnPaintBar)
        FOnPaintBar(this, FWatch);
}

void TBarImage::PaintedBar()
{
    if (FOnPaintedBar)
        FOnPaintedBar(this, FWatch);
}

void TBarImage::ChangedCode()
{
    if (FOnChangedCode)
        FOnChangedCode(this, FWatch);
}

void TBarImage::ClipChange()
{
    if (FOnClipChange)
        FOnClipChange(this);
}

void TBarImage::Clear()
{
    FBarDisped = false;
    Picture().Clear();
    PictureChanged();
}

void TBarImage::RepaintBarcode()
{
    PaintBarcode();
}

// Converts and repaints only for a displayed UPC code of exactly the given length: 11 characters
// for UPCA2E, 7 for UPCE2A. In other cases, or when the conversion returns nothing, the code and
// picture stay and only FBarDisped is cleared.
void TBarImage::RepaintConverted(qsizetype length, UnicodeString (*convert)(const UnicodeString&))
{
    if (FBarType == cbarUPC && FBarDisped && FCode.size() == length) {
        const UnicodeString converted = convert(FCode);
        if (!converted.isEmpty()) {
            // Stored directly: the code keeps its meaning, only its form changes.
            FCode = converted;
            PaintBarcode();
            return;
        }
    }
    FBarDisped = false;
}

void TBarImage::RepaintUPCA2E()
{
    RepaintConverted(11, &BarcodeSymbology::UPCA2E);
}

void TBarImage::RepaintUPCE2A()
{
    RepaintConverted(7, &BarcodeSymbology::UPCE2A);
}

UnicodeString TBarImage::GetCDC() const
{
    if (FBarType == cbarCUSTOMER)
        return FSymbol.isEmpty() ? UnicodeString() : UnicodeString(FSymbol.back());
    // The check characters are what follows the code within the symbol. With code 123 and a CODE39
    // symbol *123X*, the rest is X* and dropping the stop sign leaves X. A symbol that doesn't
    // contain the code gives an empty result.
    const qsizetype at = FSymbol.indexOf(FCode);
    if (at < 0)
        return {};
    UnicodeString rest = FSymbol.mid(at + FCode.size());
    // The last character of these symbols is their stop sign.
    if (FBarType == cbarCODE39 || FBarType == cbarNW7 || FBarType == cbarCODE93)
        rest.chop(1);
    return rest;
}
