#pragma once
// Opening a document, a folder or a web address with the desktop's default program.
// Goes through one replaceable function so that tests can record it.
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace shell {

using UrlOpener = std::function<bool(const QUrl& url)>;

// Opens through the current opener (the desktop's xdg-open unless a test set one). False when
// the desktop could not open it, with the reason reported (vcl::ReportFailure).
bool OpenUrl(const QUrl& url);

// Opens as OpenUrl does; when the desktop cannot, an error box with the given caption names
// the folder, file or address ("[%s]のオープンに失敗しました。") with the reason behind its
// details button, so that a command never ends in silence. Returns whether it opened.
bool OpenUrlOrTell(QWidget* owner, const QUrl& url, const QString& caption);

// Installs an opener; an empty one restores the real one. Returns the previous one.
UrlOpener SetUrlOpener(UrlOpener opener);

} // namespace shell
