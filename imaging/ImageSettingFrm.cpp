/*
 * Previews the picture or movie of one slot and, on OK, keeps, replaces or releases it. What the
 * slot will hold is read from three places: text in ImagePathEdit means the stored reference is
 * kept, otherwise a picture in Image or a file name in MediaPlayer is new content, and with none
 * of them the slot is released. FormShow sets this state from PhotoRefPath and the buttons change
 * it. Nothing reaches the slot before OkBtnClick, which stores the new file first and then reports
 * through PhotographIntake or PhotographRelease.
 */
#include "imaging/ImageSettingFrm.h"

#include "foundation/nsLib.h"
#include "imaging/ImageFrm.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/MediaType.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Wait.h"
#include "platform/vcl/WholeFile.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QScopedValueRollback>

#include <optional>

using namespace Qt::StringLiterals;

TImageSettingForm* ImageSettingForm = nullptr;

namespace {

constexpr QStringView kNoImage = u"画像/動画未設定";
// How long a movie may take to show its first frame; one that shows none by then is taken as
// one that cannot be played.
constexpr int kMovieAnswerMs = 10000;

// Writes the picture in the format of the path's extension; false with the writer's reason.
bool WritePicture(const QImage& picture, const QString& path, const char* format, QString& reason)
{
    return vcl::WriteFileWhole(
        path,
        [&](QIODevice& device, QString& why) {
            // The format argument, not the path, decides the encoding, so callers have to pass a
            // pair that agrees.
            QImageWriter writer(&device, format);
            if (writer.write(picture))
                return true;
            // The text has to be fetched while the writer still exists; it reaches the caller
            // through reason.
            why = writer.errorString();
            return false;
        },
        &reason);
}

} // namespace

// Everything but PNG and JPEG gives "bmp". OkBtnClick chooses the file extension by the same rule,
// and the two must stay in step.
const char* TImageSettingForm::FormatOf(int imageType)
{
    return imageType == Tavrel::itPNG ? "png" : imageType == Tavrel::itJPEG ? "jpg" : "bmp";
}

