/*
 * Shows one picture at full size or plays one movie in a loop. FormShow chooses by the player's
 * file name, which it takes from MovieFileName: with a name the movie is started and FitToMovie
 * later sizes the window, without one the window takes the size of the picture. FormClose empties
 * both the picture and the player, so the caller has to set the content again before each showing.
 */
#include "imaging/ImageFrm.h"

#include "foundation/nsLib.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Placement.h"
#include "platform/vcl/VirtualKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

TImageForm* ImageForm = nullptr;

TImageForm::TImageForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ImageForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    SetCaption(u"画像/動画表示"_s);
    SetClientSize(320, 240);
    // Lets the form see keys ahead of its controls, so Escape reaches FormKeyDown.
    KeyPreview = true;
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };

    Panel = new TPanel(this);
    Panel->setObjectName(u"Panel"_s);
    Panel->SetBevelOuter(bvNone);
    Panel->setGeometry(rect());
    Image = new TClickImage(Panel);
    Image->setObjectName(u"Image"_s);
    Image->setGeometry(0, 0, 0, 0);
    Image->SetAutoSize(true);
    Image->SetStretch(true);

    MediaPlayer = new media::TMoviePlayer(this);
    MediaPlayer->OnNotify = [this] { vcl::CallFromQt([this] { MediaPlayerNotify(); }); };

    PopupMenu = new QMenu(this);
    CopyToClipboardMenu = PopupMenu->addAction(u"クリップボードにコピー(&C)"_s);
    PopupMenu->addSeparator();
    CloseMenu = PopupMenu->addAction(u"閉じる(&X)"_s);
    vcl::ConnectHandler(CopyToClipboardMenu, &QAction::triggered, this, [this] { CopyToClipboardMenuClick(); });
    vcl::ConnectHandler(CloseMenu, &QAction::triggered, this, [this] { CloseMenuClick(); });
    Image->OnRightDown = [this](const QPoint& at) { PopupMenu->popup(at); };
}

void TImageForm::FormShow(QObject* /*Sender*/)
{
    // The player is closed before it gets another file name, so the open movie and the name stay
    // in step.
    if (!MovieFileName.isEmpty() && MediaPlayer->FileName() != MovieFileName) {
        MediaPlayer->Close();
        MediaPlayer->SetFileName(MovieFileName);
    }
    if (!MediaPlayer->FileName().isEmpty()) {
        Image->setVisible(false);
        // The viewer takes input and the movie plays at once; the window takes the movie's
        // size when the player tells it, which a movie it cannot read never does.
        SetClientSize(kMovieFallbackSize.width(), kMovieFallbackSize.height());
        Panel->setGeometry(rect());
        MediaPlayer->SetDisplayRect(rect());
        MediaPlayer->SetDisplay(Panel);
        // Connected before Open and Play, so that a size told early is not missed.
        MediaPlayer->OnVideoSize = [this] { FitToMovie(); };
        if (!MediaPlayer->IsOpen())
            MediaPlayer->Open();
        MediaPlayer->Play();
        MediaPlayer->SetVolume(0);
        // Covers a player that knows its size already; otherwise FitToMovie returns at once and
        // OnVideoSize calls it later.
        FitToMovie();
        MediaPlayer->Notify = true;
        return;
    }
    // An empty picture would give a window of size 0, so each side is at least 1.
    const QSize size(std::max(1, Image->Picture().Width()), std::max(1, Image->Picture().Height()));
    SetClientSize(size.width(), size.height());
    Panel->setGeometry(rect());
    Image->setVisible(true);
    Image->setGeometry(QRect(QPoint(0, 0), size));
}

void TImageForm::FitToMovie()
{
    const QSize movie = MediaPlayer->VideoSize();
    // The size is invalid until the player has read the movie, and a late answer may find the
    // window closed.
    if (!movie.isValid() || !isVisible())
        return;
    // Within the screen's free area, frame included; a larger movie is shown smaller, whole.
    const QSize room = vcl::WorkArea(this).size() - (frameGeometry().size() - size());
    // boundedTo equals the movie only if it fits both ways, so a small movie is not enlarged. With
    // room for 1900x1000, a 3840x2160 movie becomes 1777x1000, the height being the tighter limit.
    const QSize size = movie.boundedTo(room) == movie ? movie : movie.scaled(room, Qt::KeepAspectRatio);
    SetClientSize(size.width(), size.height());
    Panel->setGeometry(rect());
    MediaPlayer->SetDisplayRect(rect());
    vcl::CentreOnScreen(this);
}

void TImageForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    Image->Picture().Clear();
    Image->PictureChanged();
    // Both callbacks are switched off before the player is closed, so that closing cannot start
    // the loop again or resize a window that is going away.
    MediaPlayer->Notify = false;
    MediaPlayer->OnVideoSize = nullptr;
    MediaPlayer->Close();
    MediaPlayer->SetDisplay(nullptr);
    // An empty name is what makes the next FormShow take the picture branch.
    MediaPlayer->SetFileName({});
}

void TImageForm::FormKeyDown(QObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    if (Key == VK_ESCAPE)
        Close();
}

// Hands the key straight to FormKeyDown and does not call the base class, so the key is handled
// once; accepting the event keeps it from travelling on to the parent.
void TImageForm::keyPressEvent(QKeyEvent* event)
{
    Word key = vcl::VirtualKeyOf(*event);
    const TShiftState shift = vcl::ShiftStateOf(*event);
    vcl::CallFromQt([&] { FormKeyDown(this, key, shift); });
    event->accept();
}

void TImageForm::CopyToClipboardMenuClick()
{
    const QImage& picture = Image->Picture().BitmapView();
    if (picture.isNull()) {
        nsLib::ErrMsgBox(this, u"画像のクリップボードへのコピーに失敗しました");
        return;
    }
    QApplication::clipboard()->setImage(picture);
}

void TImageForm::CloseMenuClick()
{
    Close();
}

void TImageForm::MediaPlayerNotify()
{
    // Rewinding and playing again at the end is what makes the loop.
    if (MediaPlayer->AtEnd()) {
        MediaPlayer->Rewind();
        MediaPlayer->Play();
    }
    // Asked for again after every notification, or the loop would stop after one round; a failed
    // player gets no further ones.
    MediaPlayer->Notify = !MediaPlayer->Failed();
}
