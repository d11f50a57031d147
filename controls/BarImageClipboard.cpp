// The clipboard: copying the picture, taking the code from clipboard text, and watching
// the clipboard for new text.
#include "controls/BarImage.h"

#include "platform/vcl/Application.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>

#include <exception>
#include <memory>

namespace {

constexpr qsizetype kMaxPastedCode = 256;

// The first line of a text, whichever line break ends it.
UnicodeString FirstLine(const UnicodeString& text)
{
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    return end < 0 ? text : text.left(end);
}

QImage Rendered(const TMetafile& metafile)
{
    QImage image(metafile.Width, metafile.Height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, metafile.Picture);
    return image;
}

} // namespace

void TBarImage::CopyToClipboard()
{
    if (!Picture().HasGraphic())
        return;
    auto data = std::make_unique<QMimeData>();
    if (Picture().IsMetafile()) {
        // A metafile goes as SVG, with a bitmap of it for programs that take only images.
        const QByteArray svg = MetafileAsSvg();
        if (svg.isEmpty())
            return;
        data->setData(QStringLiteral("image/svg+xml"), svg);
        data->setImageData(Rendered(Picture().MetafileView()));
    } else {
        data->setImageData(Picture().BitmapView());
    }
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void TBarImage::PasteFromClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText())
        return;
    const UnicodeString text = FirstLine(data->text()).left(kMaxPastedCode);
    if (!text.isEmpty() && text != FCode)
        SetCode(text);
}

void TBarImage::SetClipWatch(bool value)
{
    FClipWatch = value;
    UpdateClip();
}

void TBarImage::SetOnClipChange(TNotifyEvent handler)
{
    FOnClipChange = std::move(handler);
    UpdateClip();
}

void TBarImage::UpdateClip()
{
    const bool wanted = FClipWatch && static_cast<bool>(FOnClipChange);
    if (wanted == FRegistered)
        return;
    FRegistered = wanted;
    if (!wanted) {
        disconnect(FClipConnection);
        return;
    }
    // Qt reports only real changes (no notification on joining), so the first one counts.
    FClipConnection = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        try {
            ClipChange();
        } catch (...) {
            TApplication::ShowException(std::current_exception());
        }
    });
}

void TBarImage::ClipChangeHandler(QObject*)
{
    struct WatchScope {
        bool& watch;
        explicit WatchScope(bool& w) : watch(w) { watch = true; }
        ~WatchScope() { watch = false; }
    } scope(FWatch);
    PasteFromClipboard();
}
