// The property writers of TBarImage: each stores its value, correcting one outside the
// allowed set, and repaints when the value can change the barcode.
#include "controls/BarImage.h"

#include <algorithm>

namespace {

QChar StartStopChar(QChar value)
{
    return value >= u'A' && value <= u'D' ? value : QChar(u'A');
}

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
    FBarType = value;
    PaintBarcode();
}

void TBarImage::SetCode(const UnicodeString& value)
{
    ChangeCode();
    FCode = value;
    PaintBarcode();
    ChangedCode();
}

void TBarImage::SetCommentUp(const UnicodeString& value)
{
    FCommentUp = value;
    PaintBarcode();
}

void TBarImage::SetCommentUpLoc(TLocation value)
{
    FCommentUpLoc = value;
    if (!FCommentUp.isEmpty())
        PaintBarcode();
}

void TBarImage::SetCommentDown(const UnicodeString& value)
{
    FCommentDown = value;
    PaintBarcode();
}

void TBarImage::SetCommentDownLoc(TLocation value)
{
    FCommentDownLoc = value;
    if (!FCommentDown.isEmpty())
        PaintBarcode();
}

void TBarImage::SetStartChar(QChar value)
{
    FStartChar = StartStopChar(value);
    if (FBarType == cbarNW7 || FBarType == cbarCODE128)
        PaintBarcode();
}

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

void TBarImage::SetScale(TSCale value)
{
    FScale = std::clamp(value, 1, 10);
    PaintBarcode();
}

void TBarImage::SetAngle(int value)
{
    if (value != 0 && value != 90 && value != 180 && value != 270)
        return;
    FAngle = value;
    PaintBarcode();
}

void TBarImage::SetReverse(bool value)
{
    FReverse = value;
    PaintBarcode();
}

void TBarImage::SetSymbolDisp(bool value)
{
    FSymbolDisp = value;
    PaintBarcode();
}

void TBarImage::SetBarFont(const TFont* value)
{
    if (value == nullptr || value == &FBarFont)
        return;
    FBarFont = *value;
    if (FSymbolDisp)
        PaintBarcode();
}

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
    FBarColor = value;
    PaintBarcode();
}

void TBarImage::SetBackColor(TColor value)
{
    FBackColor = value;
    PaintBarcode();
}

void TBarImage::SetBarHeight(int value)
{
    FBarHeight = value;
    if (FBarType != cbarCUSTOMER)
        PaintBarcode();
}

void TBarImage::SetBarLeft(int value)
{
    FBarLeft = value;
    PaintBarcode();
}

void TBarImage::SetBarTop(int value)
{
    FBarTop = value;
    PaintBarcode();
}

void TBarImage::SetBarSpaceUp(int value)
{
    FBarSpaceUp = std::max(value, 0);
    PaintBarcode();
}

void TBarImage::SetBarSpaceDown(int value)
{
    FBarSpaceDown = std::max(value, 0);
    PaintBarcode();
}

void TBarImage::SetBarSpaceLeft(int value)
{
    FBarSpaceLeft = std::max(value, 0);
    PaintBarcode();
}

void TBarImage::SetBarSpaceRight(int value)
{
    FBarSpaceRight = std::max(value, 0);
    PaintBarcode();
}

void TBarImage::SetMatch(bool value)
{
    FMatch = value;
    if (value)
        FTransparent = false;
    else
        FBarPicture = picBMP;
    PaintBarcode();
}

void TBarImage::SetBarPicture(TPictures value)
{
    if (!FMatch) {
        FBarPicture = picBMP;
        return;
    }
    FBarPicture = value;
    PaintBarcode();
}

void TBarImage::SetElementRatio(TElementRatio value)
{
    FElementRatio = std::clamp(value, 20, 30);
    if (UsesElementRatio(FBarType))
        PaintBarcode();
}

void TBarImage::SetBarEnabled(bool value)
{
    if (value == FBarEnabled)
        return;
    FBarEnabled = value;
    if (value)
        PaintBarcode();
}

void TBarImage::SetClearOption(bool value)
{
    if (value == FClearOption)
        return;
    FClearOption = value;
    if (value && !FBarDisped)
        Clear();
}

void TBarImage::SetBarFrame(TFrameSize value)
{
    FBarFrame = std::clamp(value, 0, 100);
    PaintBarcode();
}
