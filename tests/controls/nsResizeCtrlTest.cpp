// The resize frame: dragging its handles resizes the control, dragging the frame moves it,
// after SetMoveOnly every handle moves it, and 4 pixels of it always stay inside its parent.
#include "controls/nsResizeCtrl.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Handle tags run clockwise from the top left corner: 0 top left, 1 top, 2 top right, 3 right and
// so on to 7 left, as the table in EveryHandleResizesItsOwnSides shows.
constexpr int kRight = 3;

void Send(QWidget* target, QEvent::Type type, QPoint at)
{
    // A Qt mouse event reports the buttons held after it, so a release says none while a press or
    // a move says left.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent delivers straight to the target without a hit test, so a press at (2, 2) reaches
    // the frame although handle 0 covers the same corner.
    QApplication::sendEvent(target, &event);
}

// A press at `from`, one move by `by` and the release where the mouse then is: the part
// pressed has followed the control, so the release is at `from` again when it moved along.
void Drag(QWidget* part, QPoint from, QPoint by)
{
    const QPoint before = part->pos();
    Send(part, QEvent::MouseButtonPress, from);
    Send(part, QEvent::MouseMove, from + by);
    // Move and release are the same point on the screen. A frame dragged by 1000 that stops after
    // 196 gets its release at x = 2 + 1000 - 196 = 806.
    Send(part, QEvent::MouseButtonRelease, from + by - (part->pos() - before));
}

// The widgets of one test. The control and the frame are Qt children of parent, which deletes
// them, so the two pointers need no clean-up of their own.
struct Scene {
    Scene(QRect controlBounds, QSize parentSize = {300, 200})
    {
        parent.resize(parentSize);
        control = new QLabel(&parent);
        control->setGeometry(controlBounds);
        frame = new nsResizeCtrl(&parent);
        frame->SetControl(control);
    }
    QWidget parent;
    QLabel* control = nullptr;
    nsResizeCtrl* frame = nullptr;
};

} // namespace

TEST(nsResizeCtrl, SetControlWrapsTheControl)
{
    Scene scene({10, 20, 50, 30});
    // The frame reaches 7 pixels past the control on each side: 10 - 7 = 3, 20 - 7 = 13, 50 + 14 =
    // 64, 30 + 14 = 44.
    EXPECT_EQ(scene.frame->geometry(), QRect(3, 13, 64, 44));
    // The parent is not shown, so isVisible() would be false in either case; isHidden() tells
    // whether the frame itself was hidden.
    EXPECT_FALSE(scene.frame->isHidden());
    for (int tag = 0; tag < 8; ++tag)
        EXPECT_FALSE(scene.frame->Grip(tag)->isHidden());
    // Handles are placed in the parent's coordinates, so handle 0 has the frame's own corner.
    // Handle 4 ends at the opposite corner, a handle being 8 pixels wide and high.
    EXPECT_EQ(scene.frame->Grip(0)->pos(), QPoint(3, 13));
    EXPECT_EQ(scene.frame->Grip(4)->pos(), QPoint(3 + 64 - 8, 13 + 44 - 8));

    scene.frame->SetControl(nullptr);
    EXPECT_TRUE(scene.frame->isHidden());
    EXPECT_TRUE(scene.frame->Grip(0)->isHidden());
}

TEST(nsResizeCtrl, RightHandleWidensTheControl)
{
    Scene scene({10, 20, 50, 30});
    TResizeGrip* right = scene.frame->Grip(kRight);
    Drag(right, {3, 3}, {20, 0});
    EXPECT_EQ(scene.control->geometry(), QRect(10, 20, 70, 30));
    // The left edge stays put, the width becomes 70 + 14 = 84, and the handle goes to 3 + 84 - 8 =
    // 79.
    EXPECT_EQ(scene.frame->x(), 3);
    EXPECT_EQ(scene.frame->width(), 84);
    EXPECT_EQ(right->x(), 79) << "the handle sits on the new right edge (pixel 79)";
    EXPECT_EQ(scene.frame->HintWindow().text(), QStringLiteral("W: 70, H: 30"));
}

