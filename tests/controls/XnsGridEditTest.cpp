// Working in the grid through its own key, mouse and wheel events: the in-place editor, the
// key filter, the clipboard, Ctrl-click rows, the long press and both wheel modes.
#include "tests/controls/XnsGridTestGrid.h"

#include "platform/vcl/TickCount.h"
#include "tests/support/ScopedSeam.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

using grid_testing::CellCentre;
using grid_testing::MakeGrid;
using grid_testing::PixelColor;
using grid_testing::Render;

namespace {

// An editable grid whose current cell is (column 1, row 1).
std::unique_ptr<XnsGrid> EditableGrid()
{
    // The grid allows editing and has the focus, but no editor is open yet. Column 1 and row 1 are
    // the first cells that are not fixed.
    auto grid = MakeGrid(5, 8);
    grid->CanEdit = true;
    grid->SetSelection(TGridRect{1, 1, 1, 1});
    grid->setFocus();
    return grid;
}

bool EditorOpen(const XnsGrid& grid)
{
    // The editor object is tested before it is asked for its visibility, as the pointer may be
    // null.
    return grid.EditorMode() && grid.InplaceEditor() && grid.InplaceEditor()->isVisible();
}

// One notch of a common wheel is 120; a negative value turns the wheel towards the user, which is
// down.
void Wheel(XnsGrid& grid, int delta)
{
    const QPointF at(50, 50);
    QWheelEvent event(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event is sent straight to the viewport and is handled before this returns, so the
    // callers can check the result at once.
    QApplication::sendEvent(grid.viewport(), &event);
}

void DoubleClick(XnsGrid& grid, int column, int row)
{
    const QPoint at = CellCentre(grid, column, row);
    // The single click makes the cell the current one, so the double click falls on a cell that is
    // already current.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

TEST(XnsGridEdit, TypingOpensTheEditorAndReplacesTheCell)
{
    auto grid = EditableGrid();
    grid->WriteCell(1, 1, u"old"_qs);
    std::vector<QString> afterEdit;
    grid->OnAfterEdit = [&](QObject*, int, int, QString& text) { afterEdit.push_back(text); };
    std::vector<QString> written;
    grid->OnSetEditText = [&](QObject*, int, int, const QString& text) { written.push_back(text); };

    // The first key goes to the grid, which opens the editor with it. The keys after that are sent
    // to the editor, which now takes the typing.
    QTest::keyClick(grid.get(), Qt::Key_A);
    ASSERT_TRUE(EditorOpen(*grid));
    // goEditing is set while the editor is open and taken away when it closes, so outside an edit
    // the option is off even though CanEdit is true.
    EXPECT_TRUE(grid->Options() & goEditing);
    EXPECT_EQ(grid->ReadCell(1, 1), u"a"_qs);   // the store follows every keystroke
    QTest::keyClicks(grid->InplaceEditor(), u"bc"_qs);
    EXPECT_EQ(grid->ReadCell(1, 1), u"abc"_qs);
    // The handler receives the whole text of the cell after each keystroke, not the character
    // typed.
    EXPECT_EQ(written.back(), u"abc"_qs);

    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return);
    EXPECT_FALSE(EditorOpen(*grid));
    EXPECT_FALSE(grid->Options() & goEditing);
    EXPECT_EQ(afterEdit, (std::vector<QString>{u"abc"_qs}));
}

// The form's rule after an edit runs when the person changed the cell: an editor closed on
// the text it opened with calls nothing, and Escape puts the opening text back.
TEST(XnsGridEdit, OnlyAChangedCellCallsAfterEditAndEscapeTakesTheEditBack)
{
    struct Case {
        const char* name;
        QString typed;       // typed after a double click (the text kept)
        // The key that closes the editor: Return keeps the text, Escape gives it up.
        Qt::Key close;
        QString cell;        // the cell afterwards
        int afterEdits;
    };
    // A double click opens the editor on the cell's text with the caret at its end, so typing 5
    // makes 20005. In the second case the text goes from 2000 to 20001 and back: the texts are
    // compared, and that keys were pressed does not count as a change.
    const Case cases[] = {
        {"opened and closed", {}, Qt::Key_Return, u"2000"_qs, 0},
        {"typed and taken back", u"1\b"_qs, Qt::Key_Return, u"2000"_qs, 0},
        {"escaped without a change", {}, Qt::Key_Escape, u"2000"_qs, 0},
        {"a change escaped", u"5"_qs, Qt::Key_Escape, u"2000"_qs, 0},
        {"a change", u"5"_qs, Qt::Key_Return, u"20005"_qs, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = EditableGrid();
        grid->WriteCell(1, 1, u"2000"_qs);
        int afterEdits = 0;
        grid->OnAfterEdit = [&](QObject*, int, int, QString&) { ++afterEdits; };
        DoubleClick(*grid, 1, 1);
        ASSERT_TRUE(EditorOpen(*grid));
        for (const QChar k : c.typed)
            QTest::keyClick(grid->InplaceEditor(), k == u'\b' ? Qt::Key_Backspace : Qt::Key(k.unicode()));
        QTest::keyClick(grid->InplaceEditor(), c.close);
        EXPECT_FALSE(EditorOpen(*grid));
        EXPECT_EQ(grid->ReadCell(1, 1), c.cell);
        EXPECT_EQ(afterEdits, c.afterEdits);
    }
}

TEST(XnsGridEdit, StartEditHandsInTheTextAndAfterEditMayRewriteIt)
{
    auto grid = EditableGrid();
    grid->WriteCell(1, 1, u"12"_qs);
    grid->OnStartEdit = [](QObject*, int row, int column, QString& text, TImeMode& mode) {
        EXPECT_EQ(row, 1);
        EXPECT_EQ(column, 1);
        // The editor opens on the text the handler leaves here, not on the stored one: 12 becomes
        // <12>, and typing x at the end makes <12>x.
        text = u"<"_qs + text + u">"_qs;
        mode = imClose;
    };
    // The text is handed over by reference and is written to the cell after the handler returns,
    // so the cell ends with <12>X.
    grid->OnAfterEdit = [](QObject*, int, int, QString& text) { text = text.toUpper(); };
    DoubleClick(*grid, 1, 1);
    ASSERT_TRUE(EditorOpen(*grid));
    EXPECT_EQ(grid->InplaceEditor()->text(), u"<12>"_qs);
    EXPECT_EQ(grid->InplaceEditor()->ImeMode(), imClose);
    QTest::keyClicks(grid->InplaceEditor(), u"x"_qs);
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return);
    EXPECT_EQ(grid->ReadCell(1, 1), u"<12>X"_qs);
}

TEST(XnsGridEdit, EditingNeedsTheGridAndTheColumnToAllowIt)
{
    struct Case {
        const char* name;
        bool canEdit;
        bool columnEditable;
        bool rowSelect;
    };
    // Each case takes away one condition and leaves the other two in place, so each is shown to be
    // enough on its own to keep the editor shut.
    const Case cases[] = {{"grid may not edit", false, true, false},
                          {"column may not be edited", true, false, false},
                          {"row selection", true, true, true}};
    for (const Case& c : cases) {
        auto grid = EditableGrid();
        grid->CanEdit = c.canEdit;
        grid->SetColumnType(1, cstText, c.columnEditable);
        if (c.rowSelect)
            grid->SetOptions(grid->Options() | goRowSelect);
        grid->WriteCell(1, 1, u"keep"_qs);
        // Typing, a double click, F2 and Space are four ways into the editor, and all of them must
        // respect the same conditions.
        QTest::keyClick(grid.get(), Qt::Key_A);
        DoubleClick(*grid, 1, 1);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        QTest::keyClick(grid.get(), Qt::Key_Space);
        EXPECT_FALSE(EditorOpen(*grid)) << c.name;
        EXPECT_EQ(grid->ReadCell(1, 1), u"keep"_qs) << c.name;
    }
}

TEST(XnsGridEdit, CtrlWithALetterNeverEmptiesACell)
{
    auto grid = EditableGrid();
    grid->WriteCell(1, 1, u"keep"_qs);
    // Typing a character replaces the cell's text, so a letter held with Ctrl must not be taken
    // for typing, whether or not the grid has a command for it.
    for (const Qt::Key key : {Qt::Key_C, Qt::Key_V, Qt::Key_B, Qt::Key_Z})
        QTest::keyClick(grid.get(), key, Qt::ControlModifier);
    EXPECT_FALSE(EditorOpen(*grid));
    EXPECT_EQ(grid->ReadCell(1, 1), u"keep"_qs);
}

TEST(XnsGridEdit, NumericColumnsFilterTypedCharacters)
{
    auto grid = EditableGrid();
    grid->SetColumnType(1, cstNumber, true);
    // The editor is opened without a key, so no character has been typed into it before the cases
    // run.
    grid->StartEditorMode(true);
    ASSERT_TRUE(EditorOpen(*grid));
    struct Case {
        char16_t typed;
        bool accepted;
    };
    // The cases run one after another in the same open editor, so the accepted characters add up:
    // after the fifth the cell holds -12.5, and the three refused ones leave that unchanged.
    const Case cases[] = {{u'-', true}, {u'1', true}, {u'2', true}, {u'.', true}, {u'5', true},
                          {u'a', false}, {u'+', false}, {u' ', false},
                          {u'\uFF11', true},    // low byte 0x11 passes as a control character
                          {u'\u3031', true}};   // low byte '1' passes as a digit
    QString expected;
    for (const Case& c : cases) {
        grid->InplaceEditor()->TypeCharacter(QChar(c.typed));
        if (c.accepted)
            expected += QChar(c.typed);
        EXPECT_EQ(grid->ReadCell(1, 1), expected) << int(c.typed);
    }
    // Backspace is a control character and must pass the filter, or nothing could be deleted in a
    // numeric column. It takes off the last character accepted.
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Backspace);
    expected.chop(1);
    EXPECT_EQ(grid->ReadCell(1, 1), expected);
}

TEST(XnsGridEdit, ARejectedFirstKeyLeavesTheCellAsItWas)
{
    auto grid = EditableGrid();
    grid->SetColumnType(1, cstNumber, true);
    grid->WriteCell(1, 1, u"42"_qs);
    // The filter has to judge the first key before the old text is dropped. Were the cell emptied
    // first, the refused letter would leave it blank instead of 42.
    QTest::keyClick(grid.get(), Qt::Key_A);
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return);
    EXPECT_EQ(grid->ReadCell(1, 1), u"42"_qs);
    // Closing with Return has kept the current cell at row 1, so this accepted digit starts a new
    // edit there and replaces the 42.
    QTest::keyClick(grid.get(), Qt::Key_7);
    EXPECT_EQ(grid->ReadCell(1, 1), u"7"_qs);
}

