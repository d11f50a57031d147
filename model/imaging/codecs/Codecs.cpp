// The picture and movie codecs and the thumbnail's picture work, a module of their own:
// OpenCV's image codecs bring GDAL and its hundreds of libraries, its video input FFmpeg and
// GStreamer, its core LAPACK, BLAS, TBB and OpenMP, so the program maps them only when the
// first thumbnail is made, not at every start.
#include "model/imaging/codecs/Pictures.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#define TAVREL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The first frame of the movie at `path` as a three-channel picture; empty when none can be
// read. A movie file is FFmpeg's to read: left to choose, OpenCV also tries GStreamer and the
// hardware decoders, whose start-up scans the USB devices, for every file it cannot read.
cv::Mat FirstMovieFrame(const char* path)
{
    cv::Mat frame;
    cv::VideoCapture video(path, cv::CAP_FFMPEG);
    if (!video.isOpened() || !video.read(frame))
        return {};
    if (frame.channels() == 4)
        cv::cvtColor(frame, frame, cv::COLOR_BGRA2BGR);
    else if (frame.channels() == 1)
        cv::cvtColor(frame, frame, cv::COLOR_GRAY2BGR);
    return frame;
}

} // namespace

// Reads the picture at `source` (a movie's first frame when `movie`; a picture file with its
// channels and depth unchanged otherwise) and writes its thumbnail at `thumb` (see
// WriteThumbnail). Paths are in the file system's encoding. False when the source cannot be
// read or the thumbnail cannot be made or written.
TAVREL_EXPORT bool TavrelMakeThumbnail(const char* source, bool movie, bool flattenAlpha, const char* thumb)
{
    try {
        // A movie's frame is kept in memory, so no full-size picture ever stands at the
        // thumbnail path.
        const cv::Mat picture = movie ? FirstMovieFrame(source) : cv::imread(source, cv::IMREAD_UNCHANGED);
        if (picture.rows == 0 || picture.cols == 0)
            return false;
        return Tavrel::WriteThumbnail(thumb, picture, flattenAlpha);
    } catch (const cv::Exception&) {
        return false;
    }
}

// Reads the picture at `path` with its channels unchanged, flattens a four-channel one onto
// white (MakeMatFrom4ChannelMat) and hands its pixels, eight-bit blue, green, red, to `sink`.
// The file is only read. False when it cannot be read as a picture.
TAVREL_EXPORT bool TavrelReadFlatPicture(const char* path,
                                         void (*sink)(void* context, int width, int height, int step,
                                                      const unsigned char* bgr),
                                         void* context)
{
    try {
        const cv::Mat picture = cv::imread(path, cv::IMREAD_UNCHANGED);
        if (picture.rows == 0 || picture.cols == 0)
            return false;
        cv::Mat flat;
        static_cast<void>(Tavrel::MakeMatFrom4ChannelMat(picture, flat)); // always true
        cv::Mat eight;
        if (flat.depth() == CV_16U)
            flat.convertTo(eight, CV_8U, 1.0 / 257);
        else
            eight = flat;
        cv::Mat bgr;
        switch (eight.channels()) {
        case 1: cv::cvtColor(eight, bgr, cv::COLOR_GRAY2BGR); break;
        case 4: cv::cvtColor(eight, bgr, cv::COLOR_BGRA2BGR); break;
        default: bgr = eight; break;
        }
        sink(context, bgr.cols, bgr.rows, static_cast<int>(bgr.step), bgr.data);
        return true;
    } catch (const cv::Exception&) {
        return false;
    }
}
