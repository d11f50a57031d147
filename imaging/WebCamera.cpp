/*
 * Runs a live preview and two questions until the person accepts a paused frame or declines, then
 * hands the frame over as RGB888.
 */
#include "imaging/WebCamera.h"

#include "foundation/nsLib.h"
#include "platform/capture/LiveCamera.h"

namespace Tavrel {

namespace {
constexpr QStringView kNoCamera = u"ＷＥＢカメラの接続を確認する事が出来ませんでした。";
}

bool CaptureFromWebCamera(QImage& picture)
{
    std::unique_ptr<capture::FrameSource> source = capture::OpenCamera();
    if (!source) {
        nsLib::ErrMsgBox(nullptr, kNoCamera);
        return false;
    }
    QImage taken;
    {
        capture::LiveCamera camera(std::move(source));
        if (!camera.WaitForFirstFrame(kCameraFirstFrameMs)) {
            nsLib::ErrMsgBox(&camera.Preview(), kNoCamera);
            return false;
        }
        for (;;) {
            camera.SetPaused(false);
            if (nsLib::YesNoMsgBox(&camera.Preview(), u"現在の画像を取得しますか？") != 0)
                return false;
            // Paused during the question, so that the frame agreed to is the one taken below.
            camera.SetPaused(true);
            const int answer = nsLib::YesNoCancelMsgBox(&camera.Preview(), u"現在の画像で登録しますか？");
            if (answer == 2)
                return false;
            // 0 is yes and 2 cancel; any other answer goes round again with the preview running.
            if (answer == 0) {
                taken = camera.Shown();
                break;
            }
        }
    } // the camera is freed before the picture is handed on
    picture = taken.convertToFormat(QImage::Format_RGB888);
    // A null frame stays null through the conversion and counts as failure.
    return !picture.isNull();
}

} // namespace Tavrel