TEST(XnsGridEdit, BackspaceEmptiesOnlyEditableCells)
{
    struct Case {
        bool canEdit;
        bool columnEditable;
        bool empties;
    };
    // Backspace is pressed in the grid with no editor open and empties the whole cell at once. It
    // needs the permission of both the grid and the column, as typing does.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        auto grid = EditableGrid();
        grid->CanEdit = c.canEdit;
        grid->SetColumnType(1, cstText, c.columnEditable);
        grid->WriteCell(1, 1, u"text"_qs);
        QTest::keyClick(grid.get(), Qt::Key_Backspace);
        EXPECT_EQ(grid->ReadCell(1, 1).isEmpty(), c.empties) << c.canEdit << c.columnEditable;
    }
}

TEST(XnsGridEdit, CaretMovesBetweenLinesBeforeLeavingTheCell)
{
    auto grid = EditableGrid();
    grid->WriteCell(1, 1, u"ab\r\ncdef"_qs);
    DoubleClick(*grid, 1, 1);
    ASSERT_TRUE(EditorOpen(*grid));
    TInplaceEdit* editor = grid->InplaceEditor();
    EXPECT_EQ(editor->text(), u"ab\r\ncdef"_qs);

    // The text has ab at 0 and 1, the line break at 2 and 3, and cdef from 4 to 7. The caret after
    // ab is at column 2, so Down goes to 4 + 2 = 6 and Up comes back to 2.
    editor->SetSelStart(2);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(editor->SelStart(), 6);
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(editor->SelStart(), 2);
    QTest::keyClick(editor, Qt::Key_Down);
    // On the last line there is no line below, so this Down moves the caret to the end of the
    // text, at 8, and the cell is still being edited.
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(editor->SelStart(), 8);
    EXPECT_EQ(grid->Row(), 1);
    // With the caret already at the end, Down leaves the cell: the editor closes and the current
    // row moves from 1 to 2.
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_FALSE(EditorOpen(*grid));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->ReadCell(1, 1), u"ab\r\ncdef"_qs);
}

