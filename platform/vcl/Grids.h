#pragma once
// VCL's string grid: a custom-painted cell grid over QAbstractScrollArea with fixed rows and
// columns, widths and heights, a current cell and a range selection, a top row and a left
// column, per-cell objects, an in-place editor, mouse-to-cell and cell rectangles. Only the
// cells in view are painted, so the row count costs nothing at paint time.
//
// Keys reach the grid as VCL delivers them: KeyDown with the Windows virtual key code, then
// KeyPress once per typed character. While the editor is open, the editor receives them first.
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Types.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/vcl/VirtualKeys.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

using TGridOptions = unsigned;
inline constexpr TGridOptions goFixedVertLine = 1u << 0;
inline constexpr TGridOptions goFixedHorzLine = 1u << 1;
inline constexpr TGridOptions goVertLine = 1u << 2;
inline constexpr TGridOptions goHorzLine = 1u << 3;
inline constexpr TGridOptions goRangeSelect = 1u << 4;
inline constexpr TGridOptions goDrawFocusSelected = 1u << 5;
inline constexpr TGridOptions goRowSizing = 1u << 6;
inline constexpr TGridOptions goColSizing = 1u << 7;
inline constexpr TGridOptions goRowMoving = 1u << 8;
inline constexpr TGridOptions goColMoving = 1u << 9;
inline constexpr TGridOptions goEditing = 1u << 10;
inline constexpr TGridOptions goTabs = 1u << 11;
inline constexpr TGridOptions goRowSelect = 1u << 12;
inline constexpr TGridOptions goAlwaysShowEditor = 1u << 13;
inline constexpr TGridOptions goThumbTracking = 1u << 14;

using TGridDrawState = unsigned;
inline constexpr TGridDrawState gdSelected = 1u << 0;
inline constexpr TGridDrawState gdFocused = 1u << 1;
inline constexpr TGridDrawState gdFixed = 1u << 2;

// A block of cells by its columns (Left, Right) and rows (Top, Bottom), borders included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

class TStringGrid;

using TMouseWheelEvent = vcl::Handler<void(QObject* Sender, TShiftState Shift, int WheelDelta,
                                            QPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = vcl::Handler<void(QObject* Sender, TShiftState Shift,
                                                  QPoint MousePos, bool& Handled)>;
using TSelectCellEvent = vcl::Handler<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TSetEditEvent = vcl::Handler<void(QObject* Sender, int ACol, int ARow,
                                         const UnicodeString& Value)>;

// The grid's in-place editor: an edit placed over the current cell. It takes Return and
// Escape itself; navigation keys and the key-presses go to the grid first.
class TInplaceEdit : public TEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TStringGrid& grid);

    TStringGrid& Grid() const { return grid_; }

    TColor BrushColor() const { return Color(); }
    void SetBrushColor(TColor color) { SetColor(color); }

    // One typed character, as a key-press: the grid's KeyPress sees it first and may drop it
    // (Key 0); what is left goes into the text as the edit control would take it.
    void TypeCharacter(QChar character);

    // Navigation keys go to the grid; the rest is the edit's own.
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char16_t& Key) override;

