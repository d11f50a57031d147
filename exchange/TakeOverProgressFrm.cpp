#include "exchange/TakeOverProgressFrm.h"

#include "platform/vcl/Place.h"

using namespace Qt::StringLiterals;

TTakeOverProgressForm::TTakeOverProgressForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"TakeOverProgressForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    SetCaption(u"Tavrel(フリーソフト版)のデータ取込"_s);
    SetClientSize(320, 110);
    MessageLabel = vcl::Place<TLabel>(this, {16, 12}, u"フリーウェア版Tavrelのデータを取り込んでいます。"_s);
    ProgressBar = vcl::Place<TProgressBar>(this, {16, 36, 288, 18});
    ProgressBar->SetMin(0);
    ProgressBar->SetMax(100);
    ProgressBar->SetPosition(0);
    // Pressed during the take-over, it only marks the wait cancelled; the take-over stops
    // at its next look and closes the window itself.
    CancelBtn = vcl::Place<TButton>(this, {204, 66, 100, 34}, u"ｷｬﾝｾﾙ"_s);
}
