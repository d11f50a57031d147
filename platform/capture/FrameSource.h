#pragma once
// Where a camera's frames come from: the first V4L2 camera of the machine, a movie file
// that stands in for one, or a test's own source. Every source is freed with its object.
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace capture {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The next frame as a 24-bit picture; false when none came (the reader asks again).
    // Called off the UI thread.
    virtual bool Read(QImage& frame) = 0;
};

// The first V4L2 device node opened with the V4L2 backend; null when there is none or
// it cannot be opened.
std::unique_ptr<FrameSource> OpenV4L2Camera();
// A movie file played in a loop at its own pace, through FFmpeg; null when it cannot be read.
std::unique_ptr<FrameSource> OpenMovieCamera(const QString& path);

// The camera a capture uses: the V4L2 one unless a test set another opener.
using CameraOpener = std::function<std::unique_ptr<FrameSource>()>;
std::unique_ptr<FrameSource> OpenCamera();
// Installs an opener; an empty one restores the real one. Returns the previous one.
CameraOpener SetCameraOpener(CameraOpener opener);

// A frame of 8-bit blue-green-red pixels whose rows are rowBytes apart (padded rows are
// copied row by row, so the picture is not sheared) as an upright 24-bit picture; a
// bottom-up frame's last row becomes the top one.
QImage FrameToImage(const unsigned char* bgr, int width, int height, qsizetype rowBytes, bool bottomUp);

} // namespace capture
