// The clipboard: copying the picture, taking the code from clipboard text, and watching
// the clipboard for new text.
#include "controls/BarImage.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/EventBoundary.h"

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

// Each metafile kind has a form of its own on the clipboard, both holding the SVG document;
// plain SVG and a bitmap go beside it for programs that take only those.
const QString kEnhancedMetafileFormat = QStringLiteral("image/x-enhanced-metafile+svg");
const QString kWindowsMetafileFormat = QStringLiteral("image/x-windows-metafile+svg");

void PutMetafile(const QString& format, const TMetafile& metafile, const QByteArray& svg)
{
    if (metafile.Width <= 0 || metafile.Height <= 0 || svg.isEmpty())
        return; // an empty picture puts nothing
    auto data = std::make_unique<QMimeData>();
    data->setData(format, svg);
    data->setData(QStringLiteral("image/svg+xml"), svg);
    data->setImageData(Rendered(metafile));
    QGuiApplication::clipboard()->setMimeData(data.release());
}

// The metafile as a Windows metafile.
void SaveToClipAsWMF(const TMetafile& metafile, const QByteArray& svg)
{
    PutMetafile(kWindowsMetafileFormat, metafile, svg);
}

} // namespace

void TBarImage::CopyToClipboard()
{
    if (!Picture().HasGraphic())
        return;
    if (Picture().IsMetafile()) {
        const TMetafile& metafile = Picture().MetafileView();
        if (FBarPicture == picWMF)
            SaveToClipAsWMF(metafile, MetafileAsSvg());
        else
            PutMetafile(kEnhancedMetafileFormat, metafile, MetafileAsSvg());
        return;
    }
    auto data = std::make_unique<QMimeData>();
    data->setImageData(Picture().BitmapView());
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
    FClipConnection = vcl::ConnectHandler(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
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
