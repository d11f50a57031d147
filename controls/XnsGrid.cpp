/*
 * Keeps what a string grid shows: cell texts, cell and column states, fonts, extra selected rows
 * and images. Cell reads and writes go through a column map, from the grid's column to the
 * physical place in the row's texts, and a range of rows can be filled by a callback when first
 * touched. Store and map grow on demand, so cells beyond the grid's counts can be written. States
 * are stored only where one was asked for; elsewhere standard values are built in a shared object.
 */
#include "controls/XnsGrid.h"

#include "platform/vcl/Exception.h"
#include "platform/vcl/PropertyWriter.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace {
constexpr TGridOptions kGridLines = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
}

XnsGrid::XnsGrid(QWidget* parent) : TStringGrid(parent)
{
    // The cell outlines of the grid's own drawing take the place of the base grid's lines.
    SetOptions(Options());
}

XnsGrid::~XnsGrid() = default;

// Whatever options the caller passes, the four line flags are taken out before the base grid sees
// them.
void XnsGrid::SetOptions(TGridOptions options) { TStringGrid::SetOptions(options & ~kGridLines); }

// ---------------------------------------------------------------------------------------------
// Cell store

void XnsGrid::ExpandRow(int row)
{
    // Grows only: with 3 rows stored, row 5 makes it 6, the new ones without texts.
    if (row >= 0 && row >= static_cast<int>(store_.size()))
        store_.resize(static_cast<std::size_t>(row) + 1);
}

void XnsGrid::UpdateColMap(int column)
{
    // New columns map to themselves: with two entries, column 4 appends 2, 3 and 4. Entries
    // already there keep their mapping.
    while (column >= 0 && column >= static_cast<int>(colMap_.size()))
        colMap_.push_back(ColMapCL{static_cast<int>(colMap_.size()), UnicodeString()});
}

int XnsGrid::StoreRowLength(int row) const
{
    // Counts stored texts, not grid columns, and does not call the source for a row still waiting
    // on demand.
    return row >= 0 && row < static_cast<int>(store_.size())
               ? static_cast<int>(store_[static_cast<std::size_t>(row)].size())
               : 0;
}

void XnsGrid::SetRowsOnDemand(int first, int last, RowCellSource cell)
{
    demandCell_ = std::move(cell);
    demandFirst_ = first;
    // Both ends count: rows 1 to 100 get 100 flags. Flags of a former range are lost, and its
    // unmade rows then read as stored; EndRowsOnDemand beforehand keeps their texts.
    demandMade_.assign(static_cast<std::size_t>(std::max(last - first + 1, 0)), false);
    if (!demandCell_ || demandMade_.empty())
        DropRowsOnDemand();
}

void XnsGrid::DropRowsOnDemand()
{
    demandCell_ = nullptr;
    demandMade_.clear();
}

bool XnsGrid::RowOnDemand(int row) const
{
    // For a row before the range the cast wraps round to a huge number; the comparison with
    // demandFirst_ turns such a row away.
    const auto at = static_cast<std::size_t>(row - demandFirst_);
    return demandCell_ && row >= demandFirst_ && at < demandMade_.size() && !demandMade_[at];
}

void XnsGrid::MakeRowOnDemand(int row) const
{
    if (!RowOnDemand(row))
        return;
    // Marked before the source is called, so a source that reads this same row from the grid gets
    // the stored texts instead of starting the filling again.
    demandMade_[static_cast<std::size_t>(row - demandFirst_)] = true;
    if (row >= static_cast<int>(store_.size()))
        store_.resize(static_cast<std::size_t>(row) + 1);
    auto& texts = store_[static_cast<std::size_t>(row)];
    for (int column = 0; column < ColCount(); ++column) {
        std::optional<UnicodeString> text = demandCell_(row, column);
        // No value leaves the stored text alone, while an empty text replaces it.
        if (!text)
            continue;
        // The source is asked by the grid's column, but its text lands at the mapped place, where
        // later reads look for it.
        const auto physical = column < static_cast<int>(colMap_.size())
                                  ? static_cast<std::size_t>(colMap_[static_cast<std::size_t>(column)].PhysicalIndex)
                                  : static_cast<std::size_t>(column);
        // With 3 texts stored and physical place 7, an empty text adds nothing and any other grows
        // the row to 8.
        if (texts.size() < physical + 1) {
            if (text->isEmpty())
                continue; // reads as empty already
            texts.resize(physical + 1);
        }
        texts[physical] = std::move(*text);
    }
}

