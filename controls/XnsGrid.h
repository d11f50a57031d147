#pragma once
// XnsGrid: the data grid of the program's lists. It keeps the cell texts in a store of its
// own that grows when read, asks the owning form for each cell's look while painting
// (OnCellAttr), knows per column whether it may be edited and what it accepts, keeps a second
// selection of rows picked with Ctrl-click, and holds bitmaps under IDs for cells to show.
//
// Coordinates count from 0 and include the fixed rows and columns. SetCells and GetCells take
// (column, row); WriteCell, ReadCell, WriteCellWithEvent, GetDispCellStr and GetCellState take
// (row, column).
#include "controls/XnsGridBitmap.h"
#include "controls/XnsGridTypes.h"
#include "platform/vcl/Grids.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <vector>

class XnsGrid : public TStringGrid {
    Q_OBJECT
public:
    explicit XnsGrid(QWidget* parent = nullptr);
    ~XnsGrid() override;

    // Cell store.
    UnicodeString GetCells(int column, int row) override;
    void SetCells(int column, int row, const UnicodeString& text) override;
    bool WriteCell(int row, int column, const UnicodeString& text);
    UnicodeString ReadCell(int row, int column);
    // The text ReadCell gives, read in place and without growing the store: for loops over
    // many cells, valid until the cell changes.
    const UnicodeString& CellText(int row, int column) const;
    bool WriteCellWithEvent(int row, int column, const UnicodeString& text);
    UnicodeString GetDispCellStr(int row, int column);
    void ClearCellRect(const TGridRect& rect);
    void ExpandRow(int row);
    void UpdateColMap(int column);
    int StoreRowCount() const { return static_cast<int>(store_.size()); }
    int StoreRowLength(int row) const;

    // Rows whose texts are made when first reached: rows first..last hold none until a cell of
    // theirs is read or written (painting, a read, a copy), when each cell for which
    // cell(row, column) gives a text takes it (the others keep theirs). A long list then costs
    // only the rows looked at. Any
    // operation that moves, inserts, copies, clears or deletes rows, or swaps columns, first
    // makes every row so;
    // a new source replaces the old one, whose rows not made yet are left as they stood.
    using RowCellSource = std::function<std::optional<UnicodeString>(int row, int column)>;
    void SetRowsOnDemand(int first, int last, RowCellSource cell);
    // Forgets the source without making its rows (their data is gone).
    void DropRowsOnDemand();
    // Whether rows are still made on demand, none of them moved since the source was set.
    bool RowsOnDemand() const { return static_cast<bool>(demandCell_); }
    // The text ReadCell gives, without making the row: for a walk over every row.
    UnicodeString PeekCell(int row, int column) const;

    // Cell states. A returned state stays valid until it is removed.
    CellStateCL* GetCellState(int row, int column, bool create);
    void SetNowStandardSettingCellState(int row, int column, CellStateCL& state) const;
    CellStateCL& GetstdCellState(int row, int column);
    bool ClearCellStates();
    int CellStateCount() const { return static_cast<int>(cellStates_.size()); }

    // Column statuses.
    ColumnStatusCL* GetColumnStatus(int column, bool create);
    void SetNowStandardSettingColumnStatus(int column, ColumnStatusCL& status) const;
    ColumnStatusCL& GetstdColumnStatus(int column);
    bool SetColumnType(int column, CSTyp type, bool editable);

    // Fonts.
    const TFont& GetFontFromNumber(int number) const;
    TFont& CustomFont1() { return CustomFont(1); }
    TFont& CustomFont2() { return CustomFont(2); }
    TFont& CustomFont3() { return CustomFont(3); }
    TFont& CustomFont4() { return CustomFont(4); }
    void SetCustomFont1(const TFont& font) { SetCustomFont(1, font); }
    void SetCustomFont2(const TFont& font) { SetCustomFont(2, font); }
    void SetCustomFont3(const TFont& font) { SetCustomFont(3, font); }
    void SetCustomFont4(const TFont& font) { SetCustomFont(4, font); }

    // Extra row selection (Ctrl-click).
    bool AddExSelectRow(int row);
    bool DeleteExSelectRow(int row);
    bool ClearExSelectRow();
    bool CheckExSelectExsist() const { return !exSelectRows_.empty(); }
    bool CheckSelectRow(int row) const;
    // The data rows painted as selected (the range and the Ctrl-click rows), ascending.
    bool GetSelectRows(std::set<int>& rows) const;
    std::vector<int> SelectedRows() const;
    const std::set<int>& ExSelectRows() const { return exSelectRows_; }

    // Images.
    int LoadBitmapObject(const TBitmap& bitmap);
    int LoadBitmapFile(const UnicodeString& path);
    int LoadBitmapFromClipboard();
    const BitmapImgCL* Image(int id) const;
    int ImageCount() const { return static_cast<int>(images_.size()); }

    // Drawing helpers.
    void GridReDraw() { Repaint(); }
    bool splitStringNewLine(const UnicodeString& text, std::vector<UnicodeString>& lines) const;
    void DivideString(std::vector<UnicodeString>& pieces, const UnicodeString& text, int width);
    static bool CheckRepeatedAreaExsist(const TGridRect& a, const TGridRect& b);
    static TGridRect TwoGridRectOR(const TGridRect& a, const TGridRect& b);
    const std::vector<UnicodeString>& WrapLines() const { return wrapLines_; }

