#include "platform/shell/OpenUrl.h"

#include "platform/vcl/Format.h"
#include "platform/vcl/MessageBox.h"

#include <QDesktopServices>
#include <utility>

namespace shell {

namespace {

UrlOpener& CurrentOpener()
{
    static UrlOpener opener;
    return opener;
}

} // namespace

bool OpenUrl(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (const UrlOpener opener = CurrentOpener(); opener)
        return opener(url);
    return QDesktopServices::openUrl(url);
}

bool OpenUrlOrTell(QWidget* owner, const QUrl& url, const QString& caption)
{
    if (OpenUrl(url))
        return true;
    // A folder or file by its path, as the person knows it; anything else by its address.
    const QString named = url.isLocalFile() ? url.toLocalFile() : url.toString();
    vcl::MessageBoxRequest box;
    box.owner = owner;
    box.caption = caption;
    box.text = vcl::Format(u"[%s]のオープンに失敗しました。", named);
    box.flags = vcl::MB_OK | vcl::MB_ICONHAND;
    vcl::ShowMessageBox(box);
    return false;
}

UrlOpener SetUrlOpener(UrlOpener opener)
{
    return std::exchange(CurrentOpener(), std::move(opener));
}

} // namespace shell
