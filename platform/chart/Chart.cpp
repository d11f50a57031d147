#include "platform/chart/Chart.h"

#include "platform/vcl/WholeFile.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPolygonF>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace chart {

TChart::TChart(QWidget* parent) : QChartView(new QChart, parent)
{
    setRenderHint(QPainter::Antialiasing, false);
    chart()->setBackgroundBrush(Qt::white);
    chart()->legend()->hide();
}

QPointF TChart::DepthOffset() const
{
    if (!View3D)
        return {};
    // The bar's depth is its own width; a turn of 90 degrees shows all of it.
    const QRectF plot = chart()->plotArea();
    const int slotCount = std::max(1, Series1.Count() + 1);
    const double depth = plot.width() / slotCount * BarWidthPercent / 100.0;
    const double across = std::clamp(360 - Rotation, 0, 90) / 90.0;
    const double up = std::clamp(360 - Elevation, 0, 90) / 90.0;
    return {depth * across, -depth * up};
}

void TChart::Draw()
{
    QChart* c = chart();
    c->removeAllSeries();
    // Removing an axis hands it back to us: the chart keeps no owner for it.
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    c->setTitle(Title);

    // One category per slot: the line's origin point stands at slot 0 over its own label.
    QStringList categories;
    int slotCount = 0;
    for (const TChartPoint& p : Series2.Points())
        slotCount = std::max(slotCount, static_cast<int>(p.X) + 1);
    for (const TChartPoint& p : Series1.Points())
        slotCount = std::max(slotCount, static_cast<int>(p.X) + 1);
    std::vector<double> heights(static_cast<std::size_t>(slotCount), 0.0);
    for (int i = 0; i < slotCount; ++i)
        categories << QString(i + 1, u' '); // distinct blanks until a label is known
    for (const TChartPoint& p : Series2.Points())
        if (!p.Label.isEmpty())
            categories[static_cast<int>(p.X)] = p.Label;
    for (const TChartPoint& p : Series1.Points()) {
        categories[static_cast<int>(p.X)] = p.Label.isEmpty() ? categories[static_cast<int>(p.X)] : p.Label;
        heights[static_cast<std::size_t>(p.X)] = p.Y;
    }
    // The axis keeps one of equal labels: a repeated name gets trailing blanks.
    for (int i = 0; i < categories.size(); ++i)
        while (categories.indexOf(categories[i]) != i)
            categories[i] += u' ';

    auto* bars = new QBarSeries;
    auto* set = new QBarSet(QString());
    for (double h : heights)
        *set << h;
    set->setColor(BarColor);
    set->setBorderColor(Qt::transparent);
    bars->append(set);
    bars->setBarWidth(BarWidthPercent / 100.0);
    c->addSeries(bars);

    auto* line = new QLineSeries;
    for (const TChartPoint& p : Series2.Points())
        line->append(p.X, p.Y);
    line->setColor(LineColor);
    line->setPointsVisible(LinePointsVisible);
    line->setMarkerSize(2);
    c->addSeries(line);

    auto* bottom = new QBarCategoryAxis;
    bottom->append(categories);
    bottom->setTitleText(BottomAxisTitle);
    bottom->setLabelsAngle(BottomLabelAngle == 270 ? -90 : BottomLabelAngle);
    if (!LabelFontFamily.isEmpty()) {
        QFont font = bottom->labelsFont();
        font.setFamily(LabelFontFamily);
        bottom->setLabelsFont(font);
    }
    c->addAxis(bottom, Qt::AlignBottom);
    bars->attachAxis(bottom);
    line->attachAxis(bottom);

    const auto [lowest, highest] = heights.empty() ? std::pair{0.0, 0.0}
                                                   : std::pair{*std::min_element(heights.begin(), heights.end()),
                                                               *std::max_element(heights.begin(), heights.end())};
    leftMin_ = LeftAxis.AutomaticMinimum ? std::min(lowest, 0.0) : LeftAxis.Minimum;
    leftMax_ = LeftAxis.AutomaticMaximum ? std::max(highest, leftMin_ + 1.0) : LeftAxis.Maximum;
    if (leftMax_ <= leftMin_)
        leftMin_ = leftMax_ - 1.0;
    auto* left = new QValueAxis;
    left->setRange(leftMin_, leftMax_);
    left->setReverse(LeftAxis.Inverted);
    left->setTitleText(LeftAxis.Title);
    c->addAxis(left, Qt::AlignLeft);
    bars->attachAxis(left);

    auto* right = new QValueAxis;
    right->setRange(0, 100);
    right->setTitleText(RightAxisTitle);
    c->addAxis(right, Qt::AlignRight);
    line->attachAxis(right);

    // Room for the upright labels below the plot.
    QMargins margins = c->margins();
    margins.setBottom(std::max(0, BottomLabelSize - 40));
    c->setMargins(margins);
    viewport()->update();
}

void TChart::UndoZoom()
{
    chart()->zoomReset();
}

void TChart::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    const QPointF depth = DepthOffset();
    if (depth.isNull() || Series1.Count() == 0)
        return;
    const auto series = chart()->series();
    if (series.isEmpty())
        return;
    painter->save();
    const QRectF plot = chart()->plotArea();
    const int slotCount = std::max(1, static_cast<int>(chart()->axes(Qt::Horizontal).isEmpty()
                                                       ? 1
                                                       : static_cast<QBarCategoryAxis*>(chart()->axes(Qt::Horizontal).first())->count()));
    const double slot = plot.width() / slotCount;
    for (const TChartPoint& p : Series1.Points()) {
        const double centre = plot.left() + slot * (p.X + 0.5);
        const double half = slot * BarWidthPercent / 200.0;
        const QPointF top = chart()->mapToPosition(QPointF(p.X, p.Y), series.first());
        const QPointF base = chart()->mapToPosition(QPointF(p.X, 0), series.first());
        const QRectF bar(QPointF(centre - half, std::min(top.y(), base.y())), QPointF(centre + half, std::max(top.y(), base.y())));
        const QPolygonF side{bar.topRight(), bar.topRight() + depth, bar.bottomRight() + depth, bar.bottomRight()};
        const QPolygonF cap{bar.topLeft(), bar.topLeft() + depth, bar.topRight() + depth, bar.topRight()};
        painter->setPen(Qt::NoPen);
        painter->setBrush(BarColor.darker(140));
        painter->drawPolygon(side);
        painter->setBrush(BarColor.lighter(120));
        painter->drawPolygon(cap);
    }
    painter->restore();
}

bool TChart::SaveToBitmapFile(const QString& path)
{
    const QImage picture = grab().toImage().convertToFormat(QImage::Format_RGB32);
    return vcl::WriteFileWhole(path, [&picture](QIODevice& device, QString& /*why*/) { return picture.save(&device, "BMP"); });
}

bool TChart::SaveToMetafileEnh(const QString& path)
{
    return vcl::WriteFileWhole(path, [this](QIODevice& device, QString& /*why*/) {
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        svg.setSize(size());
        svg.setViewBox(QRect(QPoint(0, 0), size()));
        svg.setTitle(Title);
        {
            QPainter painter(&svg);
            render(&painter);
        }
        return true; // the generator reports nothing: the device's errors decide
    });
}

} // namespace chart
