/*
 * Builds the version box in code and keeps its load bars current with a timer that runs between
 * show and close. Showing the form fills in the version text and tries to start the processor
 * measurement. Whether the processor label is hidden then records if that worked, and the timer
 * handler looks at it before asking for a ratio. Closing stops the timer and hides the processor
 * row again, so the next showing decides afresh.
 */
#include "mainwindow/AboutBox.h"

#include "foundation/nsCPURatio.h"
#include "model/SystemInfo.h"
#include "model/VendorPages.h"
#include "platform/shell/OpenUrl.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Placement.h"

#include <QUrl>

using namespace Qt::StringLiterals;

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : TForm(parent)
{
    setObjectName(u"AboutBox"_s);
    SetCaption(u"Tavrel Zodazoruzivi Revarir のバージョン情報"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The program's picture, large on the left and small beside the title: its initial on the
    // product colour.
    const auto picture = [this](const vcl::TBounds& bounds, int points) {
        auto* label = vcl::Place<TLabel>(this, bounds);
        label->SetAutoSize(false);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(
            vcl::Format(u"background-color: #1f5f8b; color: white; font-size: %dpt; font-weight: bold;", points));
        label->SetCaption(u"T"_s);
        return label;
    };
    ProgramIcon = picture({8, 8, 120, 250}, 64);
    TitleIcon = picture({140, 10, 30, 30}, 14);

    ProductName = vcl::Place<TLabel>(this, {178, 8, 252, 34}, u"Tavrel"_s);
    TFont title = ProductName->Font();
    title.Qt.setPointSize(20);
    title.Qt.setBold(true);
    ProductName->SetFont(title);
    ProductSubName = vcl::Place<TLabel>(this, {140, 44, 290, 16}, u"Zodazoruzivi Revarir"_s);
    VerLbl = vcl::Place<TLabel>(this, {140, 66, 290, 16});
    VerLbl->SetAutoSize(false);

    // Makes a heading and, 18 pixels below it, its clickable address: a top of 92 puts the address
    // at 110, ending at 126, clear of the next heading at 132. The order of the returned pair must
    // match the std::tie calls below.
    const auto link = [this](int top, const UnicodeString& caption, const char16_t* address) {
        auto* name = vcl::Place<TLabel>(this, {140, top, 290, 16}, caption);
        auto* url = vcl::Place<TLabel>(this, {152, top + 18, 278, 16}, UnicodeString::fromUtf16(address));
        TFont font = url->Font();
        font.Qt.setUnderline(true);
        font.Color = clBlue;
        url->SetFont(font);
        url->setCursor(Qt::PointingHandCursor);
        url->SetHint(url->Caption());
        url->OnClick = [this](QObject* s) { URLLabelClick(s); };
        return std::pair{name, url};
    };
    std::tie(HomePageLbl, HomePageURLLbl) = link(92, u"Orvaneホームページ"_s, Tavrel::kOrvanePage);
    std::tie(ProductPageLbl, ProductPageURLLbl) = link(132, u"製品紹介ページ"_s, Tavrel::kProductPage);

    MemoryLbl = vcl::Place<TLabel>(this, {140, 176, 290, 16});
    MemoryLbl->SetAutoSize(false);
    MemoryProgressBar = vcl::Place<TProgressBar>(this, {140, 194, 290, 14});
    MemoryProgressBar->SetMax(100);
    MemoryProgressBar->setTextVisible(false);
    CPULbl = vcl::Place<TLabel>(this, {140, 214, 290, 16});
    CPULbl->SetAutoSize(false);
    CPUProgressBar = vcl::Place<TProgressBar>(this, {140, 232, 290, 14});
    CPUProgressBar->SetMax(100);
    CPUProgressBar->setTextVisible(false);
    // The processor row stays hidden until FormShow has started the measurement.
    CPULbl->hide();
    CPUProgressBar->hide();
    OSLbl = vcl::Place<TLabel>(this, {140, 252, 290, 16});
    OSLbl->hide();

    OKButton = vcl::Place<TButton>(this, {170, 272, 100, 30}, u"OK"_s);
    OKButton->SetDefault(true);
    OKButton->ModalResult = mrOk;

    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    Timer->SetInterval(500);
    Timer->OnTimer = [this](QObject* s) { TimerTimer(s); };

    SetClientSize(439, 309);
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
}

void TAboutBox::FormShow(QObject* /*Sender*/)
{
    vcl::CentreOnScreen(this);
    VerLbl->SetCaption(Tavrel::GetFileVer());
    OSLbl->SetCaption(Tavrel::GetOSInfString());
    if (nsCPURatio::Init(StatFile)) {
        CPULbl->SetCaption(u"CPU使用率"_s);
        CPULbl->show();
        CPUProgressBar->show();
    }
    // The first tick comes 500 ms later, so on the first showing the memory row has no text until
    // then.
    Timer->SetEnabled(true);
}

void TAboutBox::TimerTimer(QObject* /*Sender*/)
{
    // A failed reading leaves the last text and bar position standing.
    if (const std::optional<int> memory = Tavrel::GetMemoryLoad(MemInfoFile)) {
        MemoryLbl->SetCaption(vcl::Format(u"メモリ使用率 %d%%", *memory));
        MemoryProgressBar->SetPosition(*memory);
    }
    // isHidden tells of the label's own hidden state, not of whether the box is on screen. Without
    // this return GetRatio would be called even after Init failed.
    if (CPULbl->isHidden())
        return;
    // No value, or a negative one, is no reading: the row keeps what it shows.
    if (const std::optional<int> cpu = nsCPURatio::GetRatio(); cpu && *cpu >= 0) {
        CPULbl->SetCaption(vcl::Format(u"CPU使用率 %d%%", *cpu));
        CPUProgressBar->SetPosition(*cpu);
    }
}

// The caption is the address itself, so changing a link's text changes what it opens. A sender
// that is no TLabel is ignored.
void TAboutBox::URLLabelClick(QObject* Sender)
{
    if (const auto* label = qobject_cast<const TLabel*>(Sender))
        shell::OpenUrlOrTell(this, QUrl(label->Caption()), windowTitle());
}

void TAboutBox::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    Timer->SetEnabled(false);
    CPULbl->hide();
    CPUProgressBar->hide();
}
