#pragma once
// The external image editor that the image dialog offers in its picture menu: a name for
// the menu and the program to start.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UnicodeString.h"

#include <utility>

class TImageEditSettingForm : public TForm {
    Q_OBJECT
public:
    explicit TImageEditSettingForm(QWidget* parent = nullptr);

    TEdit* ImgEditAppNameEdit = nullptr;
    TEdit* ImgEditAppPathEdit = nullptr;
    TButton* RefBtn = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);

private:
    // The name and path as the dialog showed them.
    std::pair<UnicodeString, UnicodeString> shown_;
};

extern TImageEditSettingForm* ImageEditSettingForm;
