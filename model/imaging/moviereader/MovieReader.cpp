// The movie reader, a module of its own: OpenCV's video input brings FFmpeg, GStreamer and
// their hundreds of libraries with it, so the program maps them only when a movie is first
// read, not at every start.
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

// The first frame of the movie at `path` (a path in the file system's encoding) as a
// three-channel picture; false when none can be read. A movie file is FFmpeg's to read: left
// to choose, OpenCV also tries GStreamer and the hardware decoders, whose start-up scans the
// USB devices, for every file it cannot read.
extern "C" __attribute__((visibility("default"))) bool TavrelReadFirstFrame(const char* path, cv::Mat* frame)
{
    try {
        cv::VideoCapture video(path, cv::CAP_FFMPEG);
        if (!video.isOpened() || !video.read(*frame))
            return false;
        if (frame->channels() == 4)
            cv::cvtColor(*frame, *frame, cv::COLOR_BGRA2BGR);
        else if (frame->channels() == 1)
            cv::cvtColor(*frame, *frame, cv::COLOR_GRAY2BGR);
        return !frame->empty();
    } catch (const cv::Exception&) {
        return false;
    }
}
