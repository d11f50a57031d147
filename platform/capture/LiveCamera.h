#pragma once
// A camera running: its frames are read off the UI thread and shown in a small preview
// window that stays on top. Pausing holds the frame on show; the frames that come meanwhile
// are read and dropped, so the preview is live again at once when it resumes.
#include "platform/capture/FrameSource.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace capture {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* parent = nullptr);
    void SetFrame(const QImage& frame);
    const QImage& Frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
};

class LiveCamera {
public:
    explicit LiveCamera(std::unique_ptr<FrameSource> source);
    // Stops the reader and frees the camera.
    ~LiveCamera();
    LiveCamera(const LiveCamera&) = delete;
    LiveCamera& operator=(const LiveCamera&) = delete;

    // Waits, the windows painting, until the first frame came; false after timeoutMs without one.
    bool WaitForFirstFrame(int timeoutMs);
    void SetPaused(bool paused);
    // The frame on show (the held one while paused).
    QImage Shown() const;
    PreviewWindow& Preview() { return *preview_; }

private:
    void ReadFrames(const std::stop_token& stop);
    void ShowLatest();

    std::unique_ptr<FrameSource> source_;
    std::unique_ptr<PreviewWindow> preview_;
    mutable std::mutex mutex_;
    QImage latest_;
    std::atomic<bool> paused_{false};
    std::jthread reader_;
};

} // namespace capture
