// The chart module: the view that draws a chart with Qt Charts. Loaded with the first chart
// drawn, it links Qt Charts so that the program itself does not.
#include "platform/chart/ChartSettings.h"
#include "platform/chart/ChartView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QPolygonF>
#include <QValueAxis>

#include <algorithm>
#include <vector>

namespace chart {

namespace {

// Draws the bars and the line through Qt Charts and paints the bars' depth itself on top. Draw
// rebuilds series and axes from the settings, and each repaint then runs drawForeground, which
// reads the same settings together with what Draw left in the chart. The settings are held by
// reference, so they must outlive the view, and a change to the series or axes shows only after
// the next Draw.
class QtChartView final : public QChartView, public ChartView {
public:
    QtChartView(const TChartSettings& settings, QWidget* parent) : QChartView(new QChart, parent), settings_(settings)
    {
        setRenderHint(QPainter::Antialiasing, false);
        chart()->setBackgroundBrush(Qt::white);
        chart()->legend()->hide();
    }

    QWidget* Widget() override { return this; }
    void UndoZoom() override { chart()->zoomReset(); }
    QRectF PlotArea() const override { return chart()->plotArea(); }
    void Draw(double leftMinimum, double leftMaximum) override;

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    const TChartSettings& settings_;
};

void QtChartView::Draw(double leftMinimum, double leftMaximum)
{
    const TChartSettings& s = settings_;
    QChart* c = chart();
    // This deletes the old series, so no series is still attached when the axes are deleted below.
    c->removeAllSeries();
    // Removing an axis hands it back to us: the chart keeps no owner for it.
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    c->setTitle(s.Title);

    // One category per slot, each bar in its own.
    QStringList categories;
    const int slotCount = s.SlotCount();
    const std::vector<double> heights = s.SlotHeights();
    for (int i = 0; i < slotCount; ++i)
        categories << QString(i + 1, u' '); // distinct blanks until a label is known
    // Series1 is read after Series2, so where both label a slot the bar's label wins. SlotCount
    // reaches past the highest x of both series, which keeps these indexes below the list's end; x
    // must not be negative.
    for (const TChartPoint& p : s.Series2.Points())
        if (!p.Label.isEmpty())
            categories[static_cast<int>(p.X)] = p.Label;
    for (const TChartPoint& p : s.Series1.Points())
        if (!p.Label.isEmpty())
            categories[static_cast<int>(p.X)] = p.Label;
    // The axis keeps one of equal labels: a repeated name gets trailing blanks.
    for (int i = 0; i < categories.size(); ++i)
        while (categories.indexOf(categories[i]) != i)
            categories[i] += u' ';

    // The set holds one value per slot, zeros included, because Qt places a bar by its index in
    // the set and not by an x value.
    auto* bars = new QBarSeries;
    auto* set = new QBarSet(QString());
    for (double h : heights)
        *set << h;
    set->setColor(s.BarColor);
    set->setBorderColor(Qt::transparent);
    bars->append(set);
    bars->setBarWidth(s.BarWidthPercent / 100.0);
    c->addSeries(bars);

    auto* line = new QLineSeries;
    for (const TChartPoint& p : s.Series2.Points())
        line->append(p.X, p.Y);
    line->setColor(s.LineColor);
    line->setPointsVisible(s.LinePointsVisible);
    line->setMarkerSize(2);
    c->addSeries(line);

    auto* bottom = new QBarCategoryAxis;
    bottom->append(categories);
    bottom->setTitleText(s.BottomAxisTitle);
    // Qt gets the upward-reading angle as -90; other angles pass unchanged.
    bottom->setLabelsAngle(s.BottomLabelAngle == 270 ? -90 : s.BottomLabelAngle);
    if (!s.LabelFontFamily.isEmpty()) {
        QFont font = bottom->labelsFont();
        font.setFamily(s.LabelFontFamily);
        bottom->setLabelsFont(font);
    }
    c->addAxis(bottom, Qt::AlignBottom);
    // A series can be attached only to an axis its chart already holds, so addSeries and addAxis
    // come first.
    bars->attachAxis(bottom);
    line->attachAxis(bottom);

    auto* left = new QValueAxis;
    left->setRange(leftMinimum, leftMaximum);
    left->setReverse(s.LeftAxis.Inverted);
    left->setTitleText(s.LeftAxis.Title);
    c->addAxis(left, Qt::AlignLeft);
    bars->attachAxis(left);

    auto* right = new QValueAxis;
    // The line has its own fixed scale of 0 to 100, independent of the range passed in for the
    // bars.
    right->setRange(0, 100);
    right->setTitleText(s.RightAxisTitle);
    c->addAxis(right, Qt::AlignRight);
    line->attachAxis(right);

    // Room for the upright labels below the plot.
    QMargins margins = c->margins();
    // The default label size of 64 gives a margin of 24 pixels; 40 or less gives none.
    margins.setBottom(std::max(0, s.BottomLabelSize - 40));
    c->setMargins(margins);
    viewport()->update();
}

void QtChartView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    const TChartSettings& s = settings_;
    const QRectF plot = chart()->plotArea();
    // With a plot 400 wide and three bars, the depth is 400 / 4 * 20% = 20 pixels; the default
    // angles of 345 show 15/90 of it, an offset of about (3.3, -3.3).
    const QPointF depth = s.DepthOffsetIn(plot);
    if (depth.isNull() || s.Series1.Count() == 0)
        return;
    const auto series = chart()->series();
    if (series.isEmpty())
        return;
    painter->save();
    const auto horizontal = chart()->axes(Qt::Horizontal);
    // Draw adds a single horizontal axis, the category axis, and the cast relies on that. The
    // minimum of 1 keeps the division below from dividing by zero.
    const int slotCount =
        std::max(1, horizontal.isEmpty() ? 1 : static_cast<int>(static_cast<QBarCategoryAxis*>(horizontal.first())->count()));
    const double slot = plot.width() / slotCount;
    for (const TChartPoint& p : s.Series1.Points()) {
        // Slots are counted from the plot's left edge: at 100 pixels a slot, x = 2 has its centre
        // at 250, and a 20 percent bar reaches 10 pixels to each side.
        const double centre = plot.left() + slot * (p.X + 0.5);
        const double half = slot * s.BarWidthPercent / 200.0;
        // The first series is the bars, since Draw adds them before the line; mapping through it
        // uses the left axis's scale.
        const QPointF top = chart()->mapToPosition(QPointF(p.X, p.Y), series.first());
        const QPointF base = chart()->mapToPosition(QPointF(p.X, 0), series.first());
        // Min and max keep the rectangle upright when a value is negative or the axis is inverted,
        // where the value's end lies below the base.
        const QRectF bar(QPointF(centre - half, std::min(top.y(), base.y())), QPointF(centre + half, std::max(top.y(), base.y())));
        const QPolygonF side{bar.topRight(), bar.topRight() + depth, bar.bottomRight() + depth, bar.bottomRight()};
        const QPolygonF cap{bar.topLeft(), bar.topLeft() + depth, bar.topRight() + depth, bar.topRight()};
        painter->setPen(Qt::NoPen);
        painter->setBrush(s.BarColor.darker(140));
        painter->drawPolygon(side);
        painter->setBrush(s.BarColor.lighter(120));
        painter->drawPolygon(cap);
    }
    painter->restore();
}

} // namespace

} // namespace chart

extern "C" {

// C linkage and default visibility keep the name findable at run time; the signature must stay in
// step with the entry type in ChartView.h. A non-null parent owns the view and deletes it as its
// child.
__attribute__((visibility("default"))) chart::ChartView* TavrelChartCreate(const chart::TChartSettings& settings,
                                                                            QWidget* parent)
{
    return new chart::QtChartView(settings, parent);
}

} // extern "C"
