#include "imaging/RemoveBackgroundFrm.h"

#include "foundation/nsLib.h"
#include "imaging/ImagingLinks.h"
#include "imaging/TempPicture.h"
#include "model/imaging/Codecs.h"
#include "platform/shell/KnownFolders.h"
#include "platform/shell/ProgramStart.h"
#include "platform/vcl/Place.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

using namespace Qt::StringLiterals;

TremoveBackgroundForm* removeBackgroundForm = nullptr;

void TCanvasPanel::paintEvent(QPaintEvent* event)
{
    if (Canvas.isNull()) {
        TPanel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, Canvas);
}

namespace Tavrel {

QRect CanvasPlace(const QSize& picture, const QSize& panel)
{
    const qint64 w = picture.width();
    const qint64 h = picture.height();
    const qint64 W = panel.width();
    const qint64 H = panel.height();
    QSize size = picture;
    if (w > W || h > H) {
        if (h * W < w * H)
            size = QSize(static_cast<int>(W), static_cast<int>(h * W / w));
        else
            size = QSize(static_cast<int>(w * H / h), static_cast<int>(H));
    }
    return {QPoint((panel.width() - size.width()) / 2, (panel.height() - size.height()) / 2), size};
}

QImage MakeCanvas(const QImage& picture, const QSize& panel)
{
    QImage canvas(panel, QImage::Format_RGB888);
    canvas.fill(QColor(192, 192, 192));
    if (picture.isNull())
        return canvas;
    const QRect place = CanvasPlace(picture.size(), panel);
    QPainter painter(&canvas);
    painter.drawImage(place.topLeft(), place.size() == picture.size() ? picture : picture.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return canvas;
}

QString PythonInterpreter()
{
    // Debian's interpreter, whose OpenCV and NumPy the install step provides: a Python of the
    // user's own standing first on PATH may lack them.
    return u"/usr/bin/python3"_s;
}

QString RembgScriptPath()
{
    const QString beside = QDir(shell::ProgramFolder()).filePath(u"tv_rembg/main.py"_s);
    return QFile::exists(beside) ? beside : QStringLiteral(TAVREL_REMBG_SCRIPT);
}

} // namespace Tavrel

namespace {

// The picture of a file as the panel shows it: a four-channel one flattened onto white, as
// the photo slots' thumbnails are; null when it cannot be read.
QImage ReadFlat(const QString& path)
{
    if (path.isEmpty())
        return {};
    return Tavrel::ReadFlatPicture(QFile::encodeName(path).toStdString());
}

} // namespace

TremoveBackgroundForm::TremoveBackgroundForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"removeBackgroundForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(797, 575);
    SetCaption(u"背景除去"_s);
    setFont(vcl::PixelFont(u"Tahoma"_s, 11).Qt);
    OnShow = [this](QObject* s) { FormShow(s); };

    SrcPanel = vcl::Place<TCanvasPanel>(this, {0, 0, 797, 522});
    SrcPanel->setObjectName(u"SrcPanel"_s);
    SrcPanel->SetBevelOuter(bvNone);
    resetBtn = vcl::Place<TButton>(this, {8, 533, 110, 32}, u"リセット"_s);
    resetBtn->OnClick = [this](QObject* s) { resetBtnClick(s); };
    ApplyBtn = vcl::Place<TButton>(this, {443, 533, 110, 32}, u"商品画像に適用"_s);
    ApplyBtn->OnClick = [this](QObject* s) { ApplyBtnClick(s); };
    removeBackgroundBtn = vcl::Place<TButton>(this, {561, 533, 110, 32}, u"背景除去"_s);
    removeBackgroundBtn->OnClick = [this](QObject* s) { removeBackgroundBtnClick(s); };
    closeBtn = vcl::Place<TButton>(this, {679, 533, 110, 32}, u"閉じる"_s);
    closeBtn->SetCancel(true);
    closeBtn->ModalResult = mrCancel;
}

void TremoveBackgroundForm::FormShow(QObject* /*Sender*/)
{
    Initialise();
}

void TremoveBackgroundForm::Initialise()
{
    SrcPanel->Canvas = Tavrel::MakeCanvas({}, SrcPanel->size());
    source_ = ReadFlat(SrcImagePath);
    if (source_.isNull() || source_.width() == 0 || source_.height() == 0) {
        nsLib::ErrMsgBox(this, u"画像の取り込みに失敗しました。\n処理を中止します。");
        SetModalResult(mrCancel);
        return;
    }
    static_cast<void>(displayFromMat(source_)); // always true
    if (!DstImagePath.isEmpty() && QFile::exists(DstImagePath))
        QFile::remove(DstImagePath);
    DstImagePath.clear();
    result_ = QImage();
    removeBackgroundBtn->SetEnabled(true);
    ApplyBtn->SetEnabled(false);
    resetBtn->SetEnabled(false);
}

bool TremoveBackgroundForm::displayFromMat(const QImage& picture)
{
    SrcPanel->Canvas = Tavrel::MakeCanvas(picture, SrcPanel->size());
    SrcPanel->update();
    return true;
}

void TremoveBackgroundForm::removeBackgroundBtnClick(QObject* /*Sender*/)
{
    // 閉じる stays the one control that works while the tool runs: it ends the tool.
    for (TButton* button : {removeBackgroundBtn, ApplyBtn, resetBtn})
        button->SetEnabled(false);
    const Tavrel::ImagingLinks& links = Tavrel::GetImagingLinks();
    if (links.ShowWaitPanel)
        links.ShowWaitPanel(this);
    // A new name of our own making: the tool overwrites it.
    DstImagePath = Tavrel::CreateTempPictureFile(u".png"_s);
    shell::StartFailure failure;
    if (DstImagePath.isEmpty())
        failure = {shell::StartFailure::Kind::NotStarted, u"一時ファイルを作成できません。"_s};
    else
        static_cast<void>(shell::StartProgram({Tavrel::PythonInterpreter(), {Tavrel::RembgScriptPath(), SrcImagePath, DstImagePath},
                                               true, closeBtn, &failure})); // the failure says how it ended
    // The boxes come after the wait panel has gone: it stays on top and would hide them.
    if (links.HideWaitPanel)
        links.HideWaitPanel();
    removeBackgroundBtn->SetEnabled(true);
    using Kind = shell::StartFailure::Kind;
    if (failure.kind == Kind::Cancelled)
        return; // 閉じる was pressed: the tool has ended and the dialog closes
    if (failure.kind == Kind::NotStarted) {
        nsLib::FailureMsgBox(this, u"rembgの使用中にエラーが発生しました、\npython、rembgが正しくインストールされているか確認して下さい。",
                             failure.reason);
        return;
    }
    // A tool that failed leaves no result to trust, whatever its file holds.
    result_ = failure.kind == Kind::None ? ReadFlat(DstImagePath) : QImage();
    if (result_.isNull()) {
        nsLib::FailureMsgBox(this, u"rembgから実行結果が出力されていませんでした、\npython、rembgが正しくインストールされているか確認して下さい。",
                             failure.reason);
        return;
    }
    static_cast<void>(displayFromMat(result_)); // always true
    ApplyBtn->SetEnabled(true);
    resetBtn->SetEnabled(true);
}

void TremoveBackgroundForm::ApplyBtnClick(QObject* /*Sender*/)
{
    SetModalResult(mrOk);
}

void TremoveBackgroundForm::resetBtnClick(QObject* /*Sender*/)
{
    Initialise();
}
