#pragma once
// What a person would see wrong in a window at its size: a caption cut by its control, a
// control outside its parent's visible area, two controls lying on one another.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

namespace testing_support {

// Two sibling controls that a form stacks on purpose, told apart by class name and caption
// or text ("TLabel:在庫数", "TEdit:"): they may overlap.
using StackedPair = std::pair<QString, QString>;

struct LayoutFinding {
    QString what;
};

// The name of a control as findings spell it: its class and its caption or text.
QString ControlLabel(const QWidget& control);

// Every caption that does not fit, every control outside its parent, every overlap not in
// `stacked`, among the visible controls of the window. A backdrop (named by its object name)
// is a picture laid under its siblings that may reach beyond its parent.
std::vector<LayoutFinding> CheckLayout(QWidget& window, const std::vector<StackedPair>& stacked = {},
                                       const QStringList& backdrops = {});

} // namespace testing_support
