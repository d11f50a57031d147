#pragma once
// What a chart shows, as plain values: the chart layer and the chart module that draws it
// both read them.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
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

struct TChartSettings {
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

    // One slot per category, to one past the highest x of either series: the line's origin
    // point stands at slot 0 over its own label.
    int SlotCount() const
    {
        int count = 0;
        for (const TChartSeries* series : {&Series1, &Series2})
            for (const TChartPoint& p : series->Points())
                count = std::max(count, static_cast<int>(p.X) + 1);
        return count;
    }
    // The bar's height in each slot, 0 in a slot without a bar.
    std::vector<double> SlotHeights() const
    {
        std::vector<double> heights(static_cast<std::size_t>(SlotCount()), 0.0);
        for (const TChartPoint& p : Series1.Points())
            heights[static_cast<std::size_t>(p.X)] = p.Y;
        return heights;
    }

    // The depth offset of the bars drawn in the plot area, in pixels (0, 0 without View3D).
    QPointF DepthOffsetIn(const QRectF& plot) const
    {
        if (!View3D)
            return {};
        // The bar's depth is its own width; a turn of 90 degrees shows all of it.
        const int slotCount = std::max(1, Series1.Count() + 1);
        const double depth = plot.width() / slotCount * BarWidthPercent / 100.0;
        const double across = std::clamp(360 - Rotation, 0, 90) / 90.0;
        const double up = std::clamp(360 - Elevation, 0, 90) / 90.0;
        return {depth * across, -depth * up};
    }
};

} // namespace chart
