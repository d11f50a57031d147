// The map window: the map page of an address in the embedded browser, loaded from a local
// folder standing in for the map service, with the busy panel shown until the page is in; and
// the desktop's browser, said in the run log, where no embedded browser can start.
#include "controls/WindowPosLinks.h"
#include "movements/MapViewFrm.h"
#include "platform/shell/OpenUrl.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/web/WebView.h"
#include "tests/movements/MapPages.h"
#include "tests/support/OnAnXServer.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using movements_testing::MapPages;
using testing_support::ScopedSeam;

// Whether the browser's page is loading, read through its properties.
bool PageLoading(const QWidget& browser)
{
    for (const QObject* child : browser.children())
        if (child->inherits("QWebEnginePage"))
            return child->property("loading").toBool();
    ADD_FAILURE() << "no page";
    return false;
}

bool PanelGoes(const TMapViewForm& map)
{
    return QTest::qWaitFor([&] { return map.ProcessPanel->isHidden(); }, 60000);
}

TEST(MapViewForm, ShowsTheAddressesMapPageAndTheBusyPanelUntilItHasLoaded)
{
    if (const std::string skip = testing_support::EmbeddedBrowserSkip(); !skip.empty())
        GTEST_SKIP() << skip;
    std::vector<QUrl> desktop;
    const ScopedSeam opener(shell::SetUrlOpener, shell::UrlOpener([&](const QUrl& url) {
                                desktop.push_back(url);
                                return true;
                            }));
    const MapPages pages;
    const QString first = u"京都市 中京区"_s;
    const QUrl firstPage = pages.Page(first);
    const QUrl secondPage = pages.Page(u"京都市"_s);

    TMapViewForm map;
    EXPECT_EQ(map.size(), QSize(545, 515));
    EXPECT_FALSE(map.windowFlags() & Qt::WindowStaysOnTopHint) << "above its owner only, never above other programs";
    map.ShowMap(first);
    ASSERT_NE(map.MapWebBrowser, nullptr) << "no embedded browser";
    EXPECT_TRUE(map.isVisible());
    EXPECT_FALSE(map.ProcessPanel->isHidden()) << "the busy panel shows while the page loads";
    EXPECT_EQ(map.ProcessPanel->Caption(), u"地図表示処理中・・・"_s);
    ASSERT_TRUE(PanelGoes(map));
    EXPECT_EQ(map.MapWebBrowser->property("url").toUrl(), firstPage);

    // The same window takes the next address, the panel showing again until it has loaded.
    map.ShowMap(u"京都市"_s);
    EXPECT_FALSE(map.ProcessPanel->isHidden());
    ASSERT_TRUE(PanelGoes(map));
    EXPECT_EQ(map.MapWebBrowser->property("url").toUrl(), secondPage);
    EXPECT_TRUE(desktop.empty()) << "nothing went to the desktop's browser";

    // A next address while a page still loads: the panel stays until the new page is in.
    map.ShowMap(first);
    map.ShowMap(u"京都市"_s);
    ASSERT_TRUE(PanelGoes(map));
    EXPECT_FALSE(PageLoading(*map.MapWebBrowser)) << "the panel went while a page was loading";
    EXPECT_EQ(map.MapWebBrowser->property("url").toUrl(), secondPage);

    map.CancelBtn->click();
    EXPECT_FALSE(map.isVisible());
}

TEST(MapViewForm, OpensBesideAModalWindowAndCentredOnTheMainWindow)
{
    // A stand-in browser: the window's own placing and input are what is tested here.
    const ScopedSeam maker(web::SetViewMaker, web::ViewMaker([](QWidget* parent, web::LoadFinished, QString&) {
                               return new QWidget(parent);
                           }));
    QWidget main;
    main.setGeometry(100, 120, 600, 500);
    main.show();
    Tavrel::WindowPosLinks links;
    links.MainForm = &main;
    const ScopedSeam withMain(Tavrel::SetWindowPosLinks, links);
    QDialog shipment;
    shipment.setWindowModality(Qt::ApplicationModal);
    shipment.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &shipment);

    TMapViewForm map;
    map.ShowMap(u"京都市"_s);
    ASSERT_TRUE(map.isVisible());
    EXPECT_EQ(map.geometry().center(), main.geometry().center()) << "centred on the main window";
    // The window shown over the modal shipment window takes its clicks, sent as the desktop
    // sends them, to the window.
    ASSERT_NE(map.windowHandle(), nullptr);
    QTest::mouseClick(map.windowHandle(), Qt::LeftButton, {}, map.CancelBtn->mapTo(&map, map.CancelBtn->rect().center()));
    EXPECT_FALSE(map.isVisible());

    // Owned by the shipment window, it goes with it.
    map.ShowMap(u"京都市"_s);
    ASSERT_TRUE(map.isVisible());
    EXPECT_EQ(map.windowHandle()->transientParent(), shipment.windowHandle());
    shipment.hide();
    EXPECT_FALSE(map.isVisible()) << "the map stayed when the window it was opened from closed";
}