TEST(XnsGridEdit, CtrlEnterKeepsEditing)
{
    auto grid = EditableGrid();
    DoubleClick(*grid, 1, 1);
    ASSERT_TRUE(EditorOpen(*grid));
    // Plain Return closes the editor, with Ctrl it does not.
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(EditorOpen(*grid));
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Escape);
    EXPECT_FALSE(EditorOpen(*grid));
}

TEST(XnsGridEdit, CopyGivesTabSeparatedDisplayTexts)
{
    auto grid = MakeGrid(5, 8);
    grid->EnableCtrlC = true;
    const QString letters = u"abcdef"_qs;
    // The letters fill two rows of three: k = 4 gives row 1 + 4 / 3 = 2 and column 1 + 4 % 3 = 2,
    // so e stands at row 2, column 2.
    for (int k = 0; k < 6; ++k)
        grid->WriteCell(1 + k / 3, 1 + k % 3, QString(letters[k]));
    grid->SetSelection(TGridRect{1, 1, 3, 2});
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    // Tabs separate the columns and a single line feed separates the rows; nothing follows the
    // last row.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"a\tb\tc\nd\te\tf"_qs);

    grid->OnDispCellStr = [](QObject*, int, int, QString& text) { text = text.toUpper(); };
    // The arguments are in the order of a grid rectangle: columns 1 to 2 of row 2. The texts pass
    // through OnDispCellStr, so the clipboard gets what the grid displays and not what it stores.
    EXPECT_TRUE(grid->CopyOnClipboard(1, 2, 2, 2));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"D\tE"_qs);
}