protected:
    bool WantsDialogKey(Word) const override { return true; }
    void NativeKeyPress(QKeyEvent& event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TStringGrid& grid_;
};

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // Counts, fixed parts and sizes.
    int ColCount() const { return colCount_; }
    void SetColCount(int count);
    virtual int RowCount() const { return rowCount_; }
    virtual void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    int ColWidths(int column) const;
    void SetColWidths(int column, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);

    // Current cell, selection and view.
    int Col() const { return curCol_; }
    void SetCol(int column);
    int Row() const { return curRow_; }
    void SetRow(int row);
    TGridRect Selection() const;
    // The (Left, Top) corner becomes the anchor, the (Right, Bottom) corner the current cell.
    void SetSelection(const TGridRect& selection);
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int column);
    int VisibleRowCount() const;
    int VisibleColCount() const;

    TGridOptions Options() const { return options_; }
    virtual void SetOptions(TGridOptions options);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    TCanvas& Canvas() { return canvas_; }

    // Per-cell objects (pointers the owning form keeps per row and column; never owned).
    void* Objects(int column, int row) const;
    void SetObjects(int column, int row, void* object);

    // Cell texts of the plain grid; a derived grid may keep them elsewhere.
    virtual UnicodeString GetCells(int column, int row);
    virtual void SetCells(int column, int row, const UnicodeString& text);

    // Geometry in the grid's client (viewport) coordinates; an empty rectangle when not in view.
    TRect CellRect(int column, int row) const;
    TRect BoxRect(int left, int top, int right, int bottom) const;
    void MouseToCell(int x, int y, int& column, int& row) const;
    // The column whose right edge a press at (x, y) in the title rows sizes, -1 when none
    // (or when the grid sizes no columns). Every left press passes it before any handler of
    // the grid's presses is called.
    int ColumnEdgeAt(int x, int y) const;

    // Moves a row as a row drag would (heights and objects follow), then RowMoved.
    void MoveRow(int fromIndex, int toIndex);

    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool open);
    TInplaceEdit* InplaceEditor() const { return editor_; }

    void Invalidate();   // paints later
    void Repaint();      // paints now

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnTopLeftChanged;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TSelectCellEvent OnSelectCell;
    TSetEditEvent OnSetEditText;

protected:
    friend class TInplaceEdit;

    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
    virtual TInplaceEdit* CreateEditor();
    virtual bool CanEditShow();
    virtual bool SelectCell(int ACol, int ARow);
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyPress(char16_t& Key);
    virtual void DblClick();
    virtual void DoEnter();
    virtual void DoExit();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, QPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, QPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, QPoint MousePos);
    virtual void ColWidthsChanged();
    virtual void RowMoved(int FromIndex, int ToIndex);
    virtual void TopLeftChanged();
    virtual void SetEditText(int ACol, int ARow, const UnicodeString& Value);
    virtual UnicodeString GetEditText(int ACol, int ARow);
    // Esc in the open editor: closes it.
    virtual void CancelEditByKey();
    // Whether a press on a title sorts the rows: such a grid's title edges size the columns
    // whatever its options, so that a press there is never taken for a click on a title.
    virtual bool SortsOnTitlePress() const { return false; }

    void ShowEditor();
    void HideEditor();
    // Makes (column, row) current when SelectCell allows it; keepAnchor extends the selection.
    void MoveCurrent(int column, int row, bool keepAnchor);
    // Clears the editor's text without writing it back into the cell.
    void ClearEditorText();

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct AxisView;
    AxisView Columns() const;
    AxisView Rows() const;
    friend class GridKeys;
    void RouteCharacter(QChar character);
    void ClampCurrent();
    void ScrollInView(int column, int row);
    void UpdateScrollBars();
    void PlaceEditor();
    bool FocusIsOurs(const QWidget* widget) const;
    static std::uint64_t CellKey(int column, int row);

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int curCol_ = 1;
    int curRow_ = 1;
    int anchorCol_ = 1;
    int anchorRow_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine
                            | goRangeSelect;
    TColor fixedColor_ = clBtnFace;
    TColor color_ = clWindow;
    TFont font_;
    TCanvas canvas_;
    std::unordered_map<std::uint64_t, void*> objects_;
    std::unordered_map<std::uint64_t, UnicodeString> cells_;
    TInplaceEdit* editor_ = nullptr;   // owned by the viewport
    bool editorMode_ = false;
    bool fillingEditor_ = false;
    int inplaceCol_ = -1;
    int inplaceRow_ = -1;
    bool selecting_ = false;
    int sizingCol_ = -1;
    int sizingStartX_ = 0;
    int sizingStartWidth_ = 0;
    int wheelAccumulator_ = 0;
    bool syncingScrollBars_ = false;
    bool focusInside_ = false;   // the grid or its editor holds the focus
};