TImageSettingForm::TImageSettingForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ImageSettingForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(376, 267);
    SetCaption(u"商品画像/動画設定"_s);
    setFont(vcl::PixelFont(u"Tahoma"_s, 11).Qt);
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };

    ImagePanel = vcl::Place<TPanel>(this, {8, 8, 120, 120});
    ImagePanel->setObjectName(u"ImagePanel"_s);
    ImagePanel->SetBevelOuter(bvLowered);
    // Without this Qt would not paint the white Window colour set below.
    ImagePanel->setAutoFillBackground(true);
    QPalette white = ImagePanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    ImagePanel->setPalette(white);
    Image = new TClickImage(ImagePanel);
    Image->setObjectName(u"Image"_s);
    Image->setGeometry(0, 0, 120, 120);
    Image->SetStretch(true);
    // A click on the preview does the same as the full-size button.
    Image->OnClick = [this] { ViewBtnClick(Image); };
    Image->OnRightDown = [this](const QPoint& at) {
        // The menu entries all deal with a picture, so there is no menu without one.
        if (!HasPicture())
            return;
        PopupMenuPopup();
        PopupMenu->popup(at);
    };
    MediaPlayer = new media::TMoviePlayer(this);
    MediaPlayer->OnNotify = [this] { vcl::CallFromQt([this] { MediaPlayerNotify(); }); };

    // The buttons of the right column differ only in top, caption and handler. The inner lambda
    // captures handler by value because the click comes long after this local has gone.
    const auto button = [this](int top, const UnicodeString& caption, void (TImageSettingForm::*handler)(QObject*)) {
        TButton* b = vcl::Place<TButton>(this, {140, top, 228, 25}, caption);
        b->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
        return b;
    };
    ImgSettingBtn = button(8, u"画像/動画を開く"_s, &TImageSettingForm::ImgSettingBtnClick);
    PasteBtn = button(36, u"画像の貼り付け"_s, &TImageSettingForm::PasteBtnClick);
    ScanerBtn = button(64, u"スキャナから取込"_s, &TImageSettingForm::ScanerBtnClick);
    WEBCameraBtn = button(92, u"WEBカメラから取込"_s, &TImageSettingForm::WEBCameraBtnClick);
    removeBackgroundBtn = button(120, u"背景除去"_s, &TImageSettingForm::removeBackgroundBtnClick);
    ImgReleaseBtn = button(148, u"画像/動画の解除"_s, &TImageSettingForm::ImgReleaseBtnClick);
    ViewBtn = vcl::Place<TButton>(this, {8, 136, 120, 25}, u"原寸表示"_s);
    ViewBtn->OnClick = [this](QObject* s) { ViewBtnClick(s); };

    ImagePathEdit = vcl::Place<TEdit>(this, {8, 190, 280, 21});
    ImagePathEdit->setObjectName(u"ImagePathEdit"_s);
    ImagePathEdit->SetReadOnly(true);
    CopyPathBtn = vcl::Place<TButton>(this, {294, 188, 74, 25}, u"パスコピー"_s);
    CopyPathBtn->OnClick = [this](QObject* s) { CopyPathBtnClick(s); };
    OkBtn = vcl::Place<TButton>(this, {188, 228, 86, 30}, u"OK"_s);
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {282, 228, 86, 30}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    // Closes the dialog through the button's own result, so cancel needs no handler; FormClose
    // does the clean-up.
    CancelBtn->ModalResult = mrCancel;

    PopupMenu = new QMenu(this);
    SaveToFileMenu = PopupMenu->addAction(u"ファイルへの保存(&S)"_s);
    CopyToClipBoardMenu = PopupMenu->addAction(u"クリップボードにコピー(&C)"_s);
    PopupMenu->addSeparator();
    EditImageMenu = PopupMenu->addAction(QString());
    MspaintEditMenu = PopupMenu->addAction(u"ペイントブラシで編集(&P)"_s);
    ImgEditAppMenu = PopupMenu->addAction(u"画像編集ソフトの設定(&I)"_s);
    vcl::ConnectHandler(SaveToFileMenu, &QAction::triggered, this, [this] { SaveToFileMenuClick(); });
    vcl::ConnectHandler(CopyToClipBoardMenu, &QAction::triggered, this, [this] { CopyToClipBoardMenuClick(); });
    vcl::ConnectHandler(EditImageMenu, &QAction::triggered, this, [this] { EditImageMenuClick(); });
    vcl::ConnectHandler(MspaintEditMenu, &QAction::triggered, this, [this] { MspaintEditMenuClick(); });
    vcl::ConnectHandler(ImgEditAppMenu, &QAction::triggered, this, [this] { ImgEditAppMenuClick(); });
    ShowNothing();
}

// ---------------------------------------------------------------------------------------------
// Content

void TImageSettingForm::SetPicture(const QImage& picture)
{
    // The picture is changed in place, so the control has to be told by PictureChanged.
    Image->Picture().Bitmap() = picture;
    Image->PictureChanged();
    // Drawn proportionally, centred in the panel.
    const QSize size = picture.size().scaled(ImagePanel->size(), Qt::KeepAspectRatio);
    // Only the control is scaled, the bitmap keeps its full size for saving and viewing. In a
    // 120x120 panel an 800x600 picture is drawn as 120x90 at (0, 15).
    Image->setGeometry(QRect(QPoint((ImagePanel->width() - size.width()) / 2, (ImagePanel->height() - size.height()) / 2), size));
    ImagePanel->SetCaption({});
}

// Leaves the panel's caption and the player alone; the callers set those as they need.
void TImageSettingForm::ClearPicture()
{
    Image->Picture().Clear();
    Image->PictureChanged();
}

// Does not stop a movie: where one may be playing, ResetPlayer has to come first.
void TImageSettingForm::ShowNothing()
{
    ClearPicture();
    ImagePanel->SetCaption(kNoImage.toString());
}

// On failure the former picture and ImageType stay as they were, and the caller decides what to
// show.
bool TImageSettingForm::LoadPicture(const QString& path)
{
    QImageReader reader(path);
    // The pixels are taken as stored, without applying an orientation noted in the file.
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    SetPicture(picture);
    // The type comes from the extension, not from the content. OkBtnClick uses it to choose the
    // format of the stored file.
    const int type = Tavrel::GetImageType(Tavrel::ExtractFileExt(path));
    // Another format that loads (GIF, TIFF ...) is stored as PNG.
    ImageType = type != Tavrel::itNone ? type : Tavrel::itPNG;
    return true;
}