TEST(XnsGridEdit, CutCopiesThenEmptiesTheSelection)
{
    auto grid = EditableGrid();
    grid->WriteCell(1, 1, u"x"_qs);
    grid->WriteCell(1, 2, u"y"_qs);
    // The rectangle is left, top, right, bottom: columns 1 and 2 of row 1.
    grid->SetSelection(TGridRect{1, 1, 2, 1});
    QTest::keyClick(grid.get(), Qt::Key_X, Qt::ControlModifier);
    // The clipboard must hold the texts from before the cells were emptied, so the copy has to
    // come first.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"x\ty"_qs);
    EXPECT_EQ(grid->ReadCell(1, 1), QString());
    EXPECT_EQ(grid->ReadCell(1, 2), QString());
}

TEST(XnsGridEdit, PasteWritesABlockInsideTheGrid)
{
    auto grid = MakeGrid(4, 8);
    grid->CanEdit = true;
    grid->EnableCtrlV = true;
    grid->WriteCell(5, 1, u"untouched"_qs);
    grid->SetColumnType(3, cstNumber, true);
    std::vector<std::pair<int, int>> written;
    grid->OnSetEditText = [&](QObject*, int column, int row, const QString&) {
        // The handler is given the column first; the pairs are kept as row, then column, to match
        // WriteCell.
        written.emplace_back(row, column);
    };
    // Three lines, the middle one empty. They are meant for rows 4, 5 and 6: the empty line uses
    // up row 5 but writes nothing there, so the text already in that row stays.
    QGuiApplication::clipboard()->setText(u"1\t2\r\n\r\n3"_qs);
    grid->SetSelection(TGridRect{1, 4, 1, 4});
    QTest::keyClick(grid.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->ReadCell(4, 1), u"1"_qs);
    EXPECT_EQ(grid->ReadCell(4, 2), u"2"_qs);
    EXPECT_EQ(grid->ReadCell(5, 1), u"untouched"_qs);
    EXPECT_EQ(grid->ReadCell(6, 1), u"3"_qs);
    EXPECT_EQ(written, (std::vector<std::pair<int, int>>{{4, 1}, {4, 2}, {6, 1}}));

    // Beyond the last row and column, into a column that may not be edited or that takes
    // numbers only: nothing is written there.
    grid->SetColumnType(1, cstText, false);
    // Pasted at row 6, column 1: a is refused by the column that may not be edited, b is written,
    // c is refused as not numeric, and far lies past the last column. Row 7 goes the same way with
    // just e written, and the third line falls below the last row, so its 9 is dropped although it
    // is a number.
    QGuiApplication::clipboard()->setText(u"a\tb\tc\tfar\nd\te\tf\ng\th\t9"_qs);
    written.clear();
    EXPECT_TRUE(grid->PasteFromClipboard(6, 1));
    EXPECT_EQ(written, (std::vector<std::pair<int, int>>{{6, 2}, {7, 2}}));
    EXPECT_EQ(grid->StoreRowLength(6), 4);   // nothing stored beyond column 3

    grid->CanEdit = false;
    // Unlike a paste that merely skips some cells, a paste into a grid that may not be edited
    // reports false.
    EXPECT_FALSE(grid->PasteFromClipboard(1, 1));
    EXPECT_EQ(grid->ReadCell(1, 2), QString());
}