void XnsGrid::EndRowsOnDemand()
{
    if (!demandCell_)
        return;
    // Rows already made are skipped. Once the source is dropped, the data it reads from is no
    // longer needed by the grid.
    for (std::size_t at = 0; at < demandMade_.size(); ++at)
        MakeRowOnDemand(demandFirst_ + static_cast<int>(at));
    DropRowsOnDemand();
}

UnicodeString XnsGrid::PeekCell(int row, int column) const
{
    // Asks for this one cell and neither stores it nor marks the row, so searching many rows does
    // not fill the store. When the source has no value, CellText below does make the whole row.
    if (RowOnDemand(row) && column >= 0)
        if (std::optional<UnicodeString> text = demandCell_(row, column))
            return *text;
    return CellText(row, column);
}

UnicodeString* XnsGrid::CellSlot(int column, int row)
{
    if (column < 0 || row < 0)
        return nullptr;   // outside the store: reads give an empty text, writes are dropped
    // Must come before the write: a row made later would put the source's text over the new one.
    MakeRowOnDemand(row);
    ExpandRow(row);
    auto& texts = store_[static_cast<std::size_t>(row)];
    if (texts.size() < static_cast<std::size_t>(column) + 1)
        texts.resize(static_cast<std::size_t>(column) + 1);
    // If column 2 maps to place 5, the row first grows to 3 texts and then to 6.
    UpdateColMap(column);
    const auto physical = static_cast<std::size_t>(colMap_[static_cast<std::size_t>(column)].PhysicalIndex);
    if (texts.size() < physical + 1)
        texts.resize(physical + 1);
    // Use the pointer at once: the next growth of the row can move its texts.
    return &texts[physical];
}

UnicodeString XnsGrid::GetCells(int column, int row)
{
    // Even a read creates the cell, the row and the map entry; CellText reads without adding
    // columns.
    const UnicodeString* cell = CellSlot(column, row);
    return cell ? *cell : UnicodeString();
}

void XnsGrid::SetCells(int column, int row, const UnicodeString& text)
{
    if (UnicodeString* cell = CellSlot(column, row))
        *cell = text;
}

bool XnsGrid::WriteCell(int row, int column, const UnicodeString& text)
{
    // Row comes first here and column first in SetCells; both are plain integers, so a swap
    // compiles unnoticed.
    SetCells(column, row, text);
    return true;
}

UnicodeString XnsGrid::ReadCell(int row, int column) { return GetCells(column, row); }

const UnicodeString& XnsGrid::CellText(int row, int column) const
{
    // Shared by all lookups that find nothing, so that a reference can be returned. A reference to
    // a real cell follows later changes to it.
    static const UnicodeString none;
    if (column < 0 || row < 0)
        return none;
    MakeRowOnDemand(row);
    if (row >= static_cast<int>(store_.size()))
        return none;
    // A column not yet mapped stands in its own place, as CellSlot would map it.
    const auto physical = column < static_cast<int>(colMap_.size())
                              ? static_cast<std::size_t>(colMap_[static_cast<std::size_t>(column)].PhysicalIndex)
                              : static_cast<std::size_t>(column);
    const auto& texts = store_[static_cast<std::size_t>(row)];
    return physical < texts.size() ? texts[physical] : none;
}

bool XnsGrid::WriteCellWithEvent(int row, int column, const UnicodeString& text)
{
    // The handler runs before the store changes, so it still finds the old text in the grid. It
    // cannot stop the write.
    if (OnSetEditText)
        OnSetEditText(this, column, row, text);
    SetCells(column, row, text);
    return true;
}

UnicodeString XnsGrid::GetDispCellStr(int row, int column)
{
    // The handler alters a copy meant for display; the stored text stays. It takes row before
    // column, unlike OnSetEditText.
    UnicodeString text = GetCells(column, row);
    if (OnDispCellStr)
        OnDispCellStr(this, row, column, text);
    return text;
}

void XnsGrid::ClearCellRect(const TGridRect& rect)
{
    // Both ends are included, and the edit handler runs once for each cell, even one already
    // empty.
    for (int row = rect.Top; row <= rect.Bottom; ++row)
        for (int column = rect.Left; column <= rect.Right; ++column)
            WriteCellWithEvent(row, column, UnicodeString());
}

