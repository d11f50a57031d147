// The movie module: a GStreamer playbin behind the plain interface, loaded by MoviePlayer.cpp
// when the first movie is shown.
//
// The frames come out of an application sink as plain pictures and are drawn by a widget of
// ours, and the pipeline's reports are posted to the panel's thread: no streaming thread ever
// waits for the panel's thread, so stopping a movie, even one still starting, takes a few
// milliseconds and can never hold up the program.
#include "platform/media/MovieBackend.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <QFile>
#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// Where a movie shows on a panel: the last frame, drawn whole in the middle on black. It draws
// what the backend hands it, so it may be hidden, shown again or go with its panel while a
// movie plays.
class FrameView final : public QWidget {
public:
    explicit FrameView(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void ShowFrame(const QImage& frame)
    {
        frame_ = frame;
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (frame_.isNull())
            return;
        QRect target(QPoint(0, 0), frame_.size().scaled(size(), Qt::KeepAspectRatio));
        target.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, frame_);
    }

private:
    QImage frame_;
};

struct GstUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
using ElementPtr = std::unique_ptr<GstElement, GstUnref>;
using BusPtr = std::unique_ptr<GstBus, GstUnref>;

// A sample's picture, copied out of the buffer the pipeline takes back.
QImage FrameOf(GstSample* sample)
{
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)))
        return {};
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ))
        return {};
    const QImage view(map.data, GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
                      GST_VIDEO_INFO_PLANE_STRIDE(&info, 0), QImage::Format_ARGB32);
    QImage frame = view.copy();
    gst_buffer_unmap(buffer, &map);
    return frame;
}

