#pragma once
// Opening a document, a folder or a web address with the desktop's default program.
// Goes through one replaceable function so that tests can record it.
#include <QUrl>

#include <functional>

namespace shell {

using UrlOpener = std::function<bool(const QUrl& url)>;

// Opens through the current opener (QDesktopServices unless a test set one).
bool OpenUrl(const QUrl& url);

// Installs an opener; an empty one restores the real one. Returns the previous one.
UrlOpener SetUrlOpener(UrlOpener opener);

} // namespace shell