// ---------------------------------------------------------------------------------------------
// Cell states

CellStateCL* XnsGrid::GetCellState(int row, int column, bool create)
{
    // A linear search, one state per cell. The states are held by pointer, so one handed out stays
    // valid while others are added, until ClearCellStates.
    for (const auto& state : cellStates_)
        if (state->Row == row && state->Column == column)
            return state.get();
    if (!create)
        return nullptr;
    auto state = std::make_unique<CellStateCL>(row, column);
    // A new state starts from the standard look, so the caller sets only what differs.
    SetNowStandardSettingCellState(row, column, *state);
    cellStates_.push_back(std::move(state));
    return cellStates_.back().get();
}

void XnsGrid::SetNowStandardSettingCellState(int row, int column, CellStateCL& state) const
{
    state.Row = row;
    state.Column = column;
    // The colour is copied: a state already stored keeps it when the default colour changes later.
    state.BackColor = (row < FixedRows() || column < FixedCols()) ? FixedColor()
                                                                   : defaultCellBackColor_;
    // Number 0 means the grid's own font, since GetFontFromNumber looks up only 1 to 4.
    state.FontNumber = 0;
    state.PosX = DefaultCellX;
    state.PosY = DefaultCellY;
    state.CellMerge = false;
    state.cmLeft = state.cmRight = state.cmTop = state.cmBottom = 0;
    state.ImgView = false;
    state.ImgID = 0;
}

CellStateCL& XnsGrid::GetstdCellState(int row, int column)
{
    // One shared object, overwritten by the next call: copy it to compare two cells.
    SetNowStandardSettingCellState(row, column, stdCellState_);
    return stdCellState_;
}

