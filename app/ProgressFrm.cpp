/*
 * Shows the start-up window: an animated logo, then four title lines, the version and a progress
 * bar. FormShow hides the texts and the bar and puts up the first frame; DispLogoInterface then
 * starts a timer whose handler plays the whole animation in one call, sleeping between frames. The
 * handler sets logoDone_ once the logo has settled, and raises the texts before it returns.
 * Progress only changes the width of the bar.
 */
#include "app/ProgressFrm.h"

#include "app/ProgressPictures.h"
#include "controls/AALabel.h"
#include "controls/nsPaintBox.h"
#include "model/SystemInfo.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

constexpr TColor kBackColor = 6765104; // red 48, green 58, blue 103
constexpr TColor kTextColor = 0xBFBFBF;
constexpr TColor kBaseLineColor = 0x808080;
constexpr int kTextOffset = 20;

// Blocks the thread, so no events are handled meanwhile; this is why the animation calls repaint,
// which paints at once.
void Sleep(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

TAALabel* PlaceTitle(QWidget* parent, int top, int pixels, const UnicodeString& caption)
{
    auto* label = vcl::Place<TAALabel>(parent, {0, top, 0, 0});
    label->SetAutoSize(false);
    // For T2, top 43 and 15 pixels give a bottom of 64, just where the version line begins.
    label->setGeometry(0, top, 297, pixels + 6); // a line of its face, ending above the next text
    label->SetColor(kBackColor);
    TFont font = vcl::PixelFont(u"Tahoma"_s, pixels, kTextColor);
    font.Qt.setBold(true);
    label->SetFont(font);
    label->SetAlignment(taCenter);
    label->SetCaption(caption);
    return label;
}

// A label without a caption serves as a filled bar: it must be opaque, or its colour would not
// show.
TLabel* PlaceLine(QWidget* parent, const vcl::TBounds& bounds, TColor color)
{
    auto* line = vcl::Place<TLabel>(parent, bounds);
    line->SetAutoSize(false);
    line->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    line->SetTransparent(false);
    line->SetColor(color);
    return line;
}

} // namespace

TProgressForm::TProgressForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ProgressForm"_s);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    SetClientSize(300, 290);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, vcl::ResolveColor(kBackColor));
    setPalette(palette);
    OnShow = [this](QObject* s) { FormShow(s); };

    Tavrel::AddLogoFrames(ImageList1);

    BackImage = vcl::Place<TnsPaintBox>(this, {-148, -157, Tavrel::kBackPictureSize, Tavrel::kBackPictureSize});
    BackImage->setObjectName(u"BackImage"_s);
    TPicture back;
    back.Bitmap() = Tavrel::BackPicture();
    BackImage->SetPicture(back);

    nsPaintBox = vcl::Place<TImage>(this, {86, 86, Tavrel::kLogoWidth, Tavrel::kLogoHeight});

    T1 = PlaceTitle(this, 8, 14, u"Inventory Management System"_s);
    T2 = PlaceTitle(this, 43, 15, u"Tavrel Zodazoruzivi Revarir"_s);
    T3 = PlaceTitle(this, 211, 22, u"Orvane"_s);
    T4 = PlaceTitle(this, 247, 12, u"Orvane Systems"_s);

    VerLbl = vcl::Place<TLabel>(this, {0, 64, 297, 16});
    VerLbl->SetAutoSize(false);
    VerLbl->setGeometry(0, 64, 297, 16);
    VerLbl->SetAlignment(taCenter);
    VerLbl->SetFont(vcl::PixelFont(u"Tahoma"_s, 11, kTextColor));

    BaseLabel = PlaceLine(this, {4, 273, 292, 2}, kBaseLineColor);
    ProgressLabel = PlaceLine(this, {3, 281, 1, 1}, clWhite);
    ProgressLabel->setObjectName(u"ProgressLabel"_s);

    DispLogoTimer = new TTimer(this);
    DispLogoTimer->SetEnabled(false);
    DispLogoTimer->SetInterval(100);
    DispLogoTimer->OnTimer = [this](QObject* s) { DispLogoTimerTimer(s); };

    // The slide reckons each position from these starting values, not from the previous step, so
    // rounding does not add up.
    backLeft_ = BackImage->x();
    backTop_ = BackImage->y();
    logoWidth_ = nsPaintBox->width();
    logoHeight_ = nsPaintBox->height();
}

