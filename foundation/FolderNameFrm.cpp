#include "foundation/FolderNameFrm.h"

#include "foundation/nsLib.h"
#include "platform/vcl/Trim.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFolderNameForm::TFolderNameForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FolderNameForm"));
    setFixedSize(315, 95);
    setWindowTitle(QStringLiteral("FolderNameForm"));

    NameLabel = new QLabel(QStringLiteral("名前"), this);
    NameLabel->move(9, 16);

    FolderNameEdit = new QLineEdit(this);
    FolderNameEdit->setGeometry(52, 13, 253, 21);
    FolderNameEdit->setMaxLength(32);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setGeometry(104, 51, 100, 34);
    OkButton->setDefault(true);

    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setGeometry(205, 51, 100, 34);
    CancelButton->setAutoDefault(false);

    connect(OkButton, &QPushButton::clicked, this, &TFolderNameForm::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

bool TFolderNameForm::setFolderName(const UnicodeString& name)
{
    FolderNameEdit->setText(name);
    return true;
}

UnicodeString TFolderNameForm::getFolderName() const
{
    return vcl::Trim(FolderNameEdit->text());
}

bool TFolderNameForm::setTitle(const UnicodeString& title)
{
    setWindowTitle(vcl::Trim(title));
    return true;
}

void TFolderNameForm::FormShow()
{
    FolderNameEdit->setFocus();
}

void TFolderNameForm::OkButtonClick()
{
    if (getFolderName().isEmpty()) {
        nsLib::ErrMsgBox(this, u"名前が入力されていません。");
        return;
    }
    SetModalResult(mrOk);
}

void TFolderNameForm::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    FormShow();
}
