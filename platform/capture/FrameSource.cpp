/*
 * Opens cameras and movie files through a capture module loaded at run time and turns its raw
 * pixel rows into pictures. OpenCamera uses the installed opener or, without one, OpenV4L2Camera;
 * that and OpenMovieCamera end in OpenThroughModule, which wraps the module's handle in a
 * ModuleSource. Read then fetches one frame from the module and copies it with FrameToImage.
 */
#include "platform/capture/FrameSource.h"

#include "platform/vcl/ModuleLoad.h"

#include <QFile>
#include <QLibrary>

#include <mutex>

namespace capture {

namespace {

using OpenEntry = void* (*)(const char*);
using ReadEntry = int (*)(void*, const unsigned char**, int*, int*, size_t*);
using CloseEntry = void (*)(void*);

struct Module {
    OpenEntry open = nullptr;
    ReadEntry read = nullptr;
    CloseEntry close = nullptr;
};

const Module& CaptureModule()
{
    static Module module;
    static std::once_flag loaded;
    // Runs once: after a load that reports failure the table stays empty, and later opens through
    // the module return null without another try.
    std::call_once(loaded, [] {
        const QString built = QStringLiteral(TAVREL_CAPTURE_MODULE);
        static_cast<void>(vcl::LoadModule(QStringLiteral("tavrel_capture.so"), built, [](QLibrary& library) {
            const Module found{reinterpret_cast<OpenEntry>(library.resolve("TavrelCaptureOpen")),
                               reinterpret_cast<ReadEntry>(library.resolve("TavrelCaptureRead")),
                               reinterpret_cast<CloseEntry>(library.resolve("TavrelCaptureClose"))};
            // The table is filled with all three entries or none, so OpenThroughModule need only
            // test open.
            if (!found.open || !found.read || !found.close)
                return false;
            module = found;
            return true;
        })); // without the module no camera opens
    });
    return module;
}

class ModuleSource : public FrameSource {
public:
    ModuleSource(const Module& module, void* handle) : module_(module), handle_(handle) {}
    ~ModuleSource() override { module_.close(handle_); }
    // The object owns the handle; a copy would close it a second time.
    ModuleSource(const ModuleSource&) = delete;
    ModuleSource& operator=(const ModuleSource&) = delete;

    bool Read(QImage& frame) override
    {
        const unsigned char* data = nullptr;
        int width = 0;
        int height = 0;
        size_t rowBytes = 0;
        if (!module_.read(handle_, &data, &width, &height, &rowBytes))
            return false;
        // The module's pixels last only until its next read, so they are copied here.
        frame = FrameToImage(data, width, height, static_cast<qsizetype>(rowBytes), false);
        return !frame.isNull();
    }

private:
    const Module& module_;
    void* handle_;
};

std::unique_ptr<FrameSource> OpenThroughModule(const QByteArray& movie)
{
    const Module& module = CaptureModule();
    if (!module.open)
        return nullptr;
    void* handle = module.open(movie.constData());
    if (!handle)
        return nullptr;
    return std::make_unique<ModuleSource>(module, handle);
}

CameraOpener& Opener()
{
    static CameraOpener opener;
    return opener;
}

} // namespace

std::unique_ptr<FrameSource> OpenV4L2Camera()
{
    return OpenThroughModule({});
}

std::unique_ptr<FrameSource> OpenMovieCamera(const QString& path)
{
    // An empty path would reach the module as an empty string, which opens the V4L2 camera instead
    // of a movie.
    if (path.isEmpty())
        return nullptr;
    return OpenThroughModule(QFile::encodeName(path));
}

std::unique_ptr<FrameSource> OpenCamera()
{
    return Opener() ? Opener()() : OpenV4L2Camera();
}

CameraOpener SetCameraOpener(CameraOpener opener)
{
    CameraOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

QImage FrameToImage(const unsigned char* bgr, int width, int height, qsizetype rowBytes, bool bottomUp)
{
    // A row may be longer than its pixels but not shorter: width 3 needs 9 bytes, so 12 passes
    // with 3 of padding and 8 gives a null picture.
    if (!bgr || width <= 0 || height <= 0 || rowBytes < qsizetype(width) * 3)
        return {};
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        // Bottom-up with height 4, y 0 reads row 3 and y 3 reads row 0.
        const unsigned char* from = bgr + qsizetype(bottomUp ? height - 1 - y : y) * rowBytes;
        unsigned char* to = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Format_RGB888 stores red first, so the outer two bytes change places.
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return image;
}

} // namespace capture
