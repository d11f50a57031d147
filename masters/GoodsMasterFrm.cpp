/*
 * Runs the goods master list: loads the records, filters them by the search boxes, shows them in a
 * grid and handles the buttons around it. FormShow builds the titles first and then the rows,
 * because filling a row reads the column definitions that SetTitlePart stored. The records are
 * owned by list_, and column 0 of each data row carries a plain pointer into it, so rows must drop
 * their pointers before the list is replaced. A hidden grid stands for nothing to show, and the
 * edit and delete handlers test for that. Title clicks change a shared sort setting, after which
 * the marks are redrawn and the existing rows are sorted in place.
 */
#include "masters/GoodsMasterFrm.h"

#include "controls/XnsGrid.h"
#include "foundation/ImportCsvFile.h"
#include "foundation/nsLib.h"
#include "masters/GoodsMasterEditFrm.h"
#include "masters/GoodsMasterSettingFrm.h"
#include "masters/MastersLinks.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/imaging/Thumbnail.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/FailureReasons.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

// Null until code outside the constructor assigns it.
TGoodsMasterForm* GoodsMasterForm = nullptr;

namespace {

// Row 0 holds the titles, so a grid with n records has n + 1 rows.
constexpr int kFirstDataRow = 1;
const QString kNoneShown = u"商品マスタが一件も表示されていません。"_s;
const QString kPickOne = u"商品マスタを一件だけ選択してください。"_s;

// A number cell's value; unset when empty (thousands separators ignored).
nsDouble CellNumber(const UnicodeString& text)
{
    return nsDouble(text.trimmed());
}

} // namespace

TGoodsMasterForm::TGoodsMasterForm(QWidget* parent) : TForm(parent)
{
    BuildControls();
}

// Wraps one modal showing in pick mode, in which EditBtnClick and a double click choose a record
// instead of editing it. The button is made visible before ShowModal because the load during
// showing hides it again when the master is empty. Both settings are undone afterwards, so the
// next ordinary showing starts without them.
int TGoodsMasterForm::ShowModalMasterRefMode()
{
    pickMode_ = true;
    SelectBtn->SetVisible(true);
    const int result = ShowModal();
    SelectBtn->SetVisible(false);
    pickMode_ = false;
    return result;
}

bool TGoodsMasterForm::GridShown() const
{
    // Asks for the grid's own hidden flag. isVisible would also be false while the parent window
    // is not on screen yet, which would mislead a call made during showing.
    return !StockGrid->isHidden();
}

const typGoodsMasterData* TGoodsMasterForm::RecordOfRow(int row) const
{
    // Refuses the title row and anything outside the grid, including the -1 used for no row,
    // before the stored pointer is read. The result points into list_ and is stale once
    // DispGoodsMaster has replaced the records.
    if (row < kFirstDataRow || row >= StockGrid->RowCount())
        return nullptr;
    return static_cast<const typGoodsMasterData*>(StockGrid->Objects(0, row));
}

int TGoodsMasterForm::HeldImageCount() const
{
    return StockGrid->ImageCount();
}

void TGoodsMasterForm::FormShow(QObject* /*Sender*/)
{
    for (int i = 0; i < Tavrel::kGoodsMasterSearchFields; ++i) {
        // A search field names a column by index. Indexes beyond the end of DSets take their
        // caption from DSetsMaster at the same index.
        const auto column = static_cast<std::size_t>(Tavrel::GoodsMasterSearchColumn(i));
        SearchLabels[static_cast<std::size_t>(i)]->SetCaption(column < DSets.size() ? DSets[column].GetDispName()
                                                                                    : DSetsMaster[column].GetDispName());
        SearchEdits[static_cast<std::size_t>(i)]->Clear();
    }
    // Cleared at each showing, so after a cancel the caller does not find the previous pick.
    SelectGoodsID.clear();
    // Has to come before the rows are loaded, since SetGridFromOneStockData fills one cell for
    // each entry of columns_.
    SetTitlePart();
    DispGoodsMaster();
    if (GridShown()) {
        for (int row = kFirstDataRow; row < StockGrid->RowCount(); ++row) {
            const typGoodsMasterData* record = RecordOfRow(row);
            // Selects the first row with the caller's ID. If none matches, the selection is left
            // alone.
            if (record && record->GoodsID == CurGoodsID) {
                StockGrid->SetRow(row);
                break;
            }
        }
    }
    const auto& mode = Tavrel::GetMastersLinks().WarehousingManageMode;
    // The link is optional. When it is unset, or returns something other than 1, the five buttons
    // that change or transfer the master are disabled.
    const bool reference = mode && mode() == 1;
    for (TButton* button : {AddBtn, EditBtn, DeleteBtn, CSVInputBtn, CSVOutputBtn})
        button->SetEnabled(reference);
    GoodsIDEdit->setFocus();
}