TEST(nsResizeCtrl, EveryHandleResizesItsOwnSides)
{
    // Each handle dragged by (+6, +4): (left, top, width, height) of the control afterwards.
    const QRect expected[8] = {{16, 24, 44, 26}, {10, 24, 50, 26}, {10, 24, 56, 26}, {10, 20, 56, 30},
                               {10, 20, 56, 34}, {10, 20, 50, 34}, {16, 20, 44, 34}, {16, 20, 44, 30}};
    // Handle 0 takes the left and top sides along: 10 + 6 = 16, 20 + 4 = 24, 50 - 6 = 44, 30 - 4 =
    // 26. Handle 5 has just the bottom side and ignores the 6.
    for (int tag = 0; tag < 8; ++tag) {
        SCOPED_TRACE(tag);
        Scene scene({10, 20, 50, 30});
        Drag(scene.frame->Grip(tag), {3, 3}, {6, 4});
        EXPECT_EQ(scene.control->geometry(), expected[tag]);
        EXPECT_EQ(scene.frame->HintWindow().text(), QStringLiteral("W: %1, H: %2").arg(expected[tag].width()).arg(expected[tag].height()));
    }
}

TEST(nsResizeCtrl, AfterSetMoveOnlyEveryHandleMoves)
{
    for (int tag = 0; tag < 8; ++tag) {
        SCOPED_TRACE(tag);
        Scene scene({10, 20, 50, 30});
        scene.frame->SetMoveOnly();
        EXPECT_EQ(scene.frame->Grip(tag)->cursor().shape(), Qt::SizeAllCursor);
        Drag(scene.frame->Grip(tag), {3, 3}, {15, 10});
        EXPECT_EQ(scene.control->geometry(), QRect(25, 30, 50, 30));
    }
}

// The limits follow from the sizes: 300 - 4 = 296 and 4 - 40 = -36 across, 200 - 4 = 196 and 4 -
// 20 = -16 down. The last case stays within them and moves by the full distance.
TEST(nsResizeCtrl, MovesKeepFourPixelsInside)
{
    struct Case {
        QPoint by;
        QPoint expected;
    };
    // Parent 300 x 200, control 40 x 20 at (100, 80).
    for (const Case& c : {Case{{1000, 0}, {296, 80}}, Case{{-1000, 0}, {-36, 80}}, Case{{0, 1000}, {100, 196}},
                          Case{{0, -1000}, {100, -16}}, Case{{30, -20}, {130, 60}}}) {
        SCOPED_TRACE(c.by.x() * 10000 + c.by.y());
        Scene scene({100, 80, 40, 20});
        Drag(scene.frame, {2, 2}, c.by);
        EXPECT_EQ(scene.control->pos(), c.expected);
        EXPECT_EQ(scene.control->size(), QSize(40, 20));
        EXPECT_EQ(scene.frame->geometry(), scene.control->geometry().adjusted(-7, -7, 7, 7));
        EXPECT_FALSE(scene.frame->Grip(0)->isHidden()) << "the handles come back after the drag";
    }
}

TEST(nsResizeCtrl, MovingTheFrameShowsThePositionInTheHint)
{
    Scene scene({100, 80, 40, 20});
    QStringList hints;
    scene.frame->OnMouseMove = [&](QObject*, TShiftState, int, int) { hints << scene.frame->HintWindow().text(); };
    const QPoint from(2, 2);
    Send(scene.frame, QEvent::MouseButtonPress, from);
    EXPECT_TRUE(scene.frame->Grip(0)->isHidden()) << "the handles hide while the frame is dragged";
    Send(scene.frame, QEvent::MouseMove, from + QPoint(5, 7));
    EXPECT_EQ(scene.frame->HintWindow().text(), QStringLiteral("X: 105, Y: 87"));
    Send(scene.frame, QEvent::MouseButtonRelease, from);
    EXPECT_TRUE(scene.frame->HintWindow().isHidden());
    // Send marks this move as made with the left button held, so the frame has to go by the press
    // it saw, not by the event's buttons; otherwise the control would go on to (110, 94).
    Send(scene.frame, QEvent::MouseMove, from + QPoint(5, 7));
    EXPECT_EQ(scene.control->pos(), QPoint(105, 87)) << "a move without a press changes nothing";
}

TEST(nsResizeCtrl, AParentFromOutsideDetaches)
{
    Scene scene({10, 20, 50, 30});
    // Destroyed before scene, being declared after it, and it would delete the frame if that were
    // still its child.
    QWidget elsewhere;
    scene.frame->setParent(&elsewhere);
    EXPECT_EQ(scene.frame->Control(), nullptr);
    EXPECT_TRUE(scene.frame->isHidden());
    scene.frame->setParent(&scene.parent);   // back where it belongs, for the clean-up
}