// One pipeline per movie, made at the open and gone at the close; the view and the backend's
// state stay for the next movie.
class GstMovie final : public media::MovieBackend {
public:
    GstMovie()
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { static_cast<void>(gst_init_check(nullptr, nullptr, nullptr)); });
    }

    ~GstMovie() override
    {
        Close();
        delete view_.data();
    }

    GstMovie(const GstMovie&) = delete;
    GstMovie& operator=(const GstMovie&) = delete;

    void SetDisplay(QWidget* panel, const QRect& rect) override
    {
        rect_ = rect;
        if (view_ && view_->parentWidget() != panel) {
            if (panel) {
                delete view_.data();
            } else {
                view_->hide();
                view_->ShowFrame({});
            }
        }
        if (!panel)
            return;
        if (!view_)
            view_ = new FrameView(panel);
        view_->setGeometry(rect_.isNull() ? panel->rect() : rect_);
        view_->show();
    }

    void SetDisplayRect(const QRect& rect) override
    {
        rect_ = rect;
        if (view_ && view_->parentWidget())
            view_->setGeometry(rect.isNull() ? view_->parentWidget()->rect() : rect);
    }

    void Open(const QString& file, int volume, std::function<void()> ended, std::function<void()> sized) override
    {
        Close();
        sized_ = std::move(sized);
        ended_ = std::move(ended);
        open_ = true;
        volume_ = volume;
        if (view_)
            view_->ShowFrame({});
        if (!MakePipeline(file)) {
            failed_ = true;
            PostEnded(generation_);
            return;
        }
        // Paused: the first frame is read and shown, and the size told, before Play.
        if (gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
            failed_ = true;
            PostEnded(generation_);
        }
    }

    void Close() override
    {
        sized_ = nullptr;
        ended_ = nullptr;
        open_ = false;
        playing_ = false;
        atEnd_ = false;
        failed_ = false;
        sizeKnown_ = false;
        // Reports and frames of this movie still on their way are dropped by their number.
        generation_.fetch_add(1);
        if (!pipeline_)
            return;
        // Joins the streaming threads, which wait for nothing of this thread's.
        gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
        const BusPtr bus(gst_element_get_bus(pipeline_.get()));
        gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
        pipeline_.reset();
    }

    bool IsOpen() const override { return open_; }

    void Play() override
    {
        if (!open_ || !pipeline_ || failed_)
            return;
        playing_ = true;
        if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            failed_ = true;
            PostEnded(generation_);
        }
    }

    void Rewind() override
    {
        if (!open_ || !pipeline_ || failed_)
            return;
        atEnd_ = false;
        gst_element_seek_simple(pipeline_.get(), GST_FORMAT_TIME,
                                static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
    }

    bool IsPlaying() const override { return open_ && playing_ && !atEnd_ && !failed_; }
    bool Failed() const override { return open_ && failed_; }
    bool AtEnd() const override { return open_ && atEnd_; }

    qint64 Position() const override
    {
        gint64 at = 0;
        if (!open_ || !pipeline_ || !gst_element_query_position(pipeline_.get(), GST_FORMAT_TIME, &at) || at < 0)
            return 0;
        return at / GST_MSECOND;
    }

    qint64 Length() const override
    {
        gint64 length = 0;
        if (!open_ || !pipeline_ || !gst_element_query_duration(pipeline_.get(), GST_FORMAT_TIME, &length) || length < 0)
            return 0;
        return length / GST_MSECOND;
    }

    // Known from the movie's first frame shown on a panel.
    QSize VideoSize() const override { return open_ && sizeKnown_ && view_ ? lastSize_ : QSize(); }

    void SetVolume(int volume) override
    {
        volume_ = volume;
        if (pipeline_)
            g_object_set(pipeline_.get(), "volume", static_cast<gdouble>(volume) / 1000.0, nullptr);
    }

private:
    bool MakePipeline(const QString& file)
    {
        GError* error = nullptr;
        gchar* uri = gst_filename_to_uri(QFile::encodeName(file).constData(), &error);
        if (!uri) {
            g_clear_error(&error);
            return false;
        }
        ElementPtr pipeline(gst_element_factory_make("playbin", nullptr));
        GstElement* sink = gst_element_factory_make("appsink", nullptr);
        if (!pipeline || !sink) {
            g_free(uri);
            if (sink)
                gst_object_unref(gst_object_ref_sink(sink));
            return false;
        }
        gst_object_ref_sink(pipeline.get());
        // The byte order of QImage's 32-bit pixels.
        constexpr const char* kArgb32 = G_BYTE_ORDER == G_LITTLE_ENDIAN ? "BGRA" : "ARGB";
        GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, kArgb32, nullptr);
        g_object_set(sink, "caps", caps, "max-buffers", 1U, "drop", TRUE, "enable-last-sample", FALSE, nullptr);
        gst_caps_unref(caps);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_preroll = [](GstAppSink* appSink, gpointer self) {
            return static_cast<GstMovie*>(self)->TakeFrame(gst_app_sink_pull_preroll(appSink));
        };
        callbacks.new_sample = [](GstAppSink* appSink, gpointer self) {
            return static_cast<GstMovie*>(self)->TakeFrame(gst_app_sink_pull_sample(appSink));
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        // The playbin takes the sink.
        g_object_set(pipeline.get(), "uri", uri, "video-sink", sink, "volume",
                     static_cast<gdouble>(volume_) / 1000.0, nullptr);
        g_free(uri);
        const BusPtr bus(gst_element_get_bus(pipeline.get()));
        gst_bus_set_sync_handler(bus.get(), &GstMovie::OnBusMessage, this, nullptr);
        pipeline_ = std::move(pipeline);
        return true;
    }

    // On a streaming thread: the newest frame replaces one not shown yet, so a panel's thread
    // that is busy for a while finds one frame waiting, not a queue of them.
    GstFlowReturn TakeFrame(GstSample* sample)
    {
        if (!sample)
            return GST_FLOW_OK;
        QImage frame = FrameOf(sample);
        gst_sample_unref(sample);
        if (frame.isNull())
            return GST_FLOW_OK;
        bool post = false;
        {
            const std::lock_guard lock(frameMutex_);
            pendingFrame_ = std::move(frame);
            pendingGeneration_ = generation_.load();
            post = !std::exchange(framePosted_, true);
        }
        if (post)
            QMetaObject::invokeMethod(&guard_, [this] { ShowPendingFrame(); }, Qt::QueuedConnection);
        return GST_FLOW_OK;
    }

    void ShowPendingFrame()
    {
        QImage frame;
        quint64 generation = 0;
        {
            const std::lock_guard lock(frameMutex_);
            frame = std::exchange(pendingFrame_, QImage());
            generation = pendingGeneration_;
            framePosted_ = false;
        }
        if (generation != generation_.load() || !open_ || !view_ || frame.isNull())
            return;
        const QSize size = frame.size();
        view_->ShowFrame(frame);
        if (sizeKnown_ && size == lastSize_)
            return;
        sizeKnown_ = true;
        lastSize_ = size;
        if (sized_)
            sized_();
    }

    // On whichever thread posted the message: the end and the errors go to the panel's thread;
    // nothing is kept on the bus, which nobody reads.
    static GstBusSyncReply OnBusMessage(GstBus* /*bus*/, GstMessage* message, gpointer data)
    {
        auto* self = static_cast<GstMovie*>(data);
        const quint64 generation = self->generation_.load();
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
            QMetaObject::invokeMethod(&self->guard_, [self, generation] { self->Ended(generation, false); }, Qt::QueuedConnection);
            break;
        case GST_MESSAGE_ERROR:
            QMetaObject::invokeMethod(&self->guard_, [self, generation] { self->Ended(generation, true); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    void PostEnded(quint64 generation)
    {
        QMetaObject::invokeMethod(&guard_, [this, generation] { Ended(generation, true); }, Qt::QueuedConnection);
    }

    void Ended(quint64 generation, bool failed)
    {
        if (generation != generation_.load() || !open_)
            return;
        if (failed)
            failed_ = true;
        else
            atEnd_ = true;
        if (ended_)
            ended_();
    }

    ElementPtr pipeline_;
    QPointer<FrameView> view_;
    QRect rect_;
    int volume_ = 1000;
    bool open_ = false;
    bool playing_ = false;
    bool atEnd_ = false;
    bool failed_ = false;
    bool sizeKnown_ = false;
    QSize lastSize_;
    std::function<void()> ended_;
    std::function<void()> sized_;
    std::atomic<quint64> generation_{0};
    std::mutex frameMutex_; // guards the three below, shared with the streaming threads
    QImage pendingFrame_;
    quint64 pendingGeneration_ = 0;
    bool framePosted_ = false;
    QObject guard_; // receives the pipeline's reports on the panel's thread; its queue goes with it
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) media::MovieBackend* TavrelMovieCreate()
{
    return new GstMovie;
}

} // extern "C"