    // Editing and clipboard.
    void StartEditorMode(bool clear);
    void EndEditorMode();
    bool CopyOnClipboard(int left, int right, int top, int bottom);
    bool CutOnClipboard(int left, int right, int top, int bottom);
    bool PasteFromClipboard(int row, int column);

    // Sorting and row and column operations.
    bool SortRow(int first, int last);
    void HeapSort(int first, int last);
    void HeapSortCol(int first, int last);
    bool SwapRow(int row1, int row2);
    bool SwapCol(int column1, int column2);
    bool InsertRow(int at, int count);
    bool DeleteRows(int first, int last);
    bool CopyRow(int from, int to);
    bool ClearRow(int row);
    bool FixColumnWidth(int column);

    // Properties.
    int GetRowCount() const { return RowCount(); }
    void SetRowCount(int count) override;
    void SetOptions(TGridOptions options) override;
    TColor ActiveCellColor() const { return activeCellColor_; }
    void SetActiveCellColor(TColor color);
    TColor SelectCellColor() const { return selectCellColor_; }
    void SetSelectCellColor(TColor color);
    TColor DefaultCellBackColor() const { return defaultCellBackColor_; }
    void SetDefaultCellBackColor(TColor color);
    TColor CellBorderColor() const { return cellBorderColor_; }
    void SetCellBorderColor(TColor color);
    TWheelType WheelType() const { return wheelType_; }
    void SetWheelType(TWheelType type) { wheelType_ = type; }

    bool EnableCtrlC = false;
    bool EnableCtrlV = false;
    bool CanEdit = false;
    TColor EditBackColor = clWhite;
    StrPosX DefaultCellX = spLeft;
    StrPosY DefaultCellY = spTop;
    bool MultiSelect = false;
    std::uint32_t LongMouseUpTime = 2000;
    TImeMode ImeMode = imDontCare;

    TSortEvent OnSort;
    // Before the first and after the last comparison of a row sort. No row moves between the
    // two, so a form may read its sort keys once per row there rather than at each comparison.
    TNotifyEvent OnSortStart;
    TNotifyEvent OnSortEnd;
    TSortColumnEvent OnSortColumn;
    TCellAttrEvent OnCellAttr;
    TDispCellStrEvent OnDispCellStr;
    TDrawCellFuncEvent OnAfterDrawCell;
    TNotifyEvent OnColWidthsChanged;
    TImageFreeEvent OnImageFree;
    TStartEditEvent OnStartEdit;
    // When the editor closes with another text than the cell held as it opened (Escape puts
    // that text back and calls nothing); the handler may rewrite the text it is given.
    TDispCellStrEvent OnAfterEdit;
    TUserDrawCellFuncEvent OnUserDrawCell;
    TSwapRowEvent OnSwapRow;
    TMouseEvent OnLongMouseUp;

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void DrawCellFunc(int ACol, int ARow, const TRect& ARect, TGridDrawState AState,
                      CellStateCL& state);
    void SetBackGroundColor(CellStateCL& state, const TGridRect& area, const TRect& rect,
                            TGridDrawState AState);
    void SetCellBorderLine(const TGridRect& area, const TRect& rect);

    TInplaceEdit* CreateEditor() override;
    bool CanEditShow() override;
    bool SelectCell(int ACol, int ARow) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char16_t& Key) override;
    void DblClick() override;
    void DoExit() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, QPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, QPoint MousePos) override;
    void ColWidthsChanged() override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void CancelEditByKey() override;
    // The grids that compare rows (OnSort) sort them on a press on a title.
    bool SortsOnTitlePress() const override { return static_cast<bool>(OnSort); }

private:
    friend class TInplaceEditEX;

    TFont& CustomFont(int number);
    void SetCustomFont(int number, const TFont& font);
    UnicodeString* CellSlot(int column, int row);
    const ColumnStatusCL& StatusOf(int column);
    bool AcceptsText(const ColumnStatusCL& status, const UnicodeString& text) const;
    int AddImage(const TBitmap& bitmap, int id);

    // Makes the row from the on-demand source when it is one of its rows not made yet.
    void MakeRowOnDemand(int row) const;
    // Makes every row still on demand and forgets the source: before rows move.
    void EndRowsOnDemand();
    bool RowOnDemand(int row) const;

    // Mutable: a read of a row not yet made makes it.
    mutable std::vector<std::vector<UnicodeString>> store_;
    RowCellSource demandCell_;
    int demandFirst_ = 0;
    mutable std::vector<bool> demandMade_; // by row from demandFirst_
    std::vector<ColMapCL> colMap_;
    // Held by pointer so that a state handed out stays valid while others are added.
    std::vector<std::unique_ptr<CellStateCL>> cellStates_;
    std::vector<std::unique_ptr<ColumnStatusCL>> columnStatuses_;
    std::set<int> exSelectRows_;
    std::map<int, std::unique_ptr<BitmapImgCL>> images_;
    CellStateCL stdCellState_;
    ColumnStatusCL stdColumnStatus_{0};
    std::vector<UnicodeString> wrapLines_;
    std::array<std::unique_ptr<TFont>, 4> customFonts_;
    std::uint32_t mouseDownTime_ = 0;
    // The cell's text when the editor last opened: what Escape restores, and what a close
    // compares with before it calls OnAfterEdit.
    UnicodeString openedText_;

    TColor activeCellColor_ = clBlue;
    TColor selectCellColor_ = clBlue;
    TColor defaultCellBackColor_ = clWhite;
    TColor cellBorderColor_ = clBlack;
    TWheelType wheelType_ = whBorland;
};
