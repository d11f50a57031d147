#pragma once
// What draws a chart: Qt Charts behind a plain interface, made by the chart module that a
// chart loads when first drawn. The view reads the chart's settings whenever it draws.
#include <QRectF>

class QWidget;

namespace chart {

struct TChartSettings;

class ChartView {
public:
    ChartView() = default;
    virtual ~ChartView() = default;
    ChartView(const ChartView&) = delete;
    ChartView& operator=(const ChartView&) = delete;

    // The view's widget, a child of the chart that fills it.
    virtual QWidget* Widget() = 0;
    // Rebuilds the series and the axes from the settings, the left axis over the range given.
    virtual void Draw(double leftMinimum, double leftMaximum) = 0;
    virtual void UndoZoom() = 0;
    virtual QRectF PlotArea() const = 0;
};

} // namespace chart

// The module's entry, resolved by name: a view of the settings as a child of parent.
using TavrelChartCreateEntry = chart::ChartView* (*)(const chart::TChartSettings& settings, QWidget* parent);
