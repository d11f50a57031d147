#pragma once
// The Pareto chart window (パレート図): the ABC analysis last shown in the summary window as
// one bar per trade name with its measure, and the cumulative share as a line on a second
// axis from 0 to 100. Its view options and place are kept between showings; the chart can
// be saved as a BMP picture or an SVG drawing.
#include "analysis/ParetoFormPos.h"
#include "platform/chart/Chart.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QScrollBar>

class TParetoChartForm : public TForm {
    Q_OBJECT
public:
    explicit TParetoChartForm(QWidget* parent = nullptr);

    TGroupBox* OptionGBox = nullptr;
    QScrollBar* TradeHeightScrollBar = nullptr;
    TCheckBox* PointDrawCheckBox = nullptr;
    TGroupBox* ThreeDGBox = nullptr;
    TCheckBox* ThreeDCBox = nullptr;
    QScrollBar* ScrollBar3 = nullptr; // rotation
    QScrollBar* ScrollBar4 = nullptr; // elevation
    TButton* BitBtn1 = nullptr;
    TButton* SaveBtn = nullptr;
    chart::TChart* GraphChart = nullptr;

    void FormShow(QObject* Sender);
    void DrawGraph();
    void ThreeDCBoxClick(QObject* Sender);
    void ScrollBar3Change(QObject* Sender);
    void TradeHeightScrollBarChange(QObject* Sender);
    void PointDrawCheckBoxClick(QObject* Sender);
    void SaveBtnClick(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);

    Tavrel::ParetoFormControls Controls();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

extern TParetoChartForm* ParetoChartForm;
