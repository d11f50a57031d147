// The camera's frames through OpenCV's video input, loaded by FrameSource.cpp when the first
// capture starts. A camera is the first V4L2 device node, opened with the V4L2 backend
// alone: the automatic choice tries GStreamer first, whose start-up is never freed again.
// A movie file stands in for a camera in tests and plays in a loop at its own pace.
#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace {

struct Camera {
    cv::VideoCapture capture;
    cv::Mat frame;
    bool movie = false;
    std::chrono::milliseconds framePause{0};
};

// The lowest-numbered /dev/videoN, or -1.
int FirstDeviceNode()
{
    for (int n = 0; n < 64; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "/dev/video%d", n);
        std::error_code error;
        if (std::filesystem::exists(path, error))
            return n;
    }
    return -1;
}

} // namespace

extern "C" {

// An open camera (movie empty or null: the first V4L2 device node), or null.
__attribute__((visibility("default"))) void* TavrelCaptureOpen(const char* movie)
{
    auto* camera = new Camera;
    try {
        if (movie && *movie) {
            camera->movie = camera->capture.open(std::string(movie), cv::CAP_FFMPEG);
            const double fps = camera->capture.get(cv::CAP_PROP_FPS);
            camera->framePause = std::chrono::milliseconds(fps > 1.0 && fps < 240.0 ? static_cast<int>(1000.0 / fps) : 33);
        } else if (const int node = FirstDeviceNode(); node >= 0) {
            static_cast<void>(camera->capture.open(node, cv::CAP_V4L2)); // isOpened() below says
        }
    } catch (const cv::Exception&) {
    }
    if (!camera->capture.isOpened()) {
        delete camera;
        return nullptr;
    }
    return camera;
}

// The next frame, 8-bit blue-green-red rows from the top, valid until the next call; 0 when
// none came.
__attribute__((visibility("default"))) int TavrelCaptureRead(void* handle, const unsigned char** data, int* width,
                                                               int* height, size_t* rowBytes)
{
    auto* camera = static_cast<Camera*>(handle);
    try {
        bool read = camera->capture.read(camera->frame);
        if (!read && camera->movie) {
            static_cast<void>(camera->capture.set(cv::CAP_PROP_POS_FRAMES, 0)); // read again says
            read = camera->capture.read(camera->frame);
        }
        if (camera->movie)
            std::this_thread::sleep_for(camera->framePause);
        if (!read || camera->frame.empty() || camera->frame.type() != CV_8UC3)
            return 0;
    } catch (const cv::Exception&) {
        return 0;
    }
    *data = camera->frame.data;
    *width = camera->frame.cols;
    *height = camera->frame.rows;
    *rowBytes = camera->frame.step[0];
    return 1;
}

__attribute__((visibility("default"))) void TavrelCaptureClose(void* handle)
{
    delete static_cast<Camera*>(handle);
}

} // extern "C"
