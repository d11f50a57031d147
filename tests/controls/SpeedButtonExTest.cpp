// The long-press button: a press longer than LongMouseUpTime raises OnLongMouseUp before the
// click; the mouse colours apply only when asked for and only to an enabled button.
#include "controls/SpeedButtonEx.h"
#include "controls/SpBtnEx.h"

#include "platform/vcl/TickCount.h"
#include "tests/controls/RenderControl.h"
#include "tests/support/ScopedSeam.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixes the tick count while it lives.
struct FixedTicks {
    // Ticks stand still between two calls of Set, so the time a button is held is exactly the
    // difference between them.
    testing_support::ScopedSeam<std::optional<std::uint32_t>> seam{vcl::SetTickCountForTesting, std::nullopt};
    void Set(std::uint32_t tick) { vcl::SetTickCountForTesting(tick); }
};

} // namespace

TEST(SpeedButtonEx, LongPressRaisesOnLongMouseUpBeforeTheClick)
{
    struct Case {
        std::uint32_t pressedAt;
        std::uint32_t held;
        QStringList events;
    };
    // The button keeps its default limit. A hold of 2000 is not yet long and 2001 is, so the press
    // must be longer than the limit and not just equal to it.
    const Case cases[] = {
        {1000, 2001, {"long 5,6", "click"}},
        {1000, 2000, {"click"}},
        {0xFFFFFF00u, 2300, {"long 5,6", "click"}},   // across the wrap of the tick count
        {1000, 10, {"click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        FixedTicks ticks;
        TSpeedButtonEx button;
        button.resize(40, 20);
        // Both handlers write to the same list, so comparing it checks their order as well as
        // their number.
        QStringList events;
        button.OnLongMouseUp = [&](QObject* sender, TMouseButton b, TShiftState, int x, int y) {
            EXPECT_EQ(sender, &button);
            EXPECT_EQ(b, mbLeft);
            events << QStringLiteral("long %1,%2").arg(x).arg(y);
        };
        button.OnClick = [&](QObject*) { events << "click"; };
        // Set before the press, because the button measures the hold from the tick it finds there.
        ticks.Set(c.pressedAt);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 6));
        // The sum is unsigned and wraps: 0xFFFFFF00 + 2300 gives 2044, a smaller tick than at the
        // press. Only an unsigned difference still yields 2300.
        ticks.Set(c.pressedAt + c.held);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 6));
        EXPECT_EQ(events, c.events);
    }
}

TEST(SpeedButtonEx, MouseColoursOnlyWhenUsedAndEnabled)
{
    struct Case {
        bool useMouseColor;
        bool enabled;
        TColor afterEnter;
        TColor afterLeave;
    };
    // Yellow is the colour set beforehand, so yellow after both events means that the mouse
    // colours were not applied.
    for (const Case& c : {Case{true, true, clRed, clBlue}, Case{false, true, clYellow, clYellow},
                          Case{true, false, clYellow, clYellow}}) {
        SCOPED_TRACE(c.useMouseColor);
        TSpeedButtonEx button;
        button.SetColor(clYellow);
        button.UseMouseColor = c.useMouseColor;
        button.MouseEnterColor = clRed;
        button.MouseLeaveColor = clBlue;
        button.setEnabled(c.enabled);
        int entered = 0;
        int left = 0;
        button.OnMouseEnter = [&](QObject*, TShiftState, int, int) { ++entered; };
        button.OnMouseLeave = [&](QObject*, TShiftState, int, int) { ++left; };

        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        // Sent directly to the button, so the result does not depend on where the real pointer is.
        QApplication::sendEvent(&button, &enter);
        EXPECT_EQ(button.Color(), c.afterEnter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        EXPECT_EQ(button.Color(), c.afterLeave);
        EXPECT_EQ(entered, 1) << "the events come whatever the colours do";
        EXPECT_EQ(left, 1);
    }
}

TEST(SpBtnEx, DisabledFlatButtonWritesItsCaptionAligned)
{
    TSpBtnEx button;
    button.resize(100, 24);
    button.setText(QStringLiteral("H"));
    TFont font;
    // Without antialiasing the strokes keep the exact red that HasColour looks for; blended edge
    // pixels would not match.
    font.Qt = control_testing::SharpFont(16);
    font.Color = clRed;
    button.SetFont(font);
    button.SetColor(clWhite);
    button.SetFlat(true);
    button.setEnabled(false);

    // Measured with the same font the button draws with, since the expected positions are worked
    // out from it: right-aligned text starts at 100 - textWidth.
    const int textWidth = QFontMetrics(font.Qt).horizontalAdvance(QStringLiteral("H"));
    struct Case {
        TAlignment alignment;
        int left;
    };
    for (const Case& c : {Case{taLeftJustify, 0}, Case{taRightJustify, 100 - textWidth},
                          Case{taCenter, (100 - textWidth) / 2}}) {
        button.SetAlignment(c.alignment);
        const QImage image = control_testing::Render(button);
        EXPECT_TRUE(control_testing::HasColour(image, QRect(c.left, 0, textWidth, 24), Qt::red));
        // For left alignment this strip is 0 pixels wide, so there is nothing to search and the
        // check holds by itself.
        EXPECT_FALSE(control_testing::HasColour(image, QRect(0, 0, c.left, 24), Qt::red));
        EXPECT_FALSE(control_testing::HasColour(image, QRect(c.left + textWidth, 0, 100, 24), Qt::red));
        // Render fills the image with magenta first, so white in the corner shows that the button
        // painted its own background.
        EXPECT_EQ(image.pixelColor(99, 0), QColor(Qt::white));
    }
}
