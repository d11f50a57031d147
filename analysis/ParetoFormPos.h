#pragma once
// Where the Pareto window was left and how its chart was set, kept in STANDARD (not per
// project): the window reaches these through the controls it hands in.
class QAbstractButton;
class QAbstractSlider;
class QWidget;

namespace Tavrel {

// The window and the controls whose state is kept.
struct ParetoFormControls {
    QWidget* Form = nullptr;
    QAbstractButton* PointDrawCheckBox = nullptr;  // point marks on the line
    QAbstractSlider* TradeHeightScrollBar = nullptr; // height of the trade-name labels
    QAbstractButton* ThreeDCBox = nullptr;          // 3-D view
    QAbstractSlider* ScrollBar3 = nullptr;          // 3-D rotation
    QAbstractSlider* ScrollBar4 = nullptr;          // 3-D elevation
};

// Applies the stored rectangle, chart options and, last, the window state. Always true.
[[nodiscard]] bool SetParetoFormPos(const ParetoFormControls& controls);
// A maximised window is first made normal, so that the rectangle kept is the normal one,
// and opens maximised again next time.
void SaveParetoFormPos(const ParetoFormControls& controls);

} // namespace Tavrel
