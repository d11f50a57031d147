// The web module: Qt WebEngine's view behind two plain entries, so that only this file and
// the processes that show a page load Chromium.
#include "platform/web/WebView.h"

#include <QWebEngineView>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

extern "C" {

__attribute__((visibility("default"))) QWidget* TavrelWebViewCreate(QWidget* parent,
                                                                     const web::LoadFinished& finished)
{
    // Chromium draws through an OpenGL context shared with the windows. The application is
    // made without one (asking for it then makes the desktop's OpenGL driver load at every
    // start, long before any page), so the first view makes it here; Qt warns once on the
    // error output that this comes after the application.
    [[maybe_unused]] static const bool shared = (QtWebEngineQuick::initialize(), true);
    auto* view = new QWebEngineView(parent);
    QObject::connect(view, &QWebEngineView::loadFinished, view, finished);
    return view;
}

__attribute__((visibility("default"))) void TavrelWebViewLoad(QWidget* view, const QUrl& url)
{
    if (auto* page = qobject_cast<QWebEngineView*>(view))
        page->load(url);
}

} // extern "C"
