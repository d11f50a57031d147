#pragma once
// Which fields of a goods-master row a new stock entry takes; opened by the goods master
// window.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <vector>

class TReflectSettingForm : public TForm {
    Q_OBJECT
public:
    explicit TReflectSettingForm(QWidget* parent = nullptr);

    // In the order of the copy flags' table (mainwindow/ReflectFlags.h).
    std::vector<TCheckBox*> FlagBoxes;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    void OkBtnClick(QObject* Sender);
};

extern TReflectSettingForm* ReflectSettingForm;
