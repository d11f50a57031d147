#pragma once
// One still picture from the machine's camera: a live preview that stays on top, two
// questions (take the picture now? register this one?), and the frame on show when the
// person said yes. The camera is free again when the call returns, whatever the way out.
#include <QImage>

class QWidget;

namespace Tavrel {

// How long the camera may take for its first frame before it counts as not connected.
inline constexpr int kCameraFirstFrameMs = 5000;

// True with the picture when the person took one; false when there was no camera (a box
// said so), it sent no frame in time (the same box), or the person declined.
[[nodiscard]] bool CaptureFromWebCamera(QImage& picture);

} // namespace Tavrel
