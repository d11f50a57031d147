#pragma once
// A plain name dialog beside the one-line input dialog; the program does not open it.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UnicodeString.h"

class TFolderNameForm : public TForm {
    Q_OBJECT
public:
    explicit TFolderNameForm(QWidget* parent = nullptr);

    TLabel* NameLabel = nullptr;
    TEdit* FolderNameEdit = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;

    bool setFolderName(const UnicodeString& name);
    UnicodeString getFolderName() const;
    bool setTitle(const UnicodeString& title);

    void FormShow(QObject* Sender);
    void OkButtonClick(QObject* Sender);
};
