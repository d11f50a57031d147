// The bordered edit: its character boxes, its placeholder, and the inner edit that appears
// with the focus and hands its text back on exit.
#include "controls/BorderEdit.h"

#include "tests/controls/RenderControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using control_testing::HasColour;
using control_testing::Render;

namespace {

// Tests the edit in two ways: by the pixels it paints while it has no focus, and by its behaviour
// in an active window with simulated mouse and keys. The painting tests share one set-up with blue
// text on white, so black pixels can only be separators and the colours tell the parts apart. Some
// compare two whole renderings instead of fixed pixels, which keeps them independent of glyph
// shapes. The focus tests build a real window, because the inner edit opens only when the control
// receives focus.
void Configure(TBorderEdit& edit, int width, const QString& text)
{
    edit.resize(width, 24);
    edit.SetColor(clWhite);
    TFont font;
    font.Qt = control_testing::SharpFont(14);
    font.Color = clBlue;
    edit.SetFont(font);
    edit.SetColSeparateDraw(true);
    edit.SetText(text);
}

// The x positions of the separator lines: columns black from top to bottom.
QList<int> Separators(const QImage& image)
{
    QList<int> xs;
    for (int x = 0; x < image.width(); ++x) {
        bool line = true;
        // The bottom row is left out, so a line that stops one pixel short still counts; the first
        // pixel that is not black ends the column.
        for (int y = 0; y < image.height() - 1 && line; ++y)
            line = image.pixelColor(x, y) == Qt::black;
        if (line)
            xs << x;
    }
    return xs;
}

} // namespace

TEST(BorderEdit, SevenBoxesOfWidthSeventy)
{
    TBorderEdit edit;
    Configure(edit, 70, QStringLiteral("1234"));
    const QImage image = Render(edit);
    // Seven boxes need six lines, since the last box ends at the edge of the control.
    EXPECT_EQ(Separators(image), (QList<int>{10, 20, 30, 40, 50, 60}));
    // The digits stand right-aligned in the last four boxes.
    for (int box = 0; box < 7; ++box)
        EXPECT_EQ(HasColour(image, QRect(box * 10 + 1, 0, 9, 24), Qt::blue), box >= 3) << box;
}

TEST(BorderEdit, RemainderWidensTheFirstBoxes)
{
    TBorderEdit edit;
    Configure(edit, 72, QStringLiteral("1"));
    // 72 = 7 x 10 + 2, so the first two boxes are 11 wide (lines at 11 and 22) and the others 10.
    EXPECT_EQ(Separators(Render(edit)), (QList<int>{11, 22, 32, 42, 52, 62}));
}

TEST(BorderEdit, LongTextShowsItsLastCharacters)
{
    TBorderEdit nine;
    Configure(nine, 70, QStringLiteral("123456789"));
    TBorderEdit seven;
    Configure(seven, 70, QStringLiteral("3456789"));
    EXPECT_EQ(Render(nine), Render(seven));
    TBorderEdit other;
    Configure(other, 70, QStringLiteral("2345678"));
    // The equality above would also hold if no text were painted; a different text must therefore
    // give a different image.
    EXPECT_NE(Render(nine), Render(other));
}

TEST(BorderEdit, NoBoxesWhenTheCountIsBelowOne)
{
    TBorderEdit edit;
    Configure(edit, 70, QStringLiteral("12"));
    edit.SetColSeparateNum(0);
    const QImage image = Render(edit);
    EXPECT_FALSE(HasColour(image, image.rect(), Qt::black));
    // Without boxes the text is not painted either.
    EXPECT_FALSE(HasColour(image, image.rect(), Qt::blue));
}

TEST(BorderEdit, PlaceholderForABlankText)
{
    const QColor moneyGreen(0xC0, 0xDC, 0xC0);
    TBorderEdit edit;
    // Two spaces count as blank, just as an empty text would.
    Configure(edit, 120, QStringLiteral("  "));
    edit.SetColSeparateDraw(false);
    // Only the Qt font is replaced in this copy, so the placeholder keeps the default colour the
    // test looks for.
    TFont font = edit.NoCaptionFont();
    font.Qt = control_testing::SharpFont(14);
    edit.SetNoCaptionFont(font);
    edit.SetNoCaption(QStringLiteral("金額"));
    QImage image = Render(edit);
    EXPECT_FALSE(HasColour(image, image.rect(), moneyGreen)) << "NoCaptionDraw is off";
    EXPECT_FALSE(HasColour(image, image.rect(), Qt::blue));

    edit.SetNoCaptionDraw(true);
    image = Render(edit);
    EXPECT_TRUE(HasColour(image, image.rect(), moneyGreen));

    edit.SetText(QStringLiteral("12"));
    image = Render(edit);
    EXPECT_FALSE(HasColour(image, image.rect(), moneyGreen));
    EXPECT_TRUE(HasColour(image, image.rect(), Qt::blue));
}