bool XnsGrid::ClearCellStates()
{
    cellStates_.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Column statuses

ColumnStatusCL* XnsGrid::GetColumnStatus(int column, bool create)
{
    for (const auto& status : columnStatuses_)
        if (status->Column == column)
            return status.get();
    if (!create)
        return nullptr;
    // Held by pointer like the cell states, so adding a column leaves earlier results valid.
    columnStatuses_.push_back(std::make_unique<ColumnStatusCL>(column));
    return columnStatuses_.back().get();
}

void XnsGrid::SetNowStandardSettingColumnStatus(int column, ColumnStatusCL& status) const
{
    status.Column = column;
    status.Type = cstNone;
}

ColumnStatusCL& XnsGrid::GetstdColumnStatus(int column)
{
    SetNowStandardSettingColumnStatus(column, stdColumnStatus_);
    return stdColumnStatus_;
}

bool XnsGrid::SetColumnType(int column, CSTyp type, bool editable)
{
    // Creating is asked for, so the result is not null.
    ColumnStatusCL* status = GetColumnStatus(column, true);
    status->Type = type;
    status->Editable = editable;
    return true;
}

const ColumnStatusCL& XnsGrid::StatusOf(int column)
{
    // Stores nothing for a column without a status. Its answer is then the shared standard object,
    // good until the next such call.
    if (const ColumnStatusCL* stored = GetColumnStatus(column, false))
        return *stored;
    return GetstdColumnStatus(column);
}

// ---------------------------------------------------------------------------------------------
// Fonts

TFont& XnsGrid::CustomFont(int number)
{
    // Takes 1 to 4, with number 1 in slot 0. A font is copied from the grid's at first use and no
    // longer follows it afterwards.
    auto& font = customFonts_[static_cast<std::size_t>(number - 1)];
    if (!font)
        font = std::make_unique<TFont>(Font());
    return *font;
}

void XnsGrid::SetCustomFont(int number, const TFont& font) { CustomFont(number) = font; }

const TFont& XnsGrid::GetFontFromNumber(int number) const
{
    if (number >= 1 && number <= 4) {
        // A number without a font of its own falls back to the grid's font and creates nothing.
        if (const auto& font = customFonts_[static_cast<std::size_t>(number - 1)])
            return *font;
    }
    return Font();
}

// ---------------------------------------------------------------------------------------------
// Extra row selection

bool XnsGrid::AddExSelectRow(int row)
{
    exSelectRows_.insert(row);
    return true;
}

bool XnsGrid::DeleteExSelectRow(int row)
{
    exSelectRows_.erase(row);
    return true;
}

bool XnsGrid::ClearExSelectRow()
{
    exSelectRows_.clear();
    return true;
}

bool XnsGrid::CheckSelectRow(int row) const
{
    // A row anywhere inside the range selection counts as selected, as do the extra rows.
    const TGridRect selection = Selection();
    // Not limited to data rows, unlike GetSelectRows: a fixed row inside the range answers true.
    return (selection.Top <= row && row <= selection.Bottom) || exSelectRows_.count(row) != 0;
}

bool XnsGrid::GetSelectRows(std::set<int>& rows) const
{
    rows.clear();
    // The data rows painted as selected: the range selection and the rows picked with
    // Ctrl-click. Every command on "the selected rows" reads them here.
    const TGridRect selection = Selection();
    // With 1 fixed row, 10 rows and a selection from 0 to 3, rows 1, 2 and 3 are taken; of the
    // extra rows 5 and 12 only 5 is.
    const int first = std::max(selection.Top, FixedRows());
    const int last = std::min(selection.Bottom, RowCount() - 1);
    for (int row = first; row <= last; ++row)
        rows.insert(row);
    for (const int row : exSelectRows_)
        if (row >= FixedRows() && row < RowCount())
            rows.insert(row);
    return true;
}

std::vector<int> XnsGrid::SelectedRows() const
{
    std::set<int> rows;
    static_cast<void>(GetSelectRows(rows)); // always answers true
    // The set gives ascending rows without duplicates, even where an extra row lies inside the
    // range.
    return {rows.begin(), rows.end()};
}

// ---------------------------------------------------------------------------------------------
// Images

int XnsGrid::AddImage(const TBitmap& bitmap, int id)
{
    // 0 stands for no image, the value a new cell state starts with, so nothing is stored under
    // it.
    if (id == 0)
        return 0;
    auto image = std::make_unique<BitmapImgCL>();
    image->LoadFromTBitmap(bitmap);
    // An image already under this id is destroyed, and pointers that Image() gave for it end with
    // it.
    images_[id] = std::move(image);
    return id;
}

int XnsGrid::LoadBitmapObject(const TBitmap& bitmap)
{
    const int id = BitmapImgCL::NextID();
    TBitmap picture;
    picture.Assign(bitmap);
    return AddImage(picture, id);
}

int XnsGrid::LoadBitmapFile(const UnicodeString& path)
{
    const int id = BitmapImgCL::NextID();
    TBitmap picture;
    picture.LoadFromFile(path);
    return AddImage(picture, id);
}

int XnsGrid::LoadBitmapFromClipboard()
{
    const int id = BitmapImgCL::NextID();
    const QImage image = QGuiApplication::clipboard()->image();
    // Without a picture on the clipboard the answer is 0 and nothing is added.
    if (image.isNull())
        return 0;
    return AddImage(TBitmap(image.copy()), id);
}

const BitmapImgCL* XnsGrid::Image(int id) const
{
    const auto found = images_.find(id);
    // The grid keeps ownership; an unknown id, 0 included, gives null.
    return found == images_.end() ? nullptr : found->second.get();
}

// ---------------------------------------------------------------------------------------------
// Properties

void XnsGrid::SetRowCount(int count)
{
    // The extra rows are kept by number, which may mean other rows after a resize, so they go even
    // when the count stays the same.
    ClearExSelectRow();
    TStringGrid::SetRowCount(count);
}

void XnsGrid::SetActiveCellColor(TColor color)
{
    vcl::StoreAndRepaint(activeCellColor_, color, *this, &XnsGrid::GridReDraw);
}

void XnsGrid::SetSelectCellColor(TColor color)
{
    vcl::StoreAndRepaint(selectCellColor_, color, *this, &XnsGrid::GridReDraw);
}

void XnsGrid::SetDefaultCellBackColor(TColor color)
{
    // Reaches the standard states, which are built anew at each request, but not the stored ones.
    vcl::StoreAndRepaint(defaultCellBackColor_, color, *this, &XnsGrid::GridReDraw);
}

void XnsGrid::SetCellBorderColor(TColor color)
{
    vcl::StoreAndRepaint(cellBorderColor_, color, *this, &XnsGrid::GridReDraw);
}
