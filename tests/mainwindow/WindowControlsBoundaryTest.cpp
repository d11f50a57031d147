// The main window's own controls (the dock grip, the folder tree) call their handlers from
// their mouse overrides inside the event boundary: an exception a handler throws is shown in
// the exception box and never leaves into Qt's frames.
#include "mainwindow/DockGrabber.h"
#include "mainwindow/StockFolderFrmControls.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/MessageBox.h"
#include "tests/support/ScriptedBoxes.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

void Deliver(TDockGrabber& grabber, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, at, grabber.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(grabber).event(&event);
}

TEST(DockGrabberHandlers, AThrowingDragHandlerShowsTheExceptionBox)
{
    TDockGrabber grabber;
    grabber.resize(120, TDockGrabber::kHeight);
    grabber.show();
    grabber.OnDragMove = [](const QPoint&) { throw Exception(QStringLiteral("移動できません")); };
    grabber.OnDragDrop = [](const QPoint&) { throw Exception(QStringLiteral("ドッキングできません")); };
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK).Answer(vcl::IDOK);
    EXPECT_NO_THROW({
        Deliver(grabber, QEvent::MouseButtonPress, {5, 5});
        Deliver(grabber, QEvent::MouseMove, {60, 40});
        Deliver(grabber, QEvent::MouseButtonRelease, {60, 40});
    });
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("移動できません"));
    EXPECT_EQ(boxes.Shown()[1].text, QStringLiteral("ドッキングできません"));
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
}

// The folder tree as Qt delivers a press to it, straight to its own override.
class PressedStockTree : public TStockTreeView {
public:
    using TStockTreeView::mousePressEvent;
};

TEST(StockTreeViewHandlers, AThrowingRightPressHandlerShowsTheExceptionBox)
{
    PressedStockTree tree;
    tree.resize(100, 200);
    tree.AddNode(nullptr, QStringLiteral("本店"), 0, 0, 0);
    tree.show();
    tree.OnRightPress = [](QTreeWidgetItem*, const QPoint&) {
        throw Exception(QStringLiteral("フォルダを開けません"));
    };
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK).Answer(vcl::IDOK);
    // Over a folder and over empty space.
    for (const QPoint at : {tree.visualItemRect(tree.topLevelItem(0)).center(), QPoint(50, 180)}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, tree.viewport()->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        EXPECT_NO_THROW(tree.mousePressEvent(&press));
    }
    ASSERT_EQ(boxes.Shown().size(), 2u);
    for (const auto& box : boxes.Shown()) {
        EXPECT_EQ(box.text, QStringLiteral("フォルダを開けません"));
        EXPECT_EQ(box.icon, vcl::MsgIcon::Error);
    }
}

} // namespace
