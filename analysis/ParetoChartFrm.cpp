/*
 * Draws the summary window's ABC list as bars with a cumulative line and saves the picture to a
 * file. Showing the form restores the stored options, sets the titles and the left axis for the
 * measure in SummaryOption, and then draws; closing it stores the options again. The option
 * handlers all end in DrawGraph, which reads the controls and SummaryForm->ABCList afresh and
 * rebuilds both series.
 */
#include "analysis/ParetoChartFrm.h"

#include "analysis/SummaryFrm.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/analysis/ABCAnalysis.h"
#include "model/analysis/SummaryOption.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Place.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

TParetoChartForm* ParetoChartForm = nullptr;

namespace {

// The pixels kept above the chart for the options. The constructor and resizeEvent both place the
// chart by it.
constexpr int kOptionHeight = 72;

// The parent owns the bar. The range is set before any handler is connected, because it can
// already move the value: a new bar stands at 0 and a range from 16 lifts it to 16, at a time when
// there is no chart to draw.
QScrollBar* PlaceScrollBar(QWidget* parent, const vcl::TBounds& bounds, int minimum, int maximum, const QString& name)
{
    auto* scroll = new QScrollBar(Qt::Horizontal, parent);
    scroll->setObjectName(name);
    scroll->setRange(minimum, maximum);
    scroll->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    return scroll;
}

} // namespace

TParetoChartForm::TParetoChartForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ParetoChartForm"_s);
    SetCaption(u"パレート図"_s);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(800, 500);
    OptionGBox = vcl::Place<TGroupBox>(this, {4, 2, 576, kOptionHeight - 6}, u" グラフ表示オプション"_s);
    vcl::Place<TLabel>(OptionGBox, {8, 19, 92, 16}, u"商品名表示高さ"_s);
    TradeHeightScrollBar = PlaceScrollBar(OptionGBox, {100, 18, 100, 16}, 16, 512, u"TradeHeightScrollBar"_s);
    PointDrawCheckBox = vcl::Place<TCheckBox>(OptionGBox, {8, 40, 194, 20}, u"折れ線グラフポイント表示"_s);
    ThreeDGBox = vcl::Place<TGroupBox>(OptionGBox, {208, 10, 362, 50}, u" 3D表示関連 "_s);
    ThreeDCBox = vcl::Place<TCheckBox>(ThreeDGBox, {8, 20, 70, 20}, u"3D表示"_s);
    vcl::Place<TLabel>(ThreeDGBox, {80, 22, 56, 16}, u"ﾛｰﾃｰｼｮﾝ"_s);
    ScrollBar3 = PlaceScrollBar(ThreeDGBox, {136, 21, 80, 16}, 270, 360, u"ScrollBar3"_s);
    vcl::Place<TLabel>(ThreeDGBox, {220, 22, 56, 16}, u"ｴﾚﾍﾞｰｼｮﾝ"_s);
    ScrollBar4 = PlaceScrollBar(ThreeDGBox, {276, 21, 80, 16}, 270, 360, u"ScrollBar4"_s);
    SaveBtn = vcl::Place<TButton>(this, {586, 20, 112, 34}, u"画像ファイル出力"_s);
    BitBtn1 = vcl::Place<TButton>(this, {704, 20, 90, 34}, u"閉じる"_s);
    BitBtn1->SetCancel(true);
    BitBtn1->ModalResult = mrOk;

    GraphChart = new chart::TChart(this);
    GraphChart->setObjectName(u"GraphChart"_s);
    GraphChart->setGeometry(0, kOptionHeight, width(), height() - kOptionHeight);
    GraphChart->RightAxisTitle = u"比率累計"_s;
    GraphChart->LabelFontFamily = vcl::DrawnFace(u"ＭＳ Ｐゴシック"_s);

    // Connected last, because DrawGraph reads nearly every control made above as well as the
    // chart.
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    ThreeDCBox->OnClick = [this](QObject* s) { ThreeDCBoxClick(s); };
    PointDrawCheckBox->OnClick = [this](QObject* s) { PointDrawCheckBoxClick(s); };
    SaveBtn->OnClick = [this](QObject* s) { SaveBtnClick(s); };
    vcl::ConnectHandler(ScrollBar3, &QScrollBar::valueChanged, this, [this] { ScrollBar3Change(ScrollBar3); });
    vcl::ConnectHandler(ScrollBar4, &QScrollBar::valueChanged, this, [this] { ScrollBar3Change(ScrollBar4); });
    vcl::ConnectHandler(TradeHeightScrollBar, &QScrollBar::valueChanged, this,
                        [this] { TradeHeightScrollBarChange(TradeHeightScrollBar); });
}

void TParetoChartForm::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    // The constructor resizes the form before the chart exists, so the pointer may still be null.
    // A window lower than the option strip gives the chart height 0: 50 - 72 would be -22.
    if (GraphChart)
        GraphChart->setGeometry(0, kOptionHeight, width(), std::max(0, height() - kOptionHeight));
}

// Restoring and saving take the same set, so both work on the same controls.
Tavrel::ParetoFormControls TParetoChartForm::Controls()
{
    return {this, PointDrawCheckBox, TradeHeightScrollBar, ThreeDCBox, ScrollBar3, ScrollBar4};
}

