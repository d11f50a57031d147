#pragma once
// The image and movie dialog of a photo slot: the slot is filled from a file, the
// clipboard, a scanner or a camera, freed of its background or edited, viewed, saved or
// emptied; OK stores new content under the project's IMAGE folders and hands the slot's
// reference back through the two callbacks the caller set.
#include "imaging/ClickImage.h"
#include "platform/media/MoviePlayer.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QAction>
#include <QImage>
#include <QMenu>

#include <functional>
#include <vector>

class TImageSettingForm : public TForm {
    Q_OBJECT
public:
    explicit TImageSettingForm(QWidget* parent = nullptr);

    // Set by the caller before every showing.
    int PhotoIndex = 0;          // the slot, 0-2
    UnicodeString PhotoRefPath;  // the slot's stored reference, empty when none
    bool EditEnable = false;     // whether the dialog may change the slot
    QWidget* CallForm = nullptr; // the calling form
    // Called back before the dialog closes with OK: a stored file for the slot, or none.
    std::function<void(int slot, const UnicodeString& relativePath)> PhotographIntake;
    std::function<void(int slot)> PhotographRelease;

    TPanel* ImagePanel = nullptr;
    TClickImage* Image = nullptr;
    media::TMoviePlayer* MediaPlayer = nullptr;
    TEdit* ImagePathEdit = nullptr;
    TButton* ImgSettingBtn = nullptr;
    TButton* PasteBtn = nullptr;
    TButton* ScanerBtn = nullptr;
    TButton* WEBCameraBtn = nullptr;
    TButton* removeBackgroundBtn = nullptr;
    TButton* ImgReleaseBtn = nullptr;
    TButton* ViewBtn = nullptr;
    TButton* CopyPathBtn = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* SaveToFileMenu = nullptr;
    QAction* CopyToClipBoardMenu = nullptr;
    QAction* EditImageMenu = nullptr;
    QAction* MspaintEditMenu = nullptr;
    QAction* ImgEditAppMenu = nullptr;

    // The image type (1 BMP, 2 JPEG, 3 PNG) of the picture shown: the format OK stores.
    int ImageType = 0;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void ImgSettingBtnClick(QObject* Sender);
    void PasteBtnClick(QObject* Sender);
    void ScanerBtnClick(QObject* Sender);
    void WEBCameraBtnClick(QObject* Sender);
    void removeBackgroundBtnClick(QObject* Sender);
    void ImgReleaseBtnClick(QObject* Sender);
    void ViewBtnClick(QObject* Sender);
    void CopyPathBtnClick(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void PopupMenuPopup();
    void SaveToFileMenuClick();
    void CopyToClipBoardMenuClick();
    void EditImageMenuClick();
    void MspaintEditMenuClick();
    void ImgEditAppMenuClick();
    void MediaPlayerNotify();

    // The paint program "ペイントブラシで編集" starts: the first of kolourpaint, mtpaint,
    // pinta and gimp on PATH; empty when none is there.
    static QString PaintProgram();

private:
    bool HasPicture() const { return Image->Picture().HasGraphic(); }
    void SetPicture(const QImage& picture);
    void ClearPicture();
    void ShowNothing();
    // Loads a picture file; false when it is no picture. Its type comes from the extension,
    // and any other loadable format counts as PNG.
    bool LoadPicture(const QString& path);
    void StartMovie(const QString& path);
    // Starts the movie and waits for the player's answer: its first frame, or its failure.
    // False, the player reset, when the movie cannot be played.
    bool PlayMovie(const QString& path);
    void ResetPlayer();
    // Edits a temporary copy of the picture in the program; an edit becomes new content.
    void EditIn(const QString& program);
    static bool SameBytes(const QString& first, const QString& second);
    // The writer's format of an image type: "png", "jpg", or "bmp" for any other.
    static const char* FormatOf(int imageType);
    // Deletes the temporary pictures given to the editor.
    void RemoveEditedTemps();

    std::vector<QString> editedTemps_;
    bool awaitingMovie_ = false; // PlayMovie waits for the player's answer
};

extern TImageSettingForm* ImageSettingForm;
