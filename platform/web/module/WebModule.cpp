// The web module: Qt WebEngine's view behind two plain entries, so that only this file and
// the processes that show a page load Chromium.
#include "platform/web/WebView.h"

#include <QWebEngineView>

extern "C" {

__attribute__((visibility("default"))) QWidget* TavrelWebViewCreate(QWidget* parent,
                                                                     const web::LoadFinished& finished)
{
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