void TImageSettingForm::StartMovie(const QString& path)
{
    // A picture left here would be taken for the new content, since OkBtnClick asks HasPicture
    // before it looks at the player.
    ClearPicture();
    ImagePanel->SetCaption({});
    // Switched on before Open, so that an early failure is reported as well.
    MediaPlayer->Notify = true;
    MediaPlayer->SetDisplay(ImagePanel);
    MediaPlayer->SetFileName(path);
    MediaPlayer->Open();
    MediaPlayer->SetDisplayRect(QRect(0, 0, ImagePanel->width() - 1, ImagePanel->height() - 1));
    // Returning from here does not mean the movie plays: the result comes later, through
    // MediaPlayerNotify or the wait in PlayMovie.
    MediaPlayer->Play();
    MediaPlayer->SetVolume(0);
}

// Starts a movie and waits for the proof that it can be played. False covers a failure as well as
// no answer in time; the player is then reset, and the panel is left blank because StartMovie has
// already removed the picture and the caption.
bool TImageSettingForm::PlayMovie(const QString& path)
{
    StartMovie(path);
    // The player tells a failure or its first frame later, from its own threads; a failure
    // is told here, not by the notification.
    const QScopedValueRollback awaiting(awaitingMovie_, true);
    vcl::Wait wait;
    // A valid video size stands for a playable movie. The wait ends early on either answer, and
    // answered is false only when the time has run out.
    const bool answered = wait.Until([this] { return MediaPlayer->Failed() || MediaPlayer->VideoSize().isValid(); },
                                     kMovieAnswerMs);
    if (answered && !MediaPlayer->Failed())
        return true;
    ResetPlayer();
    return false;
}

// Notifications go off first, so that closing raises none. The emptied file name is what
// OkBtnClick and ViewBtnClick read as "no movie".
void TImageSettingForm::ResetPlayer()
{
    MediaPlayer->Notify = false;
    MediaPlayer->Close();
    MediaPlayer->SetDisplay(nullptr);
    MediaPlayer->SetFileName({});
}

void TImageSettingForm::MediaPlayerNotify()
{
    if (MediaPlayer->Failed()) {
        // PlayMovie is waiting and sees the failure itself; the player is left untouched for it,
        // and no message appears here.
        if (awaitingMovie_)
            return;
        // A movie that cannot be played (a stored one whose file is gone, say) is told, not
        // left as a black panel; the slot's reference stays for OK.
        const QString file = MediaPlayer->FileName();
        // The name was taken beforehand because this empties it. Resetting ahead of the message
        // also turns the notifications off, so the failure is not told again while the box is
        // open.
        ResetPlayer();
        ShowNothing();
        const QStringView text = QFileInfo::exists(file) ? QStringView(u"動画ファイル[%s]を再生できません。")
                                                         : QStringView(u"動画ファイル[%s]が見つかりません。");
        nsLib::ErrMsgBox(this, text, file);
        return;
    }
    // The preview loops like the viewer, and the sound is turned off anew for each round.
    if (MediaPlayer->AtEnd()) {
        MediaPlayer->Rewind();
        MediaPlayer->Play();
        MediaPlayer->SetVolume(0);
    }
    // Needed after each notification so that the next end of the movie is told too.
    MediaPlayer->Notify = true;
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void TImageSettingForm::FormShow(QObject* /*Sender*/)
{
    // With EditEnable false the dialog only shows: everything that changes the content is disabled
    // and OK is hidden, which leaves cancel as the way out.
    for (TButton* b : {ImgSettingBtn, ImgReleaseBtn, PasteBtn, ScanerBtn, WEBCameraBtn, removeBackgroundBtn})
        b->SetEnabled(EditEnable);
    OkBtn->SetVisible(EditEnable);
    if (PhotoRefPath.isEmpty()) {
        ResetPlayer();
        ShowNothing();
        ImagePathEdit->SetText({});
        return;
    }
    ImagePanel->SetCaption({});
    // PhotoRefPath is the reference kept in the slot; the full path is used for loading and for
    // the path shown.
    const QString full = Tavrel::GetImageFullPath(PhotoRefPath);
    // Whatever is not an image by its extension goes to the player, which then reports what it
    // cannot play.
    if (Tavrel::GetMediaType(Tavrel::ExtractFileExt(full)) == Tavrel::mtImage) {
        ResetPlayer();
        if (!LoadPicture(full))
            ShowNothing();
        // Set even if the picture could not be loaded. The text marks the slot's reference as
        // unchanged, so OK keeps it and does not release the slot over an unreadable file.
        ImagePathEdit->SetText(full);
        return;
    }
    // A movie that cannot be played is told when the player says so (MediaPlayerNotify).
    StartMovie(full);
    ImagePathEdit->SetText(full);
}

void TImageSettingForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    ResetPlayer();
    RemoveEditedTemps();
    // The viewer is a separate window, possibly not created yet, and should not outlive this
    // dialog on the screen.
    if (ImageForm && ImageForm->isVisible())
        ImageForm->Close();
}

