/*
 * Measures the controls of a window as they stand and describes in words what does not fit.
 * CheckLayout collects the controls the form places, drops the backdrops, compares each remaining
 * one with the room its caption needs and with its parent's area, and then compares siblings in
 * pairs. The measuring functions return 0 for a control that makes no demand, which then passes.
 * Sizes come from the current geometry, font and style, so the window must have been laid out
 * before the check. The labels used in findings are also what the list of permitted overlaps is
 * matched against.
 */
#include "tests/support/forms/LayoutCheck.h"

#include "controls/AALabel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

namespace {

// Text as it is drawn: a mnemonic's ampersand takes no room.
QString DrawnText(const QString& text)
{
    QString drawn = text;
    // A doubled ampersand stands for one that is drawn, so it is parked as \x01 while the single
    // ones are removed. "A&&B (&C)" becomes "A&B (C)".
    drawn.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    drawn.remove(u'&');
    drawn.replace(u'\x01', u'&');
    return drawn;
}

// Lines are measured one by one because the width of a text with line breaks is that of its
// longest line, not of the whole string. An empty text gives 0.
int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Composite Qt widgets draw and place their own insides; only the whole is ours.
bool IsComposite(const QWidget& widget)
{
    // QLabel and QGroupBox are left out on purpose of the rule: controls lying in a group box are
    // placed by the form and have to be checked themselves.
    return qobject_cast<const QAbstractScrollArea*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QTabBar*>(&widget) ||
           qobject_cast<const QMenuBar*>(&widget) || qobject_cast<const QCalendarWidget*>(&widget);
}

// The controls a form places: visible, and not the inside of a composite Qt widget.
std::vector<QWidget*> PlacedControls(QWidget& window)
{
    std::vector<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if the window did, so pages and panels
        // switched off inside the window are skipped. Child dialogs are windows of their own, and
        // names starting with qt_ are those Qt gives to its internal parts.
        if (!widget->isVisibleTo(&window) || widget->isWindow() || widget->objectName().startsWith(u"qt_"))
            continue;
        bool inside = false;
        // Looks at the ancestors only, so a combo box is itself kept while the line edit inside it
        // is dropped. The walk ends at the window, whose own class does not count.
        for (QWidget* up = widget->parentWidget(); up && up != &window; up = up->parentWidget())
            if (IsComposite(*up) || up->isWindow())
                inside = true;
        if (!inside)
            controls.push_back(widget);
    }
    return controls;
}

// How wide the control must be for its caption, 0 when it has none that must fit.
int NeededWidth(const QWidget& control)
{
    const QFontMetrics metrics = control.fontMetrics();
    // This label is measured with the font it carries itself, not with the widget's. The offset
    // counts by its size whatever its sign: a caption of 60 pixels with dX of -2 needs 62.
    if (const auto* drawn = dynamic_cast<const TAALabel*>(&control))
        return drawn->Caption().isEmpty() ? 0 : QFontMetrics(drawn->Font().Qt).horizontalAdvance(drawn->Caption()) + std::abs(drawn->dX());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // A wrapping label has no fixed width to ask for; NeededHeight checks it instead. Rich
        // text is left out because its tags would be measured as if they were drawn. For AutoText
        // the decision is left to Qt's own test.
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return 0;
        // Frame and margins are what the contents rectangle lacks of the full width. A label 100
        // wide with 96 for contents has 4, so a text of 97 needs 101 and is reported.
        const int frame = label->width() - label->contentsRect().width();
        return WidestLine(metrics, label->text()) + frame;
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        if (check->text().isEmpty())
            return 0;
        // The box, the gap beside it and the text lie in one row, so their widths add up. The
        // style supplies the first two, and the result follows the style in use.
        return check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
               check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check) +
               metrics.horizontalAdvance(DrawnText(check->text()));
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control)) {
        if (radio->text().isEmpty())
            return 0;
        return radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) +
               radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio) +
               metrics.horizontalAdvance(DrawnText(radio->text()));
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(&control)) {
        // A button that draws only its icon has no caption to cut. One that follows the style is
        // taken as icon-only when it has an icon.
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
            (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !tool->icon().isNull()))
            return 0;
        // Two pixels are allowed for the edges. Only an icon beside the text takes width from it:
        // a text of 30 with an icon of 16 needs 30 + 2 + 16 + 4 = 52, while an icon above the text
        // adds nothing.
        int needed = WidestLine(metrics, DrawnText(tool->text())) + 2;
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
            needed += tool->iconSize().width() + 4;
        return needed;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        if (button->text().isEmpty())
            return 0;
        // With a text of 40 and an icon of 16 the button needs 40 + 4 + 16 + 4 = 64 pixels.
        int needed = WidestLine(metrics, DrawnText(button->text())) + 4;
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        return needed;
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        if (group->title().isEmpty())
            return 0;
        return metrics.horizontalAdvance(DrawnText(group->title())) + 12;
    }
    // Other classes, such as line edits and lists, have no caption that must fit and are judged
    // only by position and overlap.
    return 0;
}

