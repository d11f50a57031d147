#pragma once
// TBarImage: an image control that draws a barcode into its own picture, as a bitmap
// (turned by quarter turns and mirrored as asked) or as a metafile, with the
// human-readable text, comment lines and a frame; it copies itself to the clipboard and
// can take its code from text on the clipboard, once or whenever the clipboard changes.
#include "controls/BarcodeSymbology.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Types.h"
#include "platform/vcl/UnicodeString.h"

#include <QByteArray>
#include <QMetaObject>

#include <functional>

class QPainter;
class QPaintDevice;

enum TPictures : int { picBMP, picEMF, picWMF };
enum TLocation : int { locLeft, locCenter, locRight };

using TSCale = int;         // 1 to 10
using TElementRatio = int;  // 20 to 30: wide elements are ratio / 10 times the narrow ones
using TFrameSize = int;     // 0 to 100

class TBarImage;
using TNotifyWatchEvent = vcl::Handler<void(TBarImage* Sender, bool Watch)>;

class TBarImage : public TImage {
    Q_OBJECT
public:
    explicit TBarImage(QWidget* owner = nullptr);
    ~TBarImage() override;

    TBarTypes BarType() const { return FBarType; }
    void SetBarType(TBarTypes value);
    const UnicodeString& Code() const { return FCode; }
    void SetCode(const UnicodeString& value);
    const UnicodeString& CommentUp() const { return FCommentUp; }
    void SetCommentUp(const UnicodeString& value);
    TLocation CommentUpLoc() const { return FCommentUpLoc; }
    void SetCommentUpLoc(TLocation value);
    const UnicodeString& CommentDown() const { return FCommentDown; }
    void SetCommentDown(const UnicodeString& value);
    TLocation CommentDownLoc() const { return FCommentDownLoc; }
    void SetCommentDownLoc(TLocation value);
    QChar StartChar() const { return FStartChar; }
    void SetStartChar(QChar value);
    QChar StopChar() const { return FStopChar; }
    void SetStopChar(QChar value);
    bool CD() const { return FCD; }
    void SetCD(bool value);
    UnicodeString CDC() const { return GetCDC(); }
    int CDN() const { return FCDN; }
    TSCale Scale() const { return FScale; }
    void SetScale(TSCale value);
    int Angle() const { return FAngle; }
    void SetAngle(int value);
    bool Reverse() const { return FReverse; }
    void SetReverse(bool value);
    const UnicodeString& Symbol() const { return FSymbol; }
    bool SymbolDisp() const { return FSymbolDisp; }
    void SetSymbolDisp(bool value);
    const TFont& BarFont() const { return FBarFont; }
    void SetBarFont(const TFont* value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    TColor BarColor() const { return FBarColor; }
    void SetBarColor(TColor value);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor value);
    int BarWidth() const { return FBarWidth; }
    int BarHeight() const { return FBarHeight; }
    void SetBarHeight(int value);
    int BarLeft() const { return FBarLeft; }
    void SetBarLeft(int value);
    int BarTop() const { return FBarTop; }
    void SetBarTop(int value);
    int BarSpaceUp() const { return FBarSpaceUp; }
    void SetBarSpaceUp(int value);
    int BarSpaceDown() const { return FBarSpaceDown; }
    void SetBarSpaceDown(int value);
    int BarSpaceLeft() const { return FBarSpaceLeft; }
    void SetBarSpaceLeft(int value);
    int BarSpaceRight() const { return FBarSpaceRight; }
    void SetBarSpaceRight(int value);
    bool Match() const { return FMatch; }
    void SetMatch(bool value);
    TPictures BarPicture() const { return FBarPicture; }
    void SetBarPicture(TPictures value);
    TElementRatio ElementRatio() const { return FElementRatio; }
    void SetElementRatio(TElementRatio value);
    bool BarEnabled() const { return FBarEnabled; }
    void SetBarEnabled(bool value);
    bool BarDebug() const { return FBarDebug; }
    void SetBarDebug(bool value) { FBarDebug = value; }
    bool BarDisped() const { return FBarDisped; }
    bool ClearOption() const { return FClearOption; }
    void SetClearOption(bool value);
    TFrameSize BarFrame() const { return FBarFrame; }
    void SetBarFrame(TFrameSize value);
    bool ClipWatch() const { return FClipWatch; }
    void SetClipWatch(bool value);

