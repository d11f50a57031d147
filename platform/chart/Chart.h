#pragma once
// A chart of one bar series on the left axis and one line series on a right axis fixed from
// 0 to 100, over one row of category labels (the bars' labels) that may be turned to stand
// upright. Its settings are plain members; Draw() shows them. Qt Charts has no 3-D view:
// with View3D on, each bar gets a depth drawn beside it, slanted by the rotation and the
// elevation (270 to 360 degrees; 360 shows no depth on that side).
// Qt Charts draws it from the chart module, loaded when a chart is first drawn, so that a
// start of the program maps none of Qt Charts and the OpenGL libraries behind it.
#include "platform/chart/ChartSettings.h"

#include <QWidget>

#include <memory>

namespace chart {

class ChartView;

class TChart : public QWidget, public TChartSettings {
    Q_OBJECT
public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    // Rebuilds the chart from the members.
    void Draw();
    // Undoes any zoom of the chart.
    void UndoZoom();
    // The chart as a BMP picture, and as an SVG drawing, each written whole or not at all;
    // false when the file cannot be written, with the system's reason reported, or when the
    // chart module could not be loaded to draw it.
    [[nodiscard]] bool SaveToBitmapFile(const QString& path);
    [[nodiscard]] bool SaveToMetafileEnh(const QString& path);

    // The axis ranges last drawn (left minimum and maximum), for callers that check them.
    double LeftMinimum() const { return leftMin_; }
    double LeftMaximum() const { return leftMax_; }
    // The depth offset of the bars last drawn, in pixels (0, 0 without View3D or before the
    // first drawing).
    QPointF DepthOffset() const;

protected:
    // The view fills the chart.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The view, made at the first need of it; none when the module cannot be loaded.
    ChartView* View();

    std::unique_ptr<ChartView> view_;
    double leftMin_ = 0;
    double leftMax_ = 0;
};

} // namespace chart