TEST(XnsGridEdit, CtrlClickPicksAndDropsExtraRows)
{
    auto grid = MakeGrid(4, 8);
    grid->MultiSelect = true;
    grid->SetOptions(grid->Options() | goRowSelect);
    grid->SetSelectCellColor(clRed);
    grid->SetActiveCellColor(clRed);
    // The plain click makes row 2 current without adding extra rows. The mouse handler is set
    // after it, so it counts the Ctrl-clicks alone.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*grid, 2, 2));
    EXPECT_EQ(grid->Row(), 2);
    int mouseDowns = 0;
    grid->OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { ++mouseDowns; };

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(*grid, 2, 5));
    // The first Ctrl-click takes the row that was current into the set together with the clicked
    // one; otherwise row 2 would drop out of the selection as the current row moves to 5.
    EXPECT_EQ(grid->ExSelectRows(), (std::set<int>{2, 5}));
    EXPECT_EQ(grid->Row(), 5);
    // A Ctrl-click that picks a row is used up by the grid and is not passed on to OnMouseDown.
    EXPECT_EQ(mouseDowns, 0);
    const QImage image = Render(*grid);
    for (const int row : {2, 5}) {
        const QPoint centre = CellCentre(*grid, 2, row);
        EXPECT_EQ(PixelColor(image, centre.x(), centre.y()), clRed) << row;
    }
    const QPoint plain = CellCentre(*grid, 2, 3);
    EXPECT_EQ(PixelColor(image, plain.x(), plain.y()), clWhite);

    // Row 2 is in the set already, so clicking it again takes it out.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(*grid, 2, 2));
    EXPECT_EQ(grid->ExSelectRows(), (std::set<int>{5}));

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(*grid, 0, 3));
    EXPECT_EQ(grid->ExSelectRows(), (std::set<int>{5}));   // a fixed cell does nothing

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*grid, 2, 6));
    EXPECT_FALSE(grid->CheckExSelectExsist());   // a plain click starts afresh
}

