#include "analysis/ParetoChartFrm.h"

#include "platform/vcl/Place.h"

using namespace Qt::StringLiterals;

TParetoChartForm* ParetoChartForm = nullptr;

TParetoChartForm::TParetoChartForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ParetoChartForm"_s);
    SetCaption(u"パレート図"_s);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(800, 500);
    PointDrawCheckBox = vcl::Place<TCheckBox>(this, {10, 10, 120, 20}, u"ポイント表示"_s);
    ThreeDCBox = vcl::Place<TCheckBox>(this, {140, 10, 80, 20}, u"3D表示"_s);
    const auto bar = [this](const vcl::TBounds& bounds, int maximum, const QString& name) {
        auto* scroll = new QScrollBar(Qt::Horizontal, this);
        scroll->setObjectName(name);
        scroll->setRange(0, maximum);
        scroll->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
        return scroll;
    };
    TradeHeightScrollBar = bar({230, 12, 120, 16}, 200, u"TradeHeightScrollBar"_s);
    ScrollBar3 = bar({360, 12, 120, 16}, 360, u"ScrollBar3"_s);
    ScrollBar4 = bar({490, 12, 120, 16}, 360, u"ScrollBar4"_s);
    CloseBtn = vcl::Place<TButton>(this, {690, 6, 100, 28}, u"閉じる"_s);
    CloseBtn->SetCancel(true);
    CloseBtn->ModalResult = mrCancel;
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
}

Tavrel::ParetoFormControls TParetoChartForm::Controls()
{
    return {this, PointDrawCheckBox, TradeHeightScrollBar, ThreeDCBox, ScrollBar3, ScrollBar4};
}

void TParetoChartForm::FormShow(QObject* /*Sender*/)
{
    static_cast<void>(Tavrel::SetParetoFormPos(Controls())); // always true
}

void TParetoChartForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    Tavrel::SaveParetoFormPos(Controls());
}