void TGoodsMasterForm::SetTitlePart()
{
    // The widths set here are the stored ones: they are no change of the user's to store.
    const QScopedValueRollback building(buildingTitles_, true);
    StockGrid->SetRowHeights(0, 20);
    // The count can be zero or less, so the grid and columns_ are both kept at one column or more;
    // their sizes must agree because both are indexed by grid column.
    const int count = Tavrel::ReadGSets(false);
    StockGrid->SetColCount(std::max(count, 1));
    columns_.assign(static_cast<std::size_t>(std::max(count, 1)), DFldStru{});
    // Set again below only if the sorted field has a visible column. Otherwise it stays -1 and
    // StockGridSort treats all rows as equal.
    sortCol_ = -1;
    for (int c = 0; c < StockGrid->ColCount(); ++c)
        StockGrid->SetCells(c, 0, {});
    for (int id = 0; id < Tavrel::kGoodsMasterColumns && id < static_cast<int>(GSets.size()); ++id) {
        const DFldStru& def = GSets[static_cast<std::size_t>(id)];
        // A GridCol outside the grid means the field is not displayed; its settings remain in
        // GSets.
        if (def.GridCol < 0 || def.GridCol >= StockGrid->ColCount())
            continue;
        UnicodeString title = Tavrel::GoodsMasterColumnTitle(id);
        if (GridSortGoodsMasterList.Vect != 0 && GridSortGoodsMasterList.FldName == def.GetFieldName()) {
            // A positive Vect sorts ascending in StockGridSort and is marked with ▽, a negative
            // one descending with △.
            title = (GridSortGoodsMasterList.Vect > 0 ? u"▽"_s : u"△"_s) + title;
            sortCol_ = def.GridCol;
        }
        StockGrid->SetCells(def.GridCol, 0, title);
        static_cast<void>(StockGrid->SetColumnType(def.GridCol, def.DataType == dftNumber ? cstDecimal : cstText, false));
        StockGrid->SetColWidths(def.GridCol, def.Width);
        columns_[static_cast<std::size_t>(def.GridCol)] = def;
    }
}

// Reloads and filters the whole list, with the grid shown only if at least one record matches. If
// loading fails the grid is hidden and list_ keeps its former records. Pointers from RecordOfRow
// must not be kept across this call.
void TGoodsMasterForm::DispGoodsMaster()
{
    std::vector<typGoodsMasterData> loaded;
    if (!Tavrel::GetGoodsMasterData(loaded)) {
        StockGrid->setVisible(false);
        return;
    }
    if (loaded.empty()) {
        StockGrid->setVisible(false);
        SelectBtn->SetVisible(false);
        list_.clear();
        // Leaves the titles and one blank row without a record, so RecordOfRow returns null for
        // it.
        StockGrid->SetRowCount(kFirstDataRow + 1);
        StockGrid->SetObjects(0, kFirstDataRow, nullptr);
        return;
    }
    Tavrel::GoodsMasterSearch search;
    for (int i = 0; i < Tavrel::kGoodsMasterSearchFields; ++i)
        search[static_cast<std::size_t>(i)] = SearchEdits[static_cast<std::size_t>(i)]->Text();
    // The rows let go of the old records before the list drops them.
    for (int row = kFirstDataRow; row < StockGrid->RowCount(); ++row)
        StockGrid->SetObjects(0, row, nullptr);
    list_.assign(std::make_move_iterator(loaded.begin()), std::make_move_iterator(loaded.end()));
    // These pointers refer to elements of list_, not to copies, so the list must not be replaced
    // between here and the end of the fill loop.
    std::vector<typGoodsMasterData*> shown;
    for (typGoodsMasterData& record : list_)
        if (Tavrel::MatchesGoodsMasterSearch(record, search))
            shown.push_back(&record);
    // No match hides the grid too, but unlike the empty case list_ still holds the loaded records
    // and the pick button is left as it is.
    if (shown.empty()) {
        StockGrid->SetRowCount(kFirstDataRow + 1);
        StockGrid->setVisible(false);
        return;
    }
    StockGrid->SetRowCount(kFirstDataRow + static_cast<int>(shown.size()));
    for (std::size_t i = 0; i < shown.size(); ++i)
        SetGridFromOneStockData(kFirstDataRow + static_cast<int>(i), shown[i]);
    StockGrid->setVisible(true);
}

