#pragma once
// An embedded browser view in a form, in place of the WebBrowser control. Chromium lives in a
// module loaded at the first view; where it cannot start, MakeWebView says why and the caller
// sends the page to the desktop's browser instead.
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace web {

// Called on the UI thread when a page has finished loading (ok false when it could not load).
using LoadFinished = std::function<void(bool ok)>;

// A browser view as a child of parent; finished is called through the event boundary. Null
// when no embedded browser can start here, with the reason in whyNot.
QWidget* MakeWebView(QWidget* parent, LoadFinished finished, QString& whyNot);

// What MakeWebView does; tests put one in place that makes no view, so that the page goes to
// the desktop's browser whoever runs them. An empty one restores the real one; returns the
// one in place before.
using ViewMaker = std::function<QWidget*(QWidget* parent, LoadFinished finished, QString& whyNot)>;
ViewMaker SetViewMaker(ViewMaker maker);

// Starts loading the page into a view MakeWebView made; a load already under way stops.
void LoadPage(QWidget* view, const QUrl& url);

} // namespace web
