#include "movements/MapViewFrm.h"

#include "controls/WindowPosLinks.h"
#include "foundation/nsLib.h"
#include "platform/shell/OpenUrl.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Placement.h"
#include "platform/web/WebView.h"

#include <QApplication>
#include <QVBoxLayout>

#include <utility>

TMapViewForm* MapViewForm = nullptr;

namespace {

QUrl& PlacePages()
{
    static QUrl pages(QStringLiteral("https://www.google.com/maps/place/"));
    return pages;
}

constexpr int kMapClientWidth = 545;
constexpr int kClientHeight = 515;
constexpr int kBarHeight = 41;
constexpr int kStrip = 4; // the white strip above and left of the browser

} // namespace

TMapViewForm::TMapViewForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("MapViewForm"));
    SetCaption(QStringLiteral("地図表示"));
    SetClientSize(kMapClientWidth, kClientHeight);
    // Above the window it was opened from, as its owner's own, and not above every window of the
    // desktop: a box of another program must never hide behind it.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* strip = vcl::Place<TPanel>(this, {0, 0, kMapClientWidth, kClientHeight - kBarHeight});
    strip->SetBevelOuter(bvNone);
    strip->SetColor(clWhite);
    BrowserPanel = vcl::Place<TPanel>(strip, {kStrip, kStrip, kMapClientWidth - kStrip, kClientHeight - kBarHeight - kStrip});
    BrowserPanel->setObjectName(QStringLiteral("BrowserPanel"));
    BrowserPanel->SetBevelOuter(bvNone);
    BrowserPanel->SetColor(clWhite);
    auto* fill = new QVBoxLayout(BrowserPanel);
    fill->setContentsMargins(0, 0, 0, 0);

    ProcessPanel = vcl::Place<TPanel>(this, {(kMapClientWidth - 240) / 2, (kClientHeight - kBarHeight - 40) / 2, 240, 40});
    ProcessPanel->setObjectName(QStringLiteral("ProcessPanel"));
    ProcessPanel->SetBevelOuter(bvNone);
    ProcessPanel->SetColor(clWhite);
    ProcessPanel->SetFont(vcl::PixelFont(ProcessPanel->font().family(), 16, clNavy));
    ProcessPanel->SetCaption(QStringLiteral("地図表示処理中・・・"));
    ProcessPanel->setVisible(false);

    BottomPanel = vcl::Place<TPanel>(this, {0, kClientHeight - kBarHeight, kMapClientWidth, kBarHeight});
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    CancelBtn = vcl::Place<TButton>(BottomPanel, {kMapClientWidth - 108, 5, 100, 30}, QStringLiteral("閉じる"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
}

bool TMapViewForm::MakeBrowser()
{
    if (std::exchange(browserTried_, true))
        return MapWebBrowser != nullptr;
    MapWebBrowser = web::MakeWebView(
        BrowserPanel, [this](bool) { MapWebBrowserDownloadComplete(this); }, browserWhyNot_);
    if (!MapWebBrowser) {
        vcl::ReportFailure(QStringLiteral("地図表示: no embedded browser (%1); map pages open in the desktop's browser")
                               .arg(browserWhyNot_));
        return false;
    }
    MapWebBrowser->setObjectName(QStringLiteral("MapWebBrowser"));
    BrowserPanel->layout()->addWidget(MapWebBrowser);
    ProcessPanel->raise();
    return true;
}

void TMapViewForm::ShowMap(const UnicodeString& address)
{
    const QUrl page = Tavrel::MapPlaceUrl(address);
    if (!MakeBrowser()) {
        const vcl::FailureWatch watch;
        if (!shell::OpenUrl(page))
            TellNoMap(watch.Reason());
        return;
    }
    if (!isVisible()) {
        if (!std::exchange(placed_, true))
            vcl::CentreOver(this, Tavrel::GetWindowPosLinks().MainForm);
        // A window opened while a modal one runs takes input beside it, as its owner's own, and
        // goes with it.
        vcl::ShowBesideModal(this, Tavrel::GetWindowPosLinks().MainForm);
    }
    raise();
    web::LoadPage(MapWebBrowser, page);
    ProcessPanel->setVisible(true);
}

void TMapViewForm::TellNoMap(const QString& desktopWhyNot)
{
    // Over the window the map was asked from: this window never showed, and a box over it
    // opened in the screen's corner.
    nsLib::FailureMsgBox(vcl::OwnerNow(Tavrel::GetWindowPosLinks().MainForm),
                         u"地図を表示できません。\n"
                         u"内蔵のブラウザーが起動できず、既定のWebブラウザーでも開けませんでした。\n"
                         u"Webブラウザーをインストールして既定のブラウザーに設定するか、"
                         u"詳細に示す内蔵ブラウザーの理由を取り除いてから、もう一度お試しください。",
                         QStringLiteral("内蔵ブラウザー: %1\n既定のWebブラウザー: %2").arg(browserWhyNot_, desktopWhyNot));
}

void TMapViewForm::MapWebBrowserDownloadComplete(QObject*)
{
    ProcessPanel->setVisible(false);
}

void TMapViewForm::CancelBtnClick(QObject*)
{
    Close();
}

namespace Tavrel {

QUrl MapPlaceUrl(const UnicodeString& address)
{
    // Every character but the unreserved ones is encoded, "/" included.
    return QUrl(PlacePages().toString(QUrl::FullyEncoded) + QString::fromLatin1(QUrl::toPercentEncoding(address)),
                QUrl::StrictMode);
}

QUrl SetMapPlacePages(QUrl pages)
{
    return std::exchange(PlacePages(), std::move(pages));
}

} // namespace Tavrel