void TParetoChartForm::FormShow(QObject* /*Sender*/)
{
    {
        // The options are put back as they were; each is drawn once below.
        const QSignalBlocker b1(ScrollBar3), b2(ScrollBar4), b3(TradeHeightScrollBar);
        static_cast<void>(Tavrel::SetParetoFormPos(Controls())); // always true
    }
    // A zoom left from an earlier showing belongs to other data and limits.
    GraphChart->UndoZoom();
    GraphChart->RightAxisTitle = u"比率累計(%)"_s;
    const int measure = SummaryOption.ABCItem;
    const UnicodeString name = Tavrel::ABCMeasureDispName(measure);
    chart::TChartAxis& left = GraphChart->LeftAxis;
    left.Title = name;
    if (measure == Tavrel::abcMinusGrossProfit) {
        // The losses hang down from 0.
        GraphChart->Title = u"パレート図 ("_s + name + u" - 赤字品目)"_s;
        left.Inverted = true;
        left.AutomaticMaximum = false;
        left.Maximum = 0;
        left.AutomaticMinimum = true;
    } else {
        GraphChart->Title = u"パレート図 ("_s + name + u")"_s;
        // The bars stand on a fixed 0 and the top follows the data. Both branches set the
        // direction and both automatic flags, because the form is shown again and the previous
        // measure may have been of the other sort.
        left.Inverted = false;
        left.AutomaticMinimum = false;
        left.Minimum = 0;
        left.AutomaticMaximum = true;
    }
    GraphChart->BottomAxisTitle.clear();
    DrawGraph();
    // Restoring a check box to the state it already has raises no signal, so the two bars are
    // matched to it here and not left to ThreeDCBoxClick.
    ScrollBar3->setEnabled(ThreeDCBox->Checked());
    ScrollBar4->setEnabled(ThreeDCBox->Checked());
}

void TParetoChartForm::DrawGraph()
{
    chart::TChart& c = *GraphChart;
    c.View3D = ThreeDCBox->Checked();
    c.Rotation = ScrollBar3->value();
    c.Elevation = ScrollBar4->value();
    c.BottomLabelSize = TradeHeightScrollBar->value();
    c.LinePointsVisible = PointDrawCheckBox->Checked();
    c.Series1.Clear();
    c.Series2.Clear();
    // The line starts at 0, one place left of the first bar: cumulative shares of 40, 70 and 100
    // give the points (0,0), (1,40), (2,70) and (3,100).
    c.Series2.AddXY(0, 0, u" "_s);
    int j = 0;
    if (SummaryForm) {
        for (const typABCInfo& row : SummaryForm->ABCList) {
            // Rows with no value, a value of 0 or no share are left out, and j counts only the
            // drawn ones, so no gap appears: if the second of three rows is 0, the third is drawn
            // at 2.
            if (row.Value.IsNull() || row.Value.value == 0 || row.TotalRatio.IsNull())
                continue;
            ++j;
            c.Series2.AddXY(j, row.TotalRatio.value, QString());
            c.Series1.AddXY(j, row.Value.value, row.Name);
        }
    }
    c.Draw();
}

void TParetoChartForm::ThreeDCBoxClick(QObject* /*Sender*/)
{
    ScrollBar3->setEnabled(ThreeDCBox->Checked());
    ScrollBar4->setEnabled(ThreeDCBox->Checked());
    DrawGraph();
}

// Serves both 3-D bars. The sender does not matter, since DrawGraph reads the two values itself.
void TParetoChartForm::ScrollBar3Change(QObject* /*Sender*/)
{
    DrawGraph();
}

void TParetoChartForm::TradeHeightScrollBarChange(QObject* /*Sender*/)
{
    DrawGraph();
}

void TParetoChartForm::PointDrawCheckBoxClick(QObject* /*Sender*/)
{
    DrawGraph();
}

void TParetoChartForm::SaveBtnClick(QObject* /*Sender*/)
{
    // Counted from 1 in the order of the filter text: 1 is BMP and 2 is SVG. The picker gets its
    // address to report the choice.
    int chosenFilter = 1;
    shell::SaveFilePickRequest request;
    request.owner = this;
    request.filter = u"BMPファイル(*.bmp)|*.bmp|SVGファイル(*.svg)|*.svg"_s;
    request.chosenFilter = &chosenFilter;
    const std::optional<QString> chosen = shell::PickSaveFile(request);
    if (!chosen)
        return;
    QString path = *chosen;
    // The filter only supplies a missing extension; a typed one decides the format. With the SVG
    // filter, "chart" becomes "chart.svg", but "chart.bmp" is still saved as BMP. A name like
    // "sales.2024" has the extension "2024" and is refused below.
    if (QFileInfo(path).suffix().isEmpty())
        path += chosenFilter == 1 ? u".bmp"_s : u".svg"_s;
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension != u"bmp"_s && extension != u"svg"_s) {
        nsLib::ErrMsgBox(this, u"拡張子は .bmp または .svg にしてください。");
        return;
    }
    // Set up before the save, so that it can give the reason if the save fails.
    const vcl::FailureWatch watch;
    const bool saved = extension == u"bmp"_s ? GraphChart->SaveToBitmapFile(path) : GraphChart->SaveToMetafileEnh(path);
    if (!saved)
        nsLib::FailureMsgBox(this, vcl::Format(u"画像ファイル[%s]の保存に失敗しました。", path), watch.Reason());
}

void TParetoChartForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    // This also takes a maximised window back to normal, so it suits only a window that is
    // closing.
    Tavrel::SaveParetoFormPos(Controls());
}