void TProgressForm::FormShow(QObject* /*Sender*/)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    VerLbl->SetCaption(u"- "_s + Tavrel::GetFileVer() + u" -"_s);
    for (QWidget* hidden : std::initializer_list<QWidget*>{T1, T2, T3, T4, VerLbl, ProgressLabel, BaseLabel})
        hidden->hide();
    BackImage->show();
    BackImage->lower();
    ShowLogoFrame(0);
}

// Expects 0 to 100. The base line is 292 wide, so 50 gives 50 * 292 / 100 = 146 pixels.
void TProgressForm::Progress(int percent)
{
    ProgressLabel->resize(percent * BaseLabel->width() / 100, ProgressLabel->height());
    ProgressLabel->repaint();
}

void TProgressForm::DispLogoInterface()
{
    // Cleared before the timer starts, so that a wait begun right after this call cannot see the
    // flag of an earlier run.
    logoDone_ = false;
    DispLogoTimer->SetEnabled(true);
}

void TProgressForm::ShowLogoFrame(int frame)
{
    TBitmap picture;
    ImageList1.GetBitmap(frame, picture);
    // The image is replaced inside the picture, so the control has to be told of the change
    // separately.
    nsPaintBox->Picture().Bitmap() = picture.Image();
    nsPaintBox->PictureChanged();
}

void TProgressForm::DispLogoTimerTimer(QObject* /*Sender*/)
{
    // One shot per start: without this the animation would be played again at the next interval.
    DispLogoTimer->SetEnabled(false);
    // Each frame is painted at once: the animation runs inside the load's wait, and nothing but
    // this window's paint runs between its frames.
    const int logoTop = nsPaintBox->y();

    ShowLogoFrame(0);
    nsPaintBox->move(nsPaintBox->x(), logoTop + 1);
    repaint();
    nsPaintBox->move(nsPaintBox->x(), logoTop + 3);
    repaint();

    // The back picture slides away by the logo's size while the logo draws itself.
    for (int i = 1; i <= Tavrel::kLogoFrames; ++i) {
        // Multiplying before dividing keeps the integer steps even, and the last step moves by
        // exactly the logo's width and height. Frames count from 0, hence i - 1 below.
        BackImage->move(backLeft_ + logoWidth_ * i / Tavrel::kLogoFrames, backTop_ + logoHeight_ * i / Tavrel::kLogoFrames);
        ShowLogoFrame(i - 1);
        repaint();
        Sleep(12);
    }
    Sleep(10);
    nsPaintBox->move(nsPaintBox->x(), nsPaintBox->y() - 1);
    repaint();
    Sleep(10);
    nsPaintBox->move(nsPaintBox->x(), logoTop);
    repaint();

    for (int k = 0; k <= 10; ++k) {
        // Eleven steps fade the back picture from full strength to about nothing; k = 3 gives 0.7.
        BackImage->SetAlpha(1.0f - 0.1f * static_cast<float>(k));
        repaint();
        Sleep(10);
    }
    // The handler holds the thread until it returns, so a wait on the same thread sees this only
    // after the texts below are in place.
    logoDone_ = true;

    // The texts rise into place.
    const std::initializer_list<TAALabel*> texts{T1, T2, T3, T4};
    for (TAALabel* text : texts) {
        // The offset is set before the label is shown, so that it first appears at its starting
        // point and does not jump.
        text->SetdY(kTextOffset);
        text->show();
    }
    repaint();
    // Twenty steps, from 19 down to 0, at 20 ms each: about 0.4 seconds, ending with no offset.
    for (int offset = kTextOffset - 1; offset >= 0; --offset) {
        Sleep(20);
        for (TAALabel* text : texts)
            text->SetdY(offset);
        repaint();
    }
    VerLbl->show();
    ProgressLabel->resize(1, ProgressLabel->height());
    ProgressLabel->show();
    BaseLabel->show();
    repaint();
}
