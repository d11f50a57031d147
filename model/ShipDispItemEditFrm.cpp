/*
 * Builds a small fixed-size dialog around a read-only standard name, an editable display name and
 * an editable width, and ends it with mrOk or mrCancel as the modal result. Nothing here fills the
 * fields or stores them; they are public members for the code that shows the form. OK checks the
 * display name, while the width is filtered key by key on its way into the field.
 */
#include "model/ShipDispItemEditFrm.h"

#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "platform/vcl/Trim.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TShipDispItemEditForm* ShipDispItemEditForm = nullptr;

TShipDispItemEditForm::TShipDispItemEditForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("ShipDispItemEditForm"));
    setWindowTitle(QStringLiteral("入庫・出庫情報表示項目の編集"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(320, 150);

    StdItemNameCaption = new QLabel(QStringLiteral("標準項目名"), this);
    StdItemNameCaption->move(12, 16);
    DispItemNameCaption = new QLabel(QStringLiteral("表示項目名"), this);
    DispItemNameCaption->move(12, 46);
    DispItemWidthCaption = new QLabel(QStringLiteral("表示幅"), this);
    DispItemWidthCaption->move(12, 76);

    StdItemNameLbl = new QLineEdit(this);
    StdItemNameLbl->setGeometry(92, 13, 216, 21);
    StdItemNameLbl->setReadOnly(true);
    StdItemNameLbl->setFrame(false);
    DispItemNameEdit = new QLineEdit(this);
    DispItemNameEdit->setGeometry(92, 43, 216, 21);
    DispItemWidthEdit = new QLineEdit(this);
    DispItemWidthEdit->setGeometry(92, 73, 50, 21);
    DispItemWidthEdit->setMaxLength(3);
    // Input method text arrives as composed input and not as key presses, so it would bypass the
    // event filter installed below.
    DispItemWidthEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    DispItemWidthEdit->installEventFilter(this);

    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setGeometry(108, 108, 100, 30);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelBtn->setGeometry(210, 108, 100, 30);
    // Keeps Enter with OK: an auto-default button would take it over while it has the focus.
    CancelBtn->setAutoDefault(false);
    connect(OkBtn, &QPushButton::clicked, this, &TShipDispItemEditForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TShipDispItemEditForm::CancelBtnClick);
}

void TShipDispItemEditForm::OkBtnClick()
{
    // A name of blanks counts as empty; without a modal result the dialog stays open for another
    // try.
    if (vcl::Trim(DispItemNameEdit->text()).isEmpty()) {
        nsLib::ErrMsgBox(this, u"表示項目名を入力してください");
        return;
    }
    SetModalResult(mrOk);
}

void TShipDispItemEditForm::CancelBtnClick()
{
    SetModalResult(mrCancel);
}

void TShipDispItemEditForm::DispItemWidthEditKeyPress(QObject*, char16_t& key)
{
    key = Tavrel::checkNumberKey(key);
}

bool TShipDispItemEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DispItemWidthEdit && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Arrows and similar keys carry no text and go straight to the field.
        if (text.size() == 1) {
            char16_t key = text.at(0).unicode();
            DispItemWidthEditKeyPress(watched, key);
            // Returning true consumes the press, so the field never sees the dropped character.
            if (key == 0)
                return true;
        }
    }
    return TForm::eventFilter(watched, event);
}
