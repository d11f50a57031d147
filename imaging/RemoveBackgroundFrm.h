#pragma once
// Frees a picture of its background with the background tool (tools/tv_rembg/main.py run
// by python3) and shows the picture before and after; the image dialog takes the result
// when the person applies it.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QImage>

// The panel that shows the canvas of the last picture shown.
class TCanvasPanel : public TPanel {
    Q_OBJECT
public:
    using TPanel::TPanel;
    QImage Canvas;

protected:
    void paintEvent(QPaintEvent* event) override;
};

namespace Tavrel {

// Where a picture of the size lands on a canvas of the panel's size: scaled down keeping
// its proportions when it does not fit (integer division), never enlarged, centred.
QRect CanvasPlace(const QSize& picture, const QSize& panel);
// The canvas: grey (192, 192, 192), the picture (read flattened, see ReadFlatPicture) at its place.
QImage MakeCanvas(const QImage& picture, const QSize& panel);
// The interpreter that runs the tool, by its path.
QString PythonInterpreter();
// The tool's script beside the program (else where the build put it).
QString RembgScriptPath();

} // namespace Tavrel

class TremoveBackgroundForm : public TForm {
    Q_OBJECT
public:
    explicit TremoveBackgroundForm(QWidget* parent = nullptr);

    UnicodeString SrcImagePath;
    UnicodeString DstImagePath;

    TCanvasPanel* SrcPanel = nullptr;
    TButton* resetBtn = nullptr;
    TButton* ApplyBtn = nullptr;
    TButton* removeBackgroundBtn = nullptr;
    TButton* closeBtn = nullptr;

    void FormShow(QObject* Sender);
    void removeBackgroundBtnClick(QObject* Sender);
    void ApplyBtnClick(QObject* Sender);
    void resetBtnClick(QObject* Sender);
    bool displayFromMat(const QImage& picture);

private:
    void Initialise();
    QImage source_;
    QImage result_;
};

extern TremoveBackgroundForm* removeBackgroundForm;