    void SetOnChangeCode(TNotifyWatchEvent handler) { FOnChangeCode = std::move(handler); }
    void SetOnPaintBar(TNotifyWatchEvent handler) { FOnPaintBar = std::move(handler); }
    void SetOnPaintedBar(TNotifyWatchEvent handler) { FOnPaintedBar = std::move(handler); }
    void SetOnChangedCode(TNotifyWatchEvent handler) { FOnChangedCode = std::move(handler); }
    // The clipboard watcher; the control's own ClipChangeHandler unless replaced.
    void SetOnClipChange(TNotifyEvent handler);
    bool HasOnClipChange() const { return static_cast<bool>(FOnClipChange); }
    // True while the control listens to clipboard changes.
    bool ClipRegistered() const { return FRegistered; }

    virtual void PaintBarcode();
    virtual void Clear();
    virtual void CopyToClipboard();
    virtual void PasteFromClipboard();
    virtual void RepaintBarcode();
    virtual void RepaintUPCA2E();
    virtual void RepaintUPCE2A();

    // The picture's metafile as an SVG document; empty when the picture holds no metafile.
    QByteArray MetafileAsSvg() const;

    // The default clipboard watcher: takes the clipboard's text as the code.
    void ClipChangeHandler(QObject* Sender);

    // Frames the rectangle with bars BarFrame thick, reducing BarFrame for this drawing
    // when the rectangle is too small for it.
    void DrawFrame(QPainter& painter, const TRect& rect);

protected:
    virtual void ChangeCode();
    virtual void PaintBar();
    virtual void PaintedBar();
    virtual void ChangedCode();
    virtual void ClipChange();

private:
    // What one painting measured before it draws.
    struct Extent {
        std::string Elements;
        int SymbolWidth = 0, SymbolHeight = 0;
        int UpWidth = 0, UpHeight = 0;
        int DownWidth = 0, DownHeight = 0;
        int BarsWidth = 0, BarsHeight = 0;
        int Vertical = 0, Horizontal = 0;
    };

    void PaintBarcodeB();
    void PaintBarcodeM();
    // Steps shared by both paintings: encodes and measures; false when nothing is to draw.
    bool Measure(Extent& extent, const QPaintDevice* device);
    // Draws bars, text, frame and comments with the top left corner at (BarLeft, BarTop).
    void DrawBarcode(QPainter& painter, const Extent& extent);
    void DrawCUSTOMER(QPainter& painter, const Extent& extent, int x0, int y0) const;
    int WidthCUSTOMER(const std::string& elements) const;
    int ElementWidth(char element) const;
    void WriteText(QPainter& painter, int x, int y, const UnicodeString& text) const;
    // Turns the bitmap clockwise by a quarter-turn angle, then mirrors it when Reverse is on.
    void RotateBitmap(int angle);
    // Undoes RotateBitmap(angle), so that a picture turned back and forth stays as it was.
    void UnrotateBitmap(int angle);
    void TurnBitmap(int angle);
    void ReverseBitmap();
    UnicodeString GetCDC() const;
    void UpdateClip();
    void RepaintConverted(qsizetype length, UnicodeString (*convert)(const UnicodeString&));

    TBarTypes FBarType = cbarJAN;
    UnicodeString FCode;
    UnicodeString FCommentUp;
    TLocation FCommentUpLoc = locLeft;
    UnicodeString FCommentDown;
    TLocation FCommentDownLoc = locLeft;
    QChar FStartChar = u'A';
    QChar FStopChar = u'A';
    bool FCD = false;
    int FCDN = -1;
    TSCale FScale = 1;
    int FAngle = 0;
    bool FReverse = false;
    UnicodeString FSymbol;
    bool FSymbolDisp = true;
    TFont FBarFont;
    bool FTransparent = false;
    TColor FBarColor = clBlack;
    TColor FBackColor = clWhite;
    int FBarWidth = 0;
    int FBarHeight = 105;
    int FBarLeft = 0;
    int FBarTop = 0;
    int FBarSpaceUp = 0;
    int FBarSpaceDown = 0;
    int FBarSpaceLeft = 10;
    int FBarSpaceRight = 10;
    bool FMatch = false;
    TPictures FBarPicture = picBMP;
    TElementRatio FElementRatio = 20;
    bool FBarEnabled = true;
    bool FBarDebug = false;
    bool FBarDisped = false;
    bool FClearOption = false;
    TFrameSize FBarFrame = 0;
    bool FClipWatch = false;
    bool FRegistered = false;
    bool FWatch = false;
    QMetaObject::Connection FClipConnection;

    TNotifyWatchEvent FOnChangeCode;
    TNotifyWatchEvent FOnPaintBar;
    TNotifyWatchEvent FOnPaintedBar;
    TNotifyWatchEvent FOnChangedCode;
    TNotifyEvent FOnClipChange;
};