// Writes one record's text into a row and ties the row to it. The grid stores only the pointer, so
// the record must be an element of list_ and not a temporary.
void TGoodsMasterForm::SetGridFromOneStockData(int row, typGoodsMasterData* record)
{
    StockGrid->SetRowHeights(row, 60);
    for (std::size_t c = 0; c < columns_.size(); ++c)
        StockGrid->SetCells(static_cast<int>(c), row, Tavrel::GoodsMasterCellText(*record, columns_[c].FieldID));
    StockGrid->SetObjects(0, row, record);
    StockGrid->Invalidate();
}

void TGoodsMasterForm::AppendRecord(const typGoodsMasterData& record)
{
    const bool wasHidden = !GridShown();
    // Growing a deque at its end leaves existing elements where they are, so the pointers held by
    // the other rows stay valid; a vector could move them.
    list_.push_back(record);
    if (wasHidden) {
        // With no rows on display there is nothing to append to, so the list is loaded afresh and
        // the copy just pushed is replaced by the loaded data.
        DispGoodsMaster();
        return;
    }
    // The old row count is the index of the new last row: with 4 rows, titles included, the record
    // goes to row 4. It is placed there without applying the search or the sort.
    const int row = StockGrid->RowCount();
    StockGrid->SetRowCount(row + 1);
    SetGridFromOneStockData(row, &list_.back());
    StockGrid->SetRow(row);
}

std::vector<int> TGoodsMasterForm::SelectedRows() const
{
    return StockGrid->SelectedRows();
}

void TGoodsMasterForm::AddBtnClick(QObject* /*Sender*/)
{
    if (!GoodsMasterEditForm)
        return;
    // EditData is the dialog's answer as well as its input: null with IsEdit false asks for a new
    // record, and a pointer still null afterwards means nothing was added.
    GoodsMasterEditForm->EditData = nullptr;
    GoodsMasterEditForm->IsEdit = false;
    GoodsMasterEditForm->ShowModal();
    if (GoodsMasterEditForm->EditData) {
        // Copied before the pointer is cleared, so list_ gets a record of its own.
        const typGoodsMasterData added = *GoodsMasterEditForm->EditData;
        GoodsMasterEditForm->EditData = nullptr;
        AppendRecord(added);
    }
}

void TGoodsMasterForm::EditBtnClick(QObject* Sender)
{
    // A double click acts on the row under the mouse: on a title, or below the last row, it
    // neither edits nor picks the row selected before.
    if (Sender == StockGrid && pressRow_ < kFirstDataRow)
        return;
    if (!GridShown()) {
        nsLib::ExcMsgBox(this, kNoneShown);
        return;
    }
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1) {
        nsLib::InfMsgBox(this, kPickOne);
        return;
    }
    auto* record = static_cast<typGoodsMasterData*>(StockGrid->Objects(0, rows.front()));
    if (!record || !GoodsMasterEditForm)
        return;
    GoodsMasterEditForm->EditData = record;
    // In pick mode both the edit button and a double click end here as a selection, and the dialog
    // is not opened.
    if (pickMode_) {
        SelectBtnClick(this);
        return;
    }
    // The dialog receives the list's own record, not a copy. The row is therefore refilled from it
    // after closing, whatever the modal result was.
    GoodsMasterEditForm->IsEdit = true;
    GoodsMasterEditForm->ShowModal();
    GoodsMasterEditForm->EditData = nullptr;
    SetGridFromOneStockData(rows.front(), record);
}

void TGoodsMasterForm::DeleteBtnClick(QObject* /*Sender*/)
{
    if (!GridShown()) {
        nsLib::ExcMsgBox(this, kNoneShown);
        return;
    }
    // The IDs are copied out as text, so the deletion does not depend on record pointers that the
    // reload below invalidates.
    std::vector<UnicodeString> ids;
    for (int row : SelectedRows())
        if (const typGoodsMasterData* record = RecordOfRow(row))
            ids.push_back(record->GoodsID);
    // Zero is the answer that goes ahead; any other value leaves the master untouched.
    if (nsLib::YesNoMsgBox(this, u"選択されている商品マスタを削除してもよろしいですか") != 0)
        return;
    // One write for the selection: a failure leaves every selected row, and a row another copy
    // deleted since the grid showed it is gone as the person wants it.
    const vcl::FailureWatch watch;
    if (!Tavrel::DeleteGoodsMasters(ids))
        nsLib::FailureMsgBox(this, u"商品マスタ削除処理に失敗しました", watch.Reason());
    // Reloads after a failure as well, so the grid shows what is stored now.
    DispGoodsMaster();
}

