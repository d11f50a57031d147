// The controls' own event overrides call their handlers inside the event boundary: an
// exception a handler throws never leaves the override into Qt's frames; it is shown in the
// exception box, and the control still delivers the next event.
#include "controls/BorderEdit.h"
#include "controls/HistoryListView.h"
#include "controls/MouseEventControl.h"
#include "controls/SpeedButtonEx.h"
#include "controls/nsResizeCtrl.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/MessageBox.h"
#include "tests/support/ScriptedBoxes.h"

#include <QDropEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testing_support::ScriptedBoxes;

const QString kThrown = QStringLiteral("棚卸中です");

[[noreturn]] void ThrowFromHandler() { throw Exception(kThrown); }

// The history list's drop as Qt delivers it to the view.
class DropTarget : public THistoryListView {
public:
    using THistoryListView::dropEvent;
};

QMouseEvent Press(QWidget& target, QEvent::Type type = QEvent::MouseButtonPress)
{
    const QPoint at(3, 3);
    return QMouseEvent(type, at, target.mapToGlobal(at), Qt::LeftButton,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
}

struct OverrideCase {
    const char* name;
    // Makes the control with a throwing handler and answers how Qt calls its override once.
    std::function<std::function<void()>(QWidget& parent)> make;
};

TEST(ControlHandlers, AnExceptionInAControlsOwnOverrideShowsTheExceptionBox)
{
    const OverrideCase cases[] = {
        {"MouseEventControl",
         [](QWidget& parent) -> std::function<void()> {
             auto* control = new MouseEventControl<>(&parent);
             control->OnMouseDown = [](QObject*, TMouseButton, TShiftState, int, int) { ThrowFromHandler(); };
             return [control] {
                 QMouseEvent press = Press(*control);
                 static_cast<QObject*>(control)->event(&press);
             };
         }},
        {"BorderEdit",
         [](QWidget& parent) -> std::function<void()> {
             auto* edit = new TBorderEdit(&parent);
             edit->OnDblClick = [](QObject*) { ThrowFromHandler(); };
             return [edit] {
                 // A double click on the inner line reaches the box's filter of it.
                 QMouseEvent doubleClick = Press(*edit->Edit(), QEvent::MouseButtonDblClick);
                 static_cast<QObject*>(edit)->eventFilter(edit->Edit(), &doubleClick);
             };
         }},
        {"SpeedButtonEx",
         [](QWidget& parent) -> std::function<void()> {
             auto* button = new TSpeedButtonEx(&parent);
             button->OnMouseEnter = [](QObject*, TShiftState, int, int) { ThrowFromHandler(); };
             return [button] {
                 QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
                 static_cast<QObject*>(button)->event(&enter);
             };
         }},
        {"nsResizeCtrl",
         [](QWidget& parent) -> std::function<void()> {
             auto* control = new QLabel(&parent);
             control->setGeometry(40, 40, 50, 30);
             auto* frame = new nsResizeCtrl(&parent);
             frame->SetControl(control);
             frame->OnMouseDown = [](QObject*, TMouseButton, TShiftState, int, int) { ThrowFromHandler(); };
             return [frame] {
                 QWidget* grip = frame->Grip(3);
                 QMouseEvent press = Press(*grip);
                 static_cast<QObject*>(grip)->event(&press);
                 QMouseEvent release = Press(*grip, QEvent::MouseButtonRelease);
                 static_cast<QObject*>(grip)->event(&release);
             };
         }},
        {"HistoryListDrop",
         [](QWidget& parent) -> std::function<void()> {
             auto* list = new DropTarget;
             list->setParent(&parent);
             list->OnDragDrop = [](QObject*, QPoint) { ThrowFromHandler(); };
             return [list] {
                 QMimeData data;
                 QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
                 list->dropEvent(&drop);
             };
         }},
    };
    for (const OverrideCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.resize(200, 150);
        const std::function<void()> fire = c.make(parent);
        parent.show();
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK).Answer(vcl::IDOK);
        EXPECT_NO_THROW(fire());
        EXPECT_NO_THROW(fire()); // the control still delivers after the first exception
        ASSERT_EQ(boxes.Shown().size(), 2u);
        for (const auto& box : boxes.Shown()) {
            EXPECT_EQ(box.icon, vcl::MsgIcon::Error);
            EXPECT_EQ(box.text, kThrown);
        }
    }
}

} // namespace