TEST(BorderEdit, OnDispStrRewritesThePaintedText)
{
    TBorderEdit edit;
    Configure(edit, 70, QStringLiteral("1"));
    edit.OnDispStr = [](QObject*, UnicodeString& text) { text = QStringLiteral("1234"); };
    TBorderEdit plain;
    Configure(plain, 70, QStringLiteral("1234"));
    EXPECT_EQ(Render(edit), Render(plain));
    // The handler changes only what is painted; the stored text stays as it was.
    EXPECT_EQ(edit.GetText(), QStringLiteral("1"));
}

TEST(BorderEdit, FrameInBorderColour)
{
    TBorderEdit edit;
    // With no text and no separators, the frame is all that could colour these pixels.
    Configure(edit, 70, QString());
    edit.SetColSeparateDraw(false);
    edit.SetBorderDraw(true);
    edit.SetBorderColor(clRed);
    const QImage image = Render(edit);
    for (QPoint at : {QPoint(0, 0), QPoint(69, 0), QPoint(69, 23), QPoint(0, 23), QPoint(35, 23)})
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::red));
}

TEST(BorderEdit, FocusOpensTheInnerEditAndExitKeepsTheText)
{
    QWidget window;
    window.resize(200, 80);
    auto* edit = new TBorderEdit(&window);
    edit->setGeometry(10, 10, 100, 24);
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 40, 100, 24);
    QStringList events;
    edit->OnEnter = [&](QObject* sender) { events << (sender == edit ? "enter" : "enter?"); };
    edit->OnExit = [&](QObject* sender) { events << (sender == edit ? "exit" : "exit?"); };
    edit->OnChange = [&](QObject*) { events << "change"; };
    edit->SetText(QStringLiteral("12"));
    window.show();
    window.activateWindow();
    // Qt gives keyboard focus only to widgets in an active window, so the rest would prove nothing
    // without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(edit->Editing());
    events.clear();   // the window gave the edit the focus first

    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(50, 12));
    QApplication::processEvents();
    ASSERT_TRUE(edit->Editing());
    EXPECT_TRUE(edit->Edit()->hasFocus());
    EXPECT_EQ(edit->Edit()->text(), QStringLiteral("12"));
    // The inner edit is centred on the glyph height plus 2: a height of 14 gives (24 - 16) / 2 =
    // 4. A font too tall for the control is held at 0.
    EXPECT_EQ(edit->Edit()->y(), std::max(0, (24 - (QFontMetrics(edit->Font().Qt).boundingRect(QStringLiteral("亜")).height() + 2)) / 2));

    // Moving to the end without marking also drops any selection, so the "3" is added and does not
    // replace the text.
    edit->Edit()->end(false);
    QTest::keyClicks(edit->Edit(), QStringLiteral("3"));
    EXPECT_EQ(edit->GetText(), QStringLiteral("123")) << "the live text while editing";

    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(edit->Editing());
    EXPECT_EQ(edit->GetText(), QStringLiteral("123"));
    // One typed character gives one change; copying the text into the inner edit and back adds
    // none.
    EXPECT_EQ(events, (QStringList{"enter", "change", "exit"}));
    EXPECT_TRUE(edit->TabStop()) << "the tab stop comes back";

    // Setting the text after the exit must reach the control itself and not open the inner edit
    // again.
    edit->SetText(QStringLiteral("9"));
    EXPECT_EQ(edit->GetText(), QStringLiteral("9"));
    EXPECT_FALSE(edit->Editing());
}

TEST(BorderEdit, KeyPressCanDropACharacter)
{
    QWidget window;
    window.resize(200, 80);
    auto* edit = new TBorderEdit(&window);
    edit->setGeometry(10, 10, 100, 24);
    // The key arrives by reference, and setting it to 0 discards the character.
    edit->OnKeyPress = [](QObject*, char16_t& key) {
        if (key < u'0' || key > u'9')
            key = 0;
    };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus set by code opens the inner edit just as a click does.
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(edit->Editing());
    // The keys go to the inner edit, yet the handler on the outer control must filter them: "a" is
    // lost and "12" remains.
    QTest::keyClicks(edit->Edit(), QStringLiteral("1a2"));
    EXPECT_EQ(edit->GetText(), QStringLiteral("12"));
}