TEST(XnsGridEdit, RightClickOnTheSelectionKeepsIt)
{
    auto grid = MakeGrid(4, 8);
    grid->MultiSelect = true;
    grid->SetOptions(grid->Options() | goRowSelect);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*grid, 2, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(*grid, 2, 4));
    // Row 2 is one of the picked rows, so the right click moves the current row from 4 back to 2
    // but leaves both rows selected. A plain left click would have started a new selection.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, CellCentre(*grid, 2, 2));
    EXPECT_EQ(grid->Row(), 2);
    std::set<int> rows;
    grid->GetSelectRows(rows);
    EXPECT_EQ(rows, (std::set<int>{2, 4}));
}

TEST(XnsGridEdit, LongPressIsLongerThanTheLimit)
{
    struct Case {
        std::uint32_t held;
        bool longPress;
    };
    // The limit itself does not count as long: 2000 gives an ordinary release, 2001 a long one.
    for (const Case c : {Case{2000, false}, Case{2001, true}}) {
        auto grid = MakeGrid(4, 8);
        std::vector<std::string> events;
        grid->OnLongMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { events.push_back("long"); };
        grid->OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };
        const QPoint at = CellCentre(*grid, 1, 1);
        // The clock starts 256 ticks before the 32-bit counter wraps. Held for 2001 ticks it reads
        // 1745 at the release, and unsigned subtraction still gives 2001; comparing the two
        // readings directly would fail.
        const testing_support::ScopedSeam ticks(vcl::SetTickCountForTesting, 0xFFFFFF00u); // across the wrap
        QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        vcl::SetTickCountForTesting(0xFFFFFF00u + c.held);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // A long press adds its event before the ordinary one and does not replace it.
        const std::vector<std::string> expected = c.longPress ? std::vector<std::string>{"long", "up"}
                                                              : std::vector<std::string>{"up"};
        EXPECT_EQ(events, expected) << c.held;
    }
}

TEST(XnsGridEdit, WheelScrollsInNormalModeAndMovesTheRowInBorlandMode)
{
    auto grid = MakeGrid(4, 40);
    grid->SetWheelType(whNormal);
    // Row 0 is fixed, so row 1 is the first one that can scroll.
    EXPECT_EQ(grid->TopRow(), 1);
    Wheel(*grid, -120);
    EXPECT_EQ(grid->TopRow(), 2);
    // In this mode the wheel moves the view and leaves the current row alone.
    EXPECT_EQ(grid->Row(), 1);
    grid->SetTopRow(38);
    Wheel(*grid, -120);
    EXPECT_EQ(grid->TopRow(), 39);
    // With 40 rows the last index is 39, and the top row stops there.
    Wheel(*grid, -120);
    EXPECT_EQ(grid->TopRow(), 39);
    Wheel(*grid, 120);
    EXPECT_EQ(grid->TopRow(), 38);

    // In this mode the wheel moves the current row by one, and it too stops at row 39.
    grid->SetWheelType(whBorland);
    grid->SetRow(38);
    Wheel(*grid, -120);
    EXPECT_EQ(grid->Row(), 39);
    Wheel(*grid, -120);
    EXPECT_EQ(grid->Row(), 39);
    Wheel(*grid, 120);
    EXPECT_EQ(grid->Row(), 38);

    for (const TWheelType type : {whNormal, whBorland}) {
        grid->SetWheelType(type);
        // A handler that sets handled to true takes over the wheel, so neither the row nor the
        // view may move in either mode. The starting row is 38, so there is room to move both ways
        // and a missed check would show.
        grid->OnMouseWheelDown = [](QObject*, TShiftState, QPoint, bool& handled) { handled = true; };
        grid->OnMouseWheelUp = [](QObject*, TShiftState, QPoint, bool& handled) { handled = true; };
        const int row = grid->Row();
        const int top = grid->TopRow();
        Wheel(*grid, -120);
        Wheel(*grid, 120);
        EXPECT_EQ(grid->Row(), row);
        EXPECT_EQ(grid->TopRow(), top);
    }
}

