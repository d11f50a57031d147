#pragma once
// A plain name dialog beside the one-line input dialog; the program does not open it.
#include "platform/vcl/Forms.h"
#include "platform/vcl/UnicodeString.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFolderNameForm : public TForm {
    Q_OBJECT
public:
    explicit TFolderNameForm(QWidget* parent = nullptr);

    QLabel* NameLabel = nullptr;
    QLineEdit* FolderNameEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    bool setFolderName(const UnicodeString& name);
    UnicodeString getFolderName() const;
    bool setTitle(const UnicodeString& title);

    void FormShow();
    void OkButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
};