TEST(MapViewForm, WhereNoBrowserStartsTheDesktopShowsThePageAndTheRunLogSaysWhy)
{
    const ScopedSeam maker(web::SetViewMaker, web::ViewMaker([](QWidget*, web::LoadFinished, QString& whyNot) {
                               whyNot = u"no display for it"_s;
                               return static_cast<QWidget*>(nullptr);
                           }));
    std::vector<QUrl> desktop;
    const ScopedSeam opener(shell::SetUrlOpener, shell::UrlOpener([&](const QUrl& url) {
                                desktop.push_back(url);
                                return true;
                            }));
    QStringList log;
    const ScopedSeam runLog(vcl::SetFailureLog, vcl::FailureLog([&](const QString& reason) { log << reason; }));

    TMapViewForm map;
    map.ShowMap(u"京都市"_s);
    map.ShowMap(u"奈良市"_s);
    EXPECT_FALSE(map.isVisible());
    ASSERT_EQ(desktop.size(), 2u);
    EXPECT_EQ(desktop[1], Tavrel::MapPlaceUrl(u"奈良市"_s));
    ASSERT_EQ(log.size(), 1) << "said once";
    EXPECT_TRUE(log[0].contains(u"no display for it"_s)) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(u"desktop's browser"_s)) << log[0].toStdString();
}

TEST(MapViewForm, WhenNeitherBrowserCanShowTheMapABoxSaysWhyAndWhatToDo)
{
    const ScopedSeam maker(web::SetViewMaker, web::ViewMaker([](QWidget*, web::LoadFinished, QString& whyNot) {
                               whyNot = u"Chromium does not run as root with its sandbox"_s;
                               return static_cast<QWidget*>(nullptr);
                           }));
    const ScopedSeam opener(shell::SetUrlOpener, shell::UrlOpener([](const QUrl&) {
                                vcl::ReportFailure(u"xdg-open ended with exit code 3: no method available"_s);
                                return false;
                            }));
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);

    TMapViewForm map;
    map.ShowMap(u"京都市"_s);
    EXPECT_FALSE(map.isVisible());
    ASSERT_EQ(boxes.Shown().size(), 1u) << "the person is told";
    const testing_support::RecordedBox& box = boxes.Last();
    EXPECT_EQ(box.icon, vcl::MsgIcon::Error);
    EXPECT_TRUE(box.text.startsWith(u"地図を表示できません。"_s)) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(u"Webブラウザーをインストールして既定のブラウザーに設定する"_s)) << "what to do";
    for (const QString& reason : {u"Chromium does not run as root with its sandbox"_s, u"no method available"_s})
        EXPECT_TRUE(box.details.contains(reason)) << box.details.toStdString();
}

// The box that says the map cannot be shown, as the desktop shows it: over the window the map
// was asked from (the modal shipment window, else the main window), not in the screen's corner
// where the map window, which never showed, lies.
TEST(MapViewForm, TheBoxSayingNoMapOpensOverTheWindowTheMapWasAskedFrom)
{
    const ScopedSeam maker(web::SetViewMaker, web::ViewMaker([](QWidget*, web::LoadFinished, QString& whyNot) {
                               whyNot = u"no display for it"_s;
                               return static_cast<QWidget*>(nullptr);
                           }));
    const ScopedSeam opener(shell::SetUrlOpener, shell::UrlOpener([](const QUrl&) { return false; }));
    const ScopedSeam realBoxes(vcl::SetMessageBoxResponder, vcl::MessageBoxResponder{});
    // Both windows in the lower right of the screen, away from its top-left corner.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint lowerRight = screen.center();
    QWidget main;
    main.setGeometry(QRect(lowerRight, QSize(screen.width() / 2 - 10, screen.height() / 2 - 10)));
    main.show();
    Tavrel::WindowPosLinks links;
    links.MainForm = &main;
    const ScopedSeam withMain(Tavrel::SetWindowPosLinks, links);
    QDialog shipment;
    shipment.setGeometry(main.geometry().adjusted(20, 20, -20, -20));
    shipment.setWindowModality(Qt::ApplicationModal);

    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "asked from the modal shipment window" : "asked with no modal window");
        shipment.setVisible(modal);
        const QWidget& over = modal ? static_cast<QWidget&>(shipment) : main;
        QRect box;
        const QWidget* boxOwner = nullptr;
        QTimer::singleShot(0, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown || !shown->inherits("QMessageBox"))
                return;
            box = shown->frameGeometry();
            boxOwner = shown->parentWidget();
            static_cast<QDialog*>(shown)->reject();
        });
        TMapViewForm map;
        map.ShowMap(u"京都市"_s);
        ASSERT_TRUE(box.isValid()) << "no box";
        EXPECT_EQ(boxOwner, &over);
        EXPECT_TRUE(over.geometry().contains(box.center())) << "the box's middle lies outside the window";
    }
}

} // namespace
