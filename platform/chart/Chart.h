#pragma once
// A chart of one bar series on the left axis and one line series on a right axis fixed from
// 0 to 100, over one row of category labels (the bars' labels) that may be turned to stand
// upright. Its settings are plain members; Draw() shows them. Qt Charts has no 3-D view:
// with View3D on, each bar gets a depth drawn beside it, slanted by the rotation and the
// elevation (270 to 360 degrees; 360 shows no depth on that side).
#include <QChartView>
#include <QColor>
#include <QString>

#include <vector>

namespace chart {

struct TChartPoint {
    double X = 0;
    double Y = 0;
    QString Label;
};

// A series' points in the order added. The bars are drawn at their index; the line's x
// values are category positions, so a line point at x = k stands over the k-th label.
class TChartSeries {
public:
    void Clear() { points_.clear(); }
    void AddXY(double x, double y, const QString& label) { points_.push_back({x, y, label}); }
    int Count() const { return static_cast<int>(points_.size()); }
    const std::vector<TChartPoint>& Points() const { return points_; }

private:
    std::vector<TChartPoint> points_;
};

struct TChartAxis {
    QString Title;
    bool Inverted = false;
    bool AutomaticMinimum = false;
    bool AutomaticMaximum = true;
    double Minimum = 0;
    double Maximum = 0;
};

class TChart : public QChartView {
    Q_OBJECT
public:
    explicit TChart(QWidget* parent = nullptr);

    QString Title;
    TChartAxis LeftAxis;
    QString RightAxisTitle;
    QString BottomAxisTitle;
    // Height kept for the bottom labels, in pixels.
    int BottomLabelSize = 64;
    // The bottom labels turned by this angle (270: read from below).
    int BottomLabelAngle = 270;
    bool View3D = false;
    int Rotation = 345;
    int Elevation = 345;
    bool LinePointsVisible = true;
    QColor BarColor = QColor(81, 81, 255);
    QColor LineColor = QColor(255, 128, 128);
    // Bar width in percent of its slot.
    int BarWidthPercent = 20;
    // The bottom labels' font family.
    QString LabelFontFamily;

    TChartSeries Series1; // bars
    TChartSeries Series2; // line

    // Rebuilds the chart from the members.
    void Draw();
    // Undoes any zoom of the chart.
    void UndoZoom();
    // The chart as a BMP picture, and as an SVG drawing, each written whole or not at all;
    // false when the file cannot be written, with the system's reason reported.
    [[nodiscard]] bool SaveToBitmapFile(const QString& path);
    [[nodiscard]] bool SaveToMetafileEnh(const QString& path);

    // The axis ranges last drawn (left minimum and maximum), for callers that check them.
    double LeftMinimum() const { return leftMin_; }
    double LeftMaximum() const { return leftMax_; }
    // The depth offset of the bars last drawn, in pixels (0, 0 without View3D).
    QPointF DepthOffset() const;

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    double leftMin_ = 0;
    double leftMax_ = 0;
};

} // namespace chart