// How tall the control must be for its lines of text, 0 when it has none.
int NeededHeight(const QWidget& control)
{
    const QFontMetrics metrics = control.fontMetrics();
    QString text;
    if (const auto* drawn = dynamic_cast<const TAALabel*>(&control)) {
        const QFontMetrics own(drawn->Font().Qt);
        return drawn->Caption().isEmpty() ? 0 : own.ascent() + own.descent() - 1 + std::abs(drawn->dY());
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // A wrapping label is asked how tall its text becomes at its present width, so a label too
        // narrow for its text shows up as one too low.
        if (label->wordWrap() && !label->text().isEmpty())
            return label->heightForWidth(label->width());
        // A width of 0 means no text or rich text, so the same labels are left out here as in
        // NeededWidth.
        if (NeededWidth(control) > 0) {
            const int frame = label->height() - label->contentsRect().height();
            // The glyphs, not the line's leading below them, must show.
            const int lines = static_cast<int>(label->text().count(u'\n')) + 1;
            // Full line spacing counts between lines only, and one pixel is forgiven. Two lines
            // with a spacing of 17, ascent 12, descent 3 and a frame of 2 need 17 + 15 + 2 - 1 =
            // 33.
            return (lines - 1) * metrics.lineSpacing() + metrics.ascent() + metrics.descent() + frame - 1;
        }
        return 0;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        text = button->text();
    // The text is still empty for anything that is not a button, group boxes included. Buttons
    // that draw only an icon have a text but no needed width, so they ask for no height either.
    if (text.isEmpty() || NeededWidth(control) == 0)
        return 0;
    return metrics.ascent() + metrics.descent() - 1;
}

QString Where(const QWidget& control, const QWidget& window)
{
    // Given in the window's coordinates, so that controls in different panels can be found on one
    // picture. A finding reads like "QPushButton:OK at 10,20 75x25".
    const QPoint at = control.mapTo(&window, QPoint(0, 0));
    return QStringLiteral("%1 at %2,%3 %4x%5").arg(ControlLabel(control)).arg(at.x()).arg(at.y()).arg(control.width()).arg(control.height());
}

// Matches by the beginning of the label and in either order. "TEdit:" therefore covers an edit
// with whatever text it holds, and a short caption also covers longer ones that begin with it.
bool IsStacked(const QWidget& a, const QWidget& b, const std::vector<StackedPair>& stacked)
{
    const QString la = ControlLabel(a);
    const QString lb = ControlLabel(b);
    return std::any_of(stacked.begin(), stacked.end(), [&](const StackedPair& pair) {
        return (la.startsWith(pair.first) && lb.startsWith(pair.second)) || (la.startsWith(pair.second) && lb.startsWith(pair.first));
    });
}

} // namespace

// The first class that matches decides, even if its text is empty. The object name is used only
// for controls of none of these classes, so an empty edit is spelled with nothing after the colon.
QString ControlLabel(const QWidget& control)
{
    QString text;
    if (const auto* drawn = dynamic_cast<const TAALabel*>(&control))
        text = drawn->Caption();
    else if (const auto* label = qobject_cast<const QLabel*>(&control))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(&control))
        text = group->title();
    else if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        text = edit->text();
    else if (!control.objectName().isEmpty())
        text = control.objectName();
    // At most 24 characters of the text are kept, without mnemonic ampersands and with line breaks
    // turned into spaces. Captions in a stacked pair must be spelled the same way to match.
    return QString::fromLatin1(control.metaObject()->className()) + u':' + DrawnText(text).left(24).replace(u'\n', u' ');
}

std::vector<LayoutFinding> CheckLayout(QWidget& window, const std::vector<StackedPair>& stacked,
                                       const QStringList& backdrops)
{
    std::vector<LayoutFinding> findings;
    std::vector<QWidget*> controls = PlacedControls(window);
    // A backdrop is dropped before the checks begin, so it takes part in none of them. Controls
    // lying inside it stay in the list.
    std::erase_if(controls, [&](const QWidget* control) { return backdrops.contains(control->objectName()); });
    for (QWidget* control : controls) {
        // Height is examined only when the width suffices, so a control gets at most one caption
        // finding.
        if (const int width = NeededWidth(*control); width > control->width())
            findings.push_back({QStringLiteral("caption cut: %1 needs %2 pixels wide").arg(Where(*control, window)).arg(width)});
        else if (const int height = NeededHeight(*control); height > control->height())
            findings.push_back({QStringLiteral("caption cut: %1 needs %2 pixels high").arg(Where(*control, window)).arg(height)});
        // The parent is the direct one, not the window, because a panel clips its children at its
        // own edge. The rectangle and the geometry are both in the parent's coordinates and can be
        // compared directly.
        const QWidget* parent = control->parentWidget();
        if (!parent->rect().contains(control->geometry()))
            findings.push_back({QStringLiteral("outside its parent %1: %2").arg(ControlLabel(*parent), Where(*control, window))});
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            QWidget& a = *controls[i];
            QWidget& b = *controls[j];
            // Geometry is relative to the parent, so only siblings can be compared this way.
            // Controls that merely touch do not intersect: one at x 0 with width 50 and its
            // neighbour at x 50 pass.
            if (a.parentWidget() != b.parentWidget() || !a.geometry().intersects(b.geometry()) || IsStacked(a, b, stacked))
                continue;
            findings.push_back({QStringLiteral("overlap: %1 and %2").arg(Where(a, window), Where(b, window))});
        }
    return findings;
}

} // namespace testing_support