void TGoodsMasterForm::SelectBtnClick(QObject* /*Sender*/)
{
    const std::vector<int> rows = SelectedRows();
    const typGoodsMasterData* record = rows.size() == 1 ? RecordOfRow(rows.front()) : nullptr;
    if (!record) {
        nsLib::InfMsgBox(this, kPickOne);
        return;
    }
    // Hands over the ID as text, which stays usable for the caller after the list has been
    // reloaded.
    SelectGoodsID = record->GoodsID;
    SetModalResult(mrOk);
}

void TGoodsMasterForm::SortSettingBtnClick(QObject* /*Sender*/)
{
    // The reload is skipped if there is no dialog or it reports that the sort setting was not
    // changed.
    if (!GoodsMasterSortSettingForm || !GoodsMasterSortSettingForm->CallChangeRowSetting(&SortGoodsMasterList))
        return;
    Tavrel::SetTVCondtion();
    DispGoodsMaster();
}

void TGoodsMasterForm::GoodsMasterListSettingBtnClick(QObject* /*Sender*/)
{
    if (GoodsMasterListSettingForm)
        GoodsMasterListSettingForm->ShowModal();
}

void TGoodsMasterForm::ReflectSettingBtnClick(QObject* /*Sender*/)
{
    if (const auto& show = Tavrel::GetMastersLinks().ShowReflectSetting)
        show();
}

void TGoodsMasterForm::CSVOutputBtnClick(QObject* /*Sender*/)
{
    if (const auto& show = Tavrel::GetMastersLinks().ShowGoodsMasterExport)
        show();
}

void TGoodsMasterForm::CSVInputBtnClick(QObject* /*Sender*/)
{
    // Checked before the file is read, so nobody is asked for a CSV file that has no import to go
    // to.
    const auto& import = Tavrel::GetMastersLinks().ShowGoodsMasterImport;
    if (!import)
        return;
    ImportTable table;
    UnicodeString path;
    if (!Tavrel::ReadImportCsvFile(this, Tavrel::ImportSource::DelivCsv, table, path))
        return;
    import(path, std::move(table));
    DispGoodsMaster();
}

void TGoodsMasterForm::CancelBtnClick(QObject* /*Sender*/)
{
    SetModalResult(mrCancel);
}

// Serves all search boxes. Letters are raised only in the goods ID box; Enter in any box is
// swallowed and runs the search.
void TGoodsMasterForm::GoodsIDEditKeyPress(QObject* Sender, char16_t& Key)
{
    if (Sender == GoodsIDEdit && Key >= u'a' && Key <= u'z')
        Key = static_cast<char16_t>(Key - u'a' + u'A');
    if (Key == u'\r' || Key == u'\n') {
        Key = 0;
        DispGoodsMaster();
    }
}

// Supplies alignment and photo for one cell at drawing time. The tests use the column's FieldID,
// not its grid position, so they still hold when columns are rearranged. An early return leaves
// the image arguments as the grid passed them.
void TGoodsMasterForm::StockGridCellAttr(int row, int col, StrPosX& posX, StrPosY& posY, std::int16_t& imgView,
                                         int& imgId)
{
    if (row == 0) {
        posX = spCenter;
        posY = spMiddle;
        return;
    }
    if (col < 0 || col >= static_cast<int>(columns_.size()))
        return;
    const int id = columns_[static_cast<std::size_t>(col)].FieldID;
    // IDs 5 to 7 are right-aligned, 15 is centred, 13 keeps the grid's own alignment and the rest
    // wrap from the left.
    if (id >= 5 && id <= 7)
        posX = spRight;
    else if (id == 15)
        posX = spCenter;
    else if (id != 13)
        posX = spLeftWrap;
    // Only IDs from 16 up are photo columns; the others are finished once aligned.
    if (id < 16)
        return;
    const typGoodsMasterData* record = RecordOfRow(row);
    if (!record)
        return;
    const UnicodeString ref = Tavrel::GoodsMasterPhotoRef(*record, id).trimmed();
    if (ref.isEmpty())
        return;
    const QImage image = Tavrel::ReadCellThumbnail(ref);
    if (image.isNull())
        return;
    imgView = -1;
    // A new bitmap is registered at each drawing of the cell. It relies on the grid's OnImageFree
    // handler to release it, without which the images would pile up.
    imgId = StockGrid->LoadBitmapObject(TBitmap(image));
}

