/*
 * Builds the wait panel: a frameless 282 by 88 window that stays on top, filled to its edges by
 * one white panel with the text.
 */
#include "app/MessageFrm.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Place.h"

using namespace Qt::StringLiterals;

TMessageForm* MessageForm = nullptr;

TMessageForm::TMessageForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"MessageForm"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    SetClientSize(282, 88);
    Panel1 = vcl::Place<TPanel>(this, {0, 0, 282, 88}, u"現在処理中です、しばらくお待ちください。"_s);
    Panel1->SetColor(clWhite);
}