// Empties the preview only. The slot itself is released when OK finds no path, picture or movie,
// so cancel still keeps the old content.
void TImageSettingForm::ImgReleaseBtnClick(QObject* /*Sender*/)
{
    ResetPlayer();
    ImagePathEdit->SetText({});
    ShowNothing();
}

// ---------------------------------------------------------------------------------------------
// Viewing, copying, saving

void TImageSettingForm::ViewBtnClick(QObject* /*Sender*/)
{
    if (!ImageForm)
        return;
    // A file name in the player means that the preview is a movie; this is asked before the
    // picture.
    if (!MediaPlayer->FileName().isEmpty()) {
        const QString file = MediaPlayer->FileName();
        // One movie plays at a time: the viewer's, then the preview's again.
        MediaPlayer->Close();
        ImageForm->MovieFileName = file;
        ImageForm->ShowModal();
        // ShowModal returns when the viewer is closed. The name is cleared so that the next
        // picture is not opened as a movie, and the preview then starts again from the beginning.
        ImageForm->MovieFileName.clear();
        StartMovie(file);
        return;
    }
    ImageForm->MovieFileName.clear();
    if (!HasPicture())
        return;
    // Handed over before ShowModal, because the viewer's FormShow takes its window size from this
    // picture.
    ImageForm->Image->Picture() = Image->Picture();
    ImageForm->Image->PictureChanged();
    ImageForm->ShowModal();
}

void TImageSettingForm::CopyPathBtnClick(QObject* /*Sender*/)
{
    QApplication::clipboard()->setText(ImagePathEdit->Text());
}

void TImageSettingForm::SaveToFileMenuClick()
{
    // The box returns 0 for yes; any other answer stops the save.
    if (nsLib::YesNoMsgBox(this, u"画像をJpegファイルに保存します、よろしいですか") != 0)
        return;
    shell::SaveFilePickRequest request;
    request.owner = this;
    request.filter = u"JPEG イメージファイル (*.jpg)|*.jpg"_s;
    std::optional<QString> chosen = shell::PickSaveFile(request);
    if (!chosen)
        return;
    // A name typed as "photo" becomes "photo.jpg"; one that has an extension is kept.
    if (QFileInfo(*chosen).suffix().isEmpty())
        *chosen += u".jpg"_s;
    QString reason;
    if (!WritePicture(Image->Picture().BitmapView(), *chosen, "jpg", reason))
        nsLib::FailureMsgBox(this, u"画像の保存に失敗しました", reason);
}

void TImageSettingForm::CopyToClipBoardMenuClick()
{
    if (!HasPicture()) {
        nsLib::ErrMsgBox(this, u"画像のクリップボードへのコピーに失敗しました");
        return;
    }
    QApplication::clipboard()->setImage(Image->Picture().BitmapView());
}

// ---------------------------------------------------------------------------------------------
// OK

