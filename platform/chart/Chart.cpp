/*
 * Shows a chart through a ChartView that a separately loaded module creates. Draw works out the
 * left axis range from the settings and the bar heights, then passes it to the view. Draw and the
 * two saves create the view when there is none; resizing, undoing a zoom and reading the depth
 * offset only use one that exists.
 */
#include "platform/chart/Chart.h"

#include "platform/chart/ChartView.h"
#include "platform/vcl/ModuleLoad.h"
#include "platform/vcl/WholeFile.h"

#include <QImage>
#include <QLibrary>
#include <QPainter>
#include <QResizeEvent>
#include <QSvgGenerator>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace chart {

namespace {

TavrelChartCreateEntry ChartModule()
{
    static TavrelChartCreateEntry create = nullptr;
    static std::once_flag loaded;
    // A load that reports failure is not repeated; create stays null and View keeps returning
    // null.
    std::call_once(loaded, [] {
        const QString built = QStringLiteral(TAVREL_CHART_MODULE);
        static_cast<void>(vcl::LoadModule(u"tavrel_chart.so"_s, built, [](QLibrary& library) {
            create = reinterpret_cast<TavrelChartCreateEntry>(library.resolve("TavrelChartCreate"));
            return create != nullptr;
        })); // without the module the chart stays empty and a save of it says so
    });
    return create;
}

} // namespace

TChart::TChart(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

// Defined here, where ChartView is a complete type, because the header only declares it and
// unique_ptr must delete it.
TChart::~TChart() = default;

ChartView* TChart::View()
{
    if (!view_)
        if (const TavrelChartCreateEntry create = ChartModule()) {
            view_.reset(create(*this, this));
            // The chart may have been sized before the view existed, and no resize event need
            // follow, so the view takes the current size here.
            view_->Widget()->setGeometry(rect());
            view_->Widget()->show();
        }
    return view_.get();
}

QPointF TChart::DepthOffset() const
{
    return view_ ? DepthOffsetIn(view_->PlotArea()) : QPointF();
}

void TChart::Draw()
{
    // The left axis spans the bars, a slot without a bar counting as 0.
    const std::vector<double> heights = SlotHeights();
    const auto [lowest, highest] = heights.empty() ? std::pair{0.0, 0.0}
                                                   : std::pair{*std::min_element(heights.begin(), heights.end()),
                                                               *std::max_element(heights.begin(), heights.end())};
    // An automatic range includes 0 at the bottom and is at least 1 high when the maximum is
    // automatic too: heights 3 and 8 give 0 to 8, -2 and 5 give -2 to 5, and no bars give 0 to 1.
    leftMin_ = LeftAxis.AutomaticMinimum ? std::min(lowest, 0.0) : LeftAxis.Minimum;
    leftMax_ = LeftAxis.AutomaticMaximum ? std::max(highest, leftMin_ + 1.0) : LeftAxis.Maximum;
    // Fixed limits can be equal or reversed; the maximum then wins, so 10 to 5 becomes 4 to 5.
    if (leftMax_ <= leftMin_)
        leftMin_ = leftMax_ - 1.0;
    if (ChartView* view = View())
        view->Draw(leftMin_, leftMax_);
}

void TChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (view_)
        view_->Widget()->setGeometry(rect());
}

void TChart::UndoZoom()
{
    if (view_)
        view_->UndoZoom();
}

bool TChart::SaveToBitmapFile(const QString& path)
{
    if (!View())
        return false;
    // Format_RGB32 carries no transparency, so the saved picture is opaque.
    const QImage picture = grab().toImage().convertToFormat(QImage::Format_RGB32);
    return vcl::WriteFileWhole(path, [&picture](QIODevice& device, QString& /*why*/) { return picture.save(&device, "BMP"); });
}

bool TChart::SaveToMetafileEnh(const QString& path)
{
    if (!View())
        return false;
    return vcl::WriteFileWhole(path, [this](QIODevice& device, QString& /*why*/) {
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        svg.setSize(size());
        // The view box equals the size, so one widget pixel is one unit of the drawing.
        svg.setViewBox(QRect(QPoint(0, 0), size()));
        svg.setTitle(Title);
        {
            // The painter must end inside the callback, as the generator writes its document to
            // the device when painting ends; hence the inner block.
            QPainter painter(&svg);
            render(&painter);
        }
        return true; // the generator reports nothing: the device's errors decide
    });
}

} // namespace chart
