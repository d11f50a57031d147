#include "foundation/setFolderNameFrm.h"

#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "platform/vcl/Trim.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QFont pixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// Keys the dialog itself handles (its default and cancel buttons, focus moves); they
// never reach the edit's key filter.
bool isDialogKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab
           || key == Qt::Key_Backtab;
}

} // namespace

TsetFolderNameForm::TsetFolderNameForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("setFolderNameForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(340, 122);
    setWindowTitle(QStringLiteral("新しいフォルダ"));
    setFont(pixelFont(QStringLiteral("Tahoma"), 11));

    MessageLabel = new QLabel(QStringLiteral("新しいフォルダ名を入力"), this);
    MessageLabel->setFont(pixelFont(QStringLiteral("Tahoma"), 13));
    MessageLabel->move(3, 16);
    MessageLabel->adjustSize();

    InputItemLabel = new QLabel(QStringLiteral("フォルダ名"), this);
    InputItemLabel->setFont(pixelFont(QStringLiteral("Tahoma"), 13));
    InputItemLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    InputItemLabel->setGeometry(3, 47, 81, 17);

    FolderNameEdit = new QLineEdit(this);
    FolderNameEdit->setGeometry(88, 45, 240, 21);
    FolderNameEdit->setMaxLength(32);
    FolderNameEdit->installEventFilter(this);

    ShipmentChangeBtn = new QPushButton(QStringLiteral("設定"), this);
    ShipmentChangeBtn->setFont(pixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    ShipmentChangeBtn->setGeometry(124, 80, 100, 34);
    ShipmentChangeBtn->setDefault(true);

    CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelBtn->setGeometry(230, 80, 100, 34);
    CancelBtn->setAutoDefault(false);

    connect(ShipmentChangeBtn, &QPushButton::clicked, this, &TsetFolderNameForm::ShipmentChangeBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TsetFolderNameForm::CancelBtnClick);
}

void TsetFolderNameForm::SetInputType(Tavrel::TInputType type)
{
    inputType_ = type;
    const bool filtered = type == Tavrel::itNumber || type == Tavrel::itRealNumber || type == Tavrel::itAlphanumeric;
    FolderNameEdit->setAttribute(Qt::WA_InputMethodEnabled, !filtered);
}

void TsetFolderNameForm::FormShow()
{
    FolderNameEdit->setText(vcl::Trim(AnswerText));
    FolderNameEdit->setFocus();
}

void TsetFolderNameForm::FolderNameEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    switch (inputType_) {
    case Tavrel::itNumber:
        Key = Tavrel::checkNumberKey(Key);
        break;
    case Tavrel::itRealNumber:
        Key = Tavrel::checkRealNumberKey(Key);
        break;
    case Tavrel::itAlphanumeric:
        Key = Tavrel::checkAlphanumericKey(Key);
        break;
    default:
        break;
    }
}

void TsetFolderNameForm::ShipmentChangeBtnClick()
{
    AnswerText = vcl::Trim(FolderNameEdit->text());
    if (!AllowEmpty && AnswerText.isEmpty()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", InputItemLabel->text());
        return;
    }
    SetModalResult(mrOk);
}

void TsetFolderNameForm::CancelBtnClick()
{
    SetModalResult(mrCancel);
}

void TsetFolderNameForm::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    FormShow();
}

bool TsetFolderNameForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FolderNameEdit || event->type() != QEvent::KeyPress)
        return TForm::eventFilter(watched, event);
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const QString typed = keyEvent->text();
    if (typed.isEmpty() || isDialogKey(keyEvent->key()))
        return false;
    QString kept;
    for (const QChar c : typed) {
        char16_t key = c.unicode();
        FolderNameEditKeyPress(FolderNameEdit, key);
        if (key != 0)
            kept += QChar(key);
    }
    if (kept == typed)
        return false; // the edit handles the key as usual
    if (!kept.isEmpty())
        FolderNameEdit->insert(kept);
    return true;
}
