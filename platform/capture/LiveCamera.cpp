/*
 * Runs a camera on two threads: the reader stores each frame in latest_ under mutex_, and a timer
 * on the UI thread hands the newest one to the preview window. Only the UI side touches the
 * preview. The atomic paused_ stops both the storing and the showing.
 */
#include "platform/capture/LiveCamera.h"

#include "platform/vcl/Wait.h"
#include "platform/vcl/EventBoundary.h"

#include <QPainter>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace capture {

namespace {
// How often the preview takes the latest frame.
constexpr int kPreviewMs = 30;
} // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"CameraPreview"_s);
    setWindowTitle(u"WEBカメラ"_s);
    resize(320, 240);
}

void PreviewWindow::SetFrame(const QImage& frame)
{
    // Only the first frame sets the window's size, each side capped by itself: 1920x1080 opens at
    // 800x600, where painting fits it as 800x450 with black bars of 75 above and below.
    if (frame_.isNull() && !frame.isNull())
        resize(frame.size().boundedTo(QSize(800, 600)));
    frame_ = frame;
    update();
}

void PreviewWindow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (frame_.isNull())
        return;
    const QSize size = frame_.size().scaled(this->size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), frame_);
}

LiveCamera::LiveCamera(std::unique_ptr<FrameSource> source)
    : source_(std::move(source)), preview_(std::make_unique<PreviewWindow>())
{
    // Started in the body, once every member the reader uses is built.
    reader_ = std::jthread([this](const std::stop_token& stop) { ReadFrames(stop); });
    auto* timer = new QTimer(preview_.get());
    vcl::ConnectHandler(timer, &QTimer::timeout, preview_.get(), [this] { ShowLatest(); });
    timer->start(kPreviewMs);
    preview_->show();
}

LiveCamera::~LiveCamera()
{
    // The reader calls source_ without a lock, so it must have ended before source_ is freed; the
    // join waits for a read under way.
    reader_.request_stop();
    if (reader_.joinable())
        reader_.join();
    preview_.reset();
    source_.reset();
}

void LiveCamera::ReadFrames(const std::stop_token& stop)
{
    QImage frame;
    while (!stop.stop_requested()) {
        if (!source_->Read(frame)) {
            // Keeps a source that fails at once from spinning the thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (paused_)
            continue;
        const std::scoped_lock lock(mutex_);
        latest_ = frame;
    }
}

void LiveCamera::ShowLatest()
{
    if (paused_)
        return;
    QImage frame;
    {
        const std::scoped_lock lock(mutex_);
        frame = latest_;
    }
    // Copies of a QImage share their cache key, so a tick that finds no new frame repaints
    // nothing.
    if (!frame.isNull() && frame.cacheKey() != preview_->Frame().cacheKey())
        preview_->SetFrame(frame);
}

bool LiveCamera::WaitForFirstFrame(int timeoutMs)
{
    vcl::Wait wait;
    static_cast<void>(wait.Until( // the preview below answers
        [this] {
            const std::scoped_lock lock(mutex_);
            return !latest_.isNull();
        },
        timeoutMs));
    // Takes the frame over now, as the timer may not have ticked since it came; the result depends
    // on the preview, not on latest_.
    ShowLatest();
    return !preview_->Frame().isNull();
}

void LiveCamera::SetPaused(bool paused)
{
    if (paused) {
        // The frame the person sees is the one held.
        paused_ = true;
        return;
    }
    paused_ = false;
    ShowLatest();
}

QImage LiveCamera::Shown() const
{
    return preview_->Frame();
}

} // namespace capture
