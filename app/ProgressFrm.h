#pragma once
// The window shown while a project loads: a short logo animation, the program's name and
// version, and a progress line. Made and freed by the load itself.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/StdCtrls.h"

class TAALabel;
class TImage;
class TnsPaintBox;

class TProgressForm : public TForm {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);

    TnsPaintBox* BackImage = nullptr;
    TImage* nsPaintBox = nullptr; // the logo
    TAALabel* T1 = nullptr;
    TAALabel* T2 = nullptr;
    TAALabel* T3 = nullptr;
    TAALabel* T4 = nullptr;
    TLabel* VerLbl = nullptr;
    TLabel* BaseLabel = nullptr;
    TLabel* ProgressLabel = nullptr;
    TTimer* DispLogoTimer = nullptr;
    TImageList ImageList1; // the logo's frames

    void FormShow(QObject* Sender);
    void DispLogoTimerTimer(QObject* Sender);

    // The progress line shows `percent` of the base line's width.
    void Progress(int percent);
    // Starts the logo animation shortly.
    void DispLogoInterface();
    // Whether the animation has come far enough for the load to start.
    bool LogoDone() const { return logoDone_; }

private:
    void ShowLogoFrame(int frame);

    int backLeft_ = 0;
    int backTop_ = 0;
    int logoWidth_ = 0;
    int logoHeight_ = 0;
    bool logoDone_ = false;
};
