#pragma once
// The Pareto chart window, so far its frame: the place, size and chart options it keeps
// between showings. The chart itself is still to come.
#include "model/analysis/ParetoFormPos.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QScrollBar>

class TParetoChartForm : public TForm {
    Q_OBJECT
public:
    explicit TParetoChartForm(QWidget* parent = nullptr);

    TCheckBox* PointDrawCheckBox = nullptr;
    QScrollBar* TradeHeightScrollBar = nullptr;
    TCheckBox* ThreeDCBox = nullptr;
    QScrollBar* ScrollBar3 = nullptr;
    QScrollBar* ScrollBar4 = nullptr;
    TButton* CloseBtn = nullptr;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);

    Tavrel::ParetoFormControls Controls();
};

extern TParetoChartForm* ParetoChartForm;
