// The picture and movie codecs, a module of their own: OpenCV's image codecs bring GDAL and
// its hundreds of libraries, its video input FFmpeg and GStreamer, so the program maps them
// only when a picture or movie is first read or written, not at every start.
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#define TAVREL_EXPORT extern "C" __attribute__((visibility("default")))

// The first frame of the movie at `path` (a path in the file system's encoding) as a
// three-channel picture; false when none can be read. A movie file is FFmpeg's to read: left
// to choose, OpenCV also tries GStreamer and the hardware decoders, whose start-up scans the
// USB devices, for every file it cannot read.
TAVREL_EXPORT bool TavrelReadFirstFrame(const char* path, cv::Mat* frame)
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

// A picture file as it is (its channels and depth unchanged); false when it cannot be read.
TAVREL_EXPORT bool TavrelReadImage(const char* path, cv::Mat* picture)
{
    try {
        *picture = cv::imread(path, cv::IMREAD_UNCHANGED);
        return !picture->empty();
    } catch (const cv::Exception&) {
        return false;
    }
}

// Writes the picture in the format its extension names; false when it cannot be written.
TAVREL_EXPORT bool TavrelWriteImage(const char* path, const cv::Mat* picture)
{
    try {
        return cv::imwrite(path, *picture);
    } catch (const cv::Exception&) {
        return false;
    }
}