void TImageSettingForm::OkBtnClick(QObject* /*Sender*/)
{
    // Why no name could be given for the new file. A folder that refused it is a failed save,
    // told with the system's reason; the texts about folders are for folders that are missing.
    const auto storageBox = [this](bool movie, const vcl::FailureWatch& watch) {
        // Relies on the code that GetSaveImageRefPath left in Err_GetSaveImageRefPath, so it has
        // to be called right after that function returned an empty reference.
        if (Err_GetSaveImageRefPath == Tavrel::srFileRefused) {
            nsLib::FailureMsgBox(this, movie ? u"動画の保存に失敗しました" : u"画像の保存に失敗しました", watch.Reason());
            return;
        }
        static const QStringView pictureTexts[] = {u"画像を保存するフォルダが見つかりません。", u"画像を保存する初期フォルダの作成に失敗しました。",
                                                   u"画像を保存するフォルダの一覧取得に失敗しました。", u"画像を保存するフォルダの新規作成に失敗しました。"};
        static const QStringView movieTexts[] = {u"動画を保存するフォルダが見つかりません。", u"動画を保存する初期フォルダの作成に失敗しました。",
                                                 u"動画を保存するフォルダの一覧取得に失敗しました。", u"動画を保存するフォルダの新規作成に失敗しました。"};
        // Codes 1 to 3 choose their own text, and any other code falls back to the first: 2 tells
        // that the folders could not be listed, 0 or 9 that the folder was not found.
        const int reason = Err_GetSaveImageRefPath >= 1 && Err_GetSaveImageRefPath <= 3 ? Err_GetSaveImageRefPath : 0;
        nsLib::ErrMsgBox(this, (movie ? movieTexts : pictureTexts)[reason]);
    };
    // The stored reference is still in place: it is handed back as it is and no file is written,
    // even when the preview could not show it.
    if (!ImagePathEdit->Text().isEmpty()) {
        ResetPlayer();
        if (PhotographIntake)
            PhotographIntake(PhotoIndex, PhotoRefPath);
    } else if (HasPicture()) {
        // A type outside the known range is stored as PNG, which loses nothing of the picture.
        const int type = ImageType >= Tavrel::itBMP && ImageType <= Tavrel::itPNG ? ImageType : Tavrel::itPNG;
        const QString ext = type == Tavrel::itPNG ? u".png"_s : type == Tavrel::itJPEG ? u".jpg"_s : u".bmp"_s;
        // Created before the call whose failure it has to explain; made afterwards it would have
        // nothing to report.
        const vcl::FailureWatch watch;
        const UnicodeString ref = Tavrel::GetSaveImageRefPath(ext);
        // Returning without a modal result keeps the dialog open with its picture, so OK can be
        // tried again.
        if (ref.isEmpty()) {
            storageBox(false, watch);
            return;
        }
        QString reason;
        if (!WritePicture(Image->Picture().BitmapView(), Tavrel::GetImageFullPath(ref), FormatOf(type), reason)) {
            QFile::remove(Tavrel::GetImageFullPath(ref)); // the name claimed for it
            nsLib::FailureMsgBox(this, u"画像の保存に失敗しました", reason);
            return;
        }
        // The slot gets the short reference, not the full path, and only once the file is
        // complete; a failed save leaves the slot as it was.
        if (PhotographIntake)
            PhotographIntake(PhotoIndex, ref);
    } else if (MediaPlayer->FileName().isEmpty()) {
        // No path, no picture and no movie: the person has emptied the slot.
        if (PhotographRelease)
            PhotographRelease(PhotoIndex);
    } else {
        const vcl::FailureWatch watch;
        // A movie is copied as it is, so it keeps its own extension where a picture gets one from
        // its type.
        const UnicodeString ref = Tavrel::GetSaveImageRefPath(Tavrel::ExtractFileExt(MediaPlayer->FileName()));
        if (ref.isEmpty()) {
            storageBox(true, watch);
            return;
        }
        // Kept in a local because ResetPlayer empties the player's name, while both the copy and
        // the restart after a failure need it.
        const QString source = MediaPlayer->FileName();
        const QString target = Tavrel::GetImageFullPath(ref);
        // The player lets go of the movie before the copy starts.
        ResetPlayer();
        // Written over the file that claims the name, never removing it first: the name stays
        // this copy's while the movie is copied.
        QString reason;
        if (!vcl::CopyFileWhole(source, target, &reason)) {
            // Gives up the claimed name, so that no incomplete entry stays in the folder; the
            // preview then restarts from the source, which makes the movie the pending content
            // again.
            QFile::remove(target);
            nsLib::FailureMsgBox(this, u"動画の保存に失敗しました", reason);
            StartMovie(source);
            return;
        }
        if (PhotographIntake)
            PhotographIntake(PhotoIndex, ref);
    }
    // Reached only when the content was kept, stored or released; every failure above has returned
    // and left the dialog open.
    SetModalResult(mrOk);
}