void TGoodsMasterForm::StockGridColWidthsChanged(QObject* /*Sender*/)
{
    // SetTitlePart sets widths itself; without this test each of those changes would write the
    // settings back while they are still being applied.
    if (buildingTitles_)
        return;
    for (DFldStru& def : GSets)
        if (def.GridCol >= 0 && def.GridCol < StockGrid->ColCount())
            def.Width = StockGrid->ColWidths(def.GridCol);
    // Created before the write so that it can supply the reason if the write fails.
    const vcl::FailureWatch watch;
    if (!Tavrel::WriteGSets())
        nsLib::FailureMsgBox(this, u"商品マスタ表示設定の保存に失敗しました。", watch.Reason());
}

void TGoodsMasterForm::StockGridMouseDown(QObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int X, int Y)
{
    int col = -1;
    int row = -1;
    StockGrid->MouseToCell(X, Y, col, row);
    // Recorded for every mouse button and before any return, because EditBtnClick reads it on a
    // double click.
    pressRow_ = row;
    if (Button != mbLeft)
        return;
    if (row != 0 || col < 0 || col >= static_cast<int>(columns_.size()))
        return;
    const UnicodeString name = columns_[static_cast<std::size_t>(col)].GetFieldName();
    // Repeated clicks on one title go from ascending to descending to unsorted. A click on another
    // title starts that one at ascending.
    if (GridSortGoodsMasterList.FldName == name && GridSortGoodsMasterList.Vect != 0) {
        if (GridSortGoodsMasterList.Vect > 0) {
            GridSortGoodsMasterList.Vect = -1;
        } else {
            GridSortGoodsMasterList.Vect = 0;
            GridSortGoodsMasterList.FldName.clear();
        }
    } else {
        GridSortGoodsMasterList.FldName = name;
        GridSortGoodsMasterList.Vect = 1;
    }
    StockGrid->Invalidate();
    Tavrel::SetTVCondtion();
    // The titles carry the marks; the data rows keep their cells.
    SetTitlePart();
    // Sorting needs at least two data rows, hence a row count of 3 or more. The titles must be
    // rebuilt first, since that sets the sortCol_ used by the comparison.
    if (GridShown() && StockGrid->RowCount() > kFirstDataRow + 1)
        static_cast<void>(StockGrid->SortRow(kFirstDataRow, StockGrid->RowCount() - 1));
    StockGrid->Invalidate();
}

// Compares two rows by their displayed text in the sorted column: a negative result puts row1
// first, and descending order flips the sign.
void TGoodsMasterForm::StockGridSort(int row1, int row2, int& result)
{
    result = 0;
    const int direction = GridSortGoodsMasterList.Vect;
    if (direction == 0 || sortCol_ < 0)
        return;
    const DFldStru& def = columns_[static_cast<std::size_t>(sortCol_)];
    const UnicodeString a = StockGrid->GetCells(sortCol_, row1);
    const UnicodeString b = StockGrid->GetCells(sortCol_, row2);
    const int sign = direction > 0 ? 1 : -1;
    if (def.DataType == dftText || def.DataType == dftDate) {
        // Dates are compared as text too. Number columns must not come this way, as text order
        // would put 10 before 9.
        const int compared = a.compare(b, Qt::CaseSensitive);
        result = (compared > 0 ? 1 : compared < 0 ? -1 : 0) * sign;
        return;
    }
    const nsDouble x = CellNumber(a);
    const nsDouble y = CellNumber(b);
    if (x.IsNull() && y.IsNull())
        return;
    if (x.IsNull() || y.IsNull()) {
        // An empty price comes first ascending, last descending.
        result = (x.IsNull() ? -1 : 1) * sign;
        return;
    }
    // For 1200 against 980 this gives 1 ascending and -1 descending.
    result = (x.value > y.value ? 1 : x.value < y.value ? -1 : 0) * sign;
}