TEST(XnsGridEdit, MovingToAnotherCellClosesTheEditorOnce)
{
    auto grid = EditableGrid();
    int closes = 0;
    grid->OnAfterEdit = [&](QObject*, int, int, QString&) { ++closes; };
    QTest::keyClick(grid.get(), Qt::Key_5);
    ASSERT_TRUE(EditorOpen(*grid));
    // Moving the current row has to do two things: end the edit and drop the extra rows. Both are
    // set up before the move.
    grid->AddExSelectRow(6);
    grid->SetRow(3);
    EXPECT_FALSE(EditorOpen(*grid));
    // Closing may be reached by more than one path when the cell changes, so the count shows that
    // the handler ran a single time.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(grid->CheckExSelectExsist());
    EXPECT_EQ(grid->ReadCell(1, 1), u"5"_qs);
}

TEST(XnsGridEdit, LeavingTheGridClosesTheEditorOnce)
{
    // Focus passes between widgets of an active window, so this test needs a real window with a
    // second widget that can take the focus.
    QWidget window;
    auto* grid = new XnsGrid(&window);   // owned by the window
    auto* other = new QLineEdit(&window);
    grid->setGeometry(0, 0, 300, 200);
    other->setGeometry(0, 210, 100, 20);
    grid->CanEdit = true;
    grid->SetSelection(TGridRect{1, 1, 1, 1});
    int enters = 0;
    int exits = 0;
    int closes = 0;
    grid->OnEnter = [&](QObject*) { ++enters; };
    grid->OnExit = [&](QObject*) { ++exits; };
    grid->OnAfterEdit = [&](QObject*, int, int, QString&) { ++closes; };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_7);
    ASSERT_TRUE(EditorOpen(*grid));
    EXPECT_TRUE(grid->InplaceEditor()->hasFocus());
    other->setFocus();
    // Lets events that are still queued be delivered, so the counts below include their effects.
    QApplication::processEvents();
    EXPECT_FALSE(EditorOpen(*grid));
    EXPECT_EQ(closes, 1);
    // The focus went from the grid to its editor and then to the other widget. The step into the
    // editor is not a departure from the grid, so there is one enter and one exit.
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(grid->ReadCell(1, 1), u"7"_qs);
}

TEST(XnsGridEdit, InputMethodTextStartsTypingIntoTheCell)
{
    auto grid = EditableGrid();
    grid->WriteCell(1, 1, u"old"_qs);
    QInputMethodEvent commit;
    commit.setCommitString(u"商品"_qs);
    // The text is sent to the grid while no editor is open. It acts like a first typed key: it
    // opens the editor and replaces the old text.
    QApplication::sendEvent(grid.get(), &commit);
    ASSERT_TRUE(EditorOpen(*grid));
    EXPECT_EQ(grid->ReadCell(1, 1), u"商品"_qs);

    // In the open editor committed characters pass the column's filter one by one.
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return);
    // Column 2 gets its type before the editor opens there, so the letter is filtered out of the
    // committed 1a2 and the two digits are kept.
    grid->SetColumnType(2, cstNumber, true);
    grid->SetCol(2);
    grid->StartEditorMode(true);
    QInputMethodEvent mixed;
    mixed.setCommitString(u"1a2"_qs);
    QApplication::sendEvent(grid->InplaceEditor(), &mixed);
    EXPECT_EQ(grid->ReadCell(1, 2), u"12"_qs);
}
