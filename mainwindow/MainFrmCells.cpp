// What each cell of the stock grid shows and how it is drawn: headers, texts, marker
// colours, the totals row, check images and photo thumbnails; the row sort, the header
// click and the stocktaking click.
#include "mainwindow/MainFrm.h"

#include "controls/XnsGrid.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "mainwindow/StockSortKeys.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/Thumbnail.h"
#include "model/TavrelSettings.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"


#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Copies the column settings in DSets into GridColumns, indexed by grid column, and answers the
// grid's drawing, sorting and mouse callbacks through that table. SetTitlePart must run after a
// column setting or the sort mark changes, because ColumnAt looks columns up in GridColumns, not
// in DSets. Header and totals texts are stored in grid rows 0 and 1, while data cells get their
// text from the row's record when drawn. Totals are cached in totals_ together with the display
// options they were computed under, so a drawing can tell when they are stale.
constexpr int kColumnCount = kDSetsCount;

using stocklist::CellText;
using stocklist::CellValue;

// The two ranges rely on the order of the DFldDef ids: an id inserted between dfPurchase and
// dfPlannedPrice, or between dfSalesPrice and dfShipmentAmount, is summed without further change
// here.
bool IsSummedColumn(int id)
{
    return id == dfPurchaseCount || id == dfStockCount || id == dfShipmentCount
           || (id >= dfPurchase && id <= dfPlannedPrice) || (id >= dfSalesPrice && id <= dfShipmentAmount);
}

} // namespace

// ---- headers

void TMainForm::SetTitlePart()
{
    // Both fixed rows are emptied first, since a column that has moved or is no longer shown would
    // otherwise keep its old title and total.
    for (int col = 0; col < StockGrid->ColCount(); ++col) {
        StockGrid->SetCells(col, 0, {});
        StockGrid->SetCells(col, 1, {});
    }
    GridColumns.assign(kColumnCount, DFldStru());
    // The width handler is detached while stored widths are applied, so that setting them is not
    // taken for a user's drag, which would copy half-applied widths back into DSets and save them.
    const TNotifyEvent widthEvent = std::exchange(StockGrid->OnColWidthsChanged, nullptr);
    int highest = 0;
    for (const DFldStru& entry : DSets)
        highest = std::max(highest, entry.GridCol);
    // The grid is only widened here. Column 0 holds the row marker, so a highest GridCol of 12
    // needs 13 columns.
    if (StockGrid->ColCount() < highest + 1)
        StockGrid->SetColCount(highest + 1);
    for (const DFldStru& entry : DSets) {
        const int col = entry.GridCol;
        // An entry whose GridCol is 0 or less has no column in the grid.
        if (col <= 0)
            continue;
        UnicodeString title = entry.GetDispName();
        // The sorted column carries its direction in the title: ▽ for a positive Vect, △ for a
        // negative one, and no mark at 0.
        if (entry.GetFieldName() == GridSortStockList.FldName && GridSortStockList.Vect != 0)
            title.prepend(GridSortStockList.Vect > 0 ? u"▽"_s : u"△"_s);
        StockGrid->SetCells(col, 0, title);
        StockGrid->SetColumnType(col, entry.DataType == dftNumber ? cstNumber : cstText, false);
        StockGrid->SetColWidths(col, entry.Width);
        // GridColumns starts with kColumnCount entries, but a stored GridCol may lie beyond them,
        // so the table grows to fit.
        if (col >= static_cast<int>(GridColumns.size()))
            GridColumns.resize(static_cast<std::size_t>(col) + 1);
        GridColumns[static_cast<std::size_t>(col)] = entry;
    }
    if (DSets.size() > dfGoodsID) {
        BarGoodsTurnBtn->SetCaption(DSets[dfGoodsTurn].GetDispName());
        BarGoodsIDBtn->SetCaption(DSets[dfGoodsID].GetDispName());
    }
    StockGrid->OnColWidthsChanged = widthEvent;
    totals_.clear();
    UpdateTotals();
}

// Gives the settings of a grid column, or null for the marker column, a column past the table and
// a gap. A gap is an entry that no DSets entry filled, recognised by a GridCol that differs from
// its index. The pointer leads into GridColumns and is invalid once SetTitlePart rebuilds it.
const DFldStru* TMainForm::ColumnAt(int col) const
{
    if (col <= 0 || col >= static_cast<int>(GridColumns.size()) || GridColumns[static_cast<std::size_t>(col)].GridCol != col)
        return nullptr;
    return &GridColumns[static_cast<std::size_t>(col)];
}

// ---- texts, totals

void TMainForm::StockGridDispCellStr(int row, int col, UnicodeString& text)
{
    if (col == 0) {
        text.clear();
        return;
    }
    // Title and totals rows keep the text passed in, which SetTitlePart and UpdateTotals stored in
    // the grid.
    if (row < kFirstDataRow)
        return;
    const DFldStru* column = ColumnAt(col);
    text = column ? CellText(RecordOf(row), static_cast<DFldDef>(column->FieldID)) : UnicodeString();
}

void TMainForm::UpdateTotals()
{
    // Computed once per fill and after a record changes, not at every drawing of a totals
    // cell: the texts are the same, and the sum over every row is the cost of a drawing.
    totals_.clear();
    // Remembered before the sums so that StockGridCellAttr recomputes once after an option change,
    // not again for the next cell of the totals row.
    totalsOptions_ = ClsStockData::ShownItemOptions();
    // The rows' records are looked up once for all columns.
    std::vector<const ClsStockData*> records;
    // The clamp keeps a grid with fewer rows than kFirstDataRow from turning a negative count into
    // a huge unsigned size.
    records.reserve(static_cast<std::size_t>(std::max(0, StockGrid->RowCount() - kFirstDataRow)));
    for (int row = kFirstDataRow; row < StockGrid->RowCount(); ++row)
        records.push_back(RecordOf(row));
    for (int col = 1; col < static_cast<int>(GridColumns.size()); ++col) {
        const DFldStru* column = ColumnAt(col);
        if (!column)
            continue;
        const int id = column->FieldID;
        if (IsSummedColumn(id)) {
            double sum = 0;
            for (const ClsStockData* record : records)
                sum += CellValue(record, static_cast<DFldDef>(id));
            // Sums are cut to two decimals, not rounded.
            totals_[col] = nsDouble::SetConmma(nsDouble(sum).ToStr(2, vtTruncate, true));
        } else if (id == dfProfitRatio) {
            // The ratio is taken from the summed profit and the summed transfer amount, not
            // averaged over the rows, so large sales weigh more. With a profit of 1234 on 10000,
            // 1234 * 100 / 10000 * 10 is 123.4, which rounds to 123 and shows as 12.3.
            double profit = 0;
            double transfer = 0;
            for (const ClsStockData* record : records) {
                if (record) {
                    profit += record->粗利;
                    transfer += record->振込金額;
                }
            }
            if (transfer != 0) {
                const double ratio = nsDouble::valuate(profit * 100 / transfer * 10, vtRoundHalfUp) / 10;
                totals_[col] = nsDouble::SetConmma(nsDouble(ratio).ToStr(1, vtRoundHalfUp, false));
            } else {
                // Without any transfer amount there is no ratio. The empty text is still entered,
                // so that it overwrites an older one in the grid.
                totals_[col] = UnicodeString();
            }
        }
    }
    for (const auto& [col, text] : totals_)
        StockGrid->SetCells(col, 1, text);
}

// ---- attributes

void TMainForm::DrawMarker(const ClsStockData& record, TColor& back) const
{
    // With the reorder option on and a reorder point set, that point alone decides the colour: a
    // point of 5 counts as sufficient at a stock of 6, but not at 5. Otherwise the stock decides:
    // zero, negative, or positive with or without shipments.
    const double stock = record.在庫数;
    TColor color;
    if (ColorInf.COLOR_USEOPCOLOR && !record.発注点.IsNull())
        color = record.発注点 < stock ? ColorInf.COLOR_UNNECESSARYCOLOR : ColorInf.COLOR_NECESSARYCOLOR;
    else if (stock == 0)
        color = ColorInf.COLOR_SHIPMENTALLCOLOR;
    else if (stock < 0)
        color = ColorInf.COLOR_MINUSREMAINCOLOR;
    else
        color = !record.出庫数.IsNull() && record.出庫数.value > 0 ? ColorInf.COLOR_SHIPMENTCOLOR
                                                                  : ColorInf.COLOR_SHIPMENTNONECOLOR;
    // Keeps the low 24 bits of the colour and replaces the top byte with 08, so 0x00112233 becomes
    // 0x08112233. This comes last so that it applies whichever colour was chosen above.
    if (record.群体)
        color = static_cast<TColor>((static_cast<std::uint32_t>(color) & 0x00FFFFFFu) | 0x08000000u);
    back = color;
}

// Fills in the drawing attributes of one cell. Later steps override earlier ones, so their order
// matters: alignment by data type, then the special columns, then the selection font, then photos.
void TMainForm::StockGridCellAttr(int row, int col, TColor& back, int& font, StrPosX& posX, StrPosY& posY,
                                  std::int16_t& imgView, int& imgId)
{
    if (row == 0) {
        posX = spCenter;
        posY = spMiddle;
        return;
    }
    posY = spMiddle;
    ClsStockData* const record = row >= kFirstDataRow ? RecordOf(row) : nullptr;
    if (col == 0) {
        if (record)
            DrawMarker(*record, back);
        return;
    }
    const DFldStru* column = ColumnAt(col);
    if (!column)
        return;
    if (row == 1) {
        // An option that changes what the cells show (the options dialog, or another copy's
        // store taken in) changes the totals at the same drawing.
        if (totalsOptions_ != ClsStockData::ShownItemOptions())
            UpdateTotals();
        // Columns without a total have no entry here and keep their empty cell.
        const auto total = totals_.find(col);
        if (total != totals_.end())
            StockGrid->SetCells(col, 1, total->second);
    }
    posX = column->DataType == dftNumber ? spRight : spLeftWrap;
    if (record) {
        // A loss gets font 1, and the selection check below leaves it alone because it replaces
        // only font 0. A loss therefore stays marked in a selected row.
        if (column->FieldID == dfGrossProfit && static_cast<double>(record->粗利) < 0) {
            posX = spRight;
            font = 1;
        } else if (column->FieldID == dfInventory) {
            posX = spCenter;
            imgView = -1;
            imgId = CellText(record, dfInventory).isEmpty() ? CheckOffImageId : CheckOnImageId;
        } else if (column->FieldID == dfUnit) {
            posX = spCenter;
        }
    }
    if (font == 0 && StockGrid->CheckSelectRow(row))
        font = 2;
    if (column->DataType == dftPhoto)
        DrawPhoto(row, *column, posX, imgView, imgId);
}

void TMainForm::DrawPhoto(int row, const DFldStru& column, StrPosX& posX, std::int16_t& imgView, int& imgId)
{
    // The cell's text is cleared before any early return, so a missing or unreadable picture
    // leaves an empty cell.
    StockGrid->SetCells(column.GridCol, row, {});
    const ClsStockData* record = row >= kFirstDataRow ? RecordOf(row) : nullptr;
    if (!record)
        return;
    // Any photo column other than dfPhoto1 and dfPhoto2 reads the third photo, so a further photo
    // column needs its own case here.
    const UnicodeString& ref = column.FieldID == dfPhoto1   ? record->写真１
                               : column.FieldID == dfPhoto2 ? record->写真２
                                                            : record->写真３;
    if (ref.isEmpty())
        return;
    posX = spCenter;
    const QImage image = Tavrel::ReadCellThumbnail(ref);
    if (image.isNull())
        return;
    imgView = -1;
    // The bitmap is loaded for this cell, and StockGridImageFree lets the grid free its id.
    imgId = StockGrid->LoadBitmapObject(TBitmap(image));
}

void TMainForm::StockGridImageFree(int imgId, bool& isFree)
{
    // The two check images are shared by the cells of the stocktaking column, so freeing one after
    // a drawing would take it from the others.
    isFree = imgId != CheckOffImageId && imgId != CheckOnImageId;
}

// ---- sort

void TMainForm::StockGridSort(int row1, int row2, int& result)
{
    // The keys count records from 0, so grid row kFirstDataRow is record 0. The comparison depends
    // on StockGridSortStart having read the keys from the same list, and StockGridSortEnd drops
    // them afterwards.
    result = sortKeys_.Compare(Tavrel::ShownStock(), row1 - kFirstDataRow, row2 - kFirstDataRow);
}

void TMainForm::StockGridSortStart(QObject* /*Sender*/)
{
    sortKeys_.Read(Tavrel::ShownStock());
}

void TMainForm::StockGridSortEnd(QObject* /*Sender*/)
{
    sortKeys_.Drop();
}

// ---- mouse and keys

void TMainForm::StockGridMouseDown(QObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int X, int Y)
{
    if (Button != mbLeft)
        return;
    int col = -1;
    int row = -1;
    StockGrid->MouseToCell(X, Y, col, row);
    // The test for col > 0 matters when the stocktaking column is not shown: its GridCol may then
    // be 0, and a click on the marker column would match it.
    if (row >= kFirstDataRow && DSets.size() > dfInventory && col == DSets[dfInventory].GridCol && col > 0)
        FlipInventory(row, col);
    else if (row == 0 && col > 0)
        HeaderClick(col);
}

void TMainForm::FlipInventory(int row, int /*col*/)
{
    ClsStockData* const record = Stock.GetStockDataFromGoodsTurn(GetSelStockGoodsTurn());
    if (!record)
        return;
    // A null flag means not checked, so null asks for on and a set value for off. If storing finds
    // the row gone, the record is dropped from Stock, so it must not be used after this call.
    StoreInventoryFlag(row, *record, record->棚卸.IsNull());
    // The write reloaded the record's sums.
    UpdateTotals();
    StockGrid->Invalidate();
}

void TMainForm::HeaderClick(int col)
{
    const DFldStru* column = ColumnAt(col);
    if (!column)
        return;
    const UnicodeString field = column->GetFieldName();
    std::vector<nsDaoDef::FieldInf> fields;
    static_cast<void>(DB.GetTableFieldDef(u"在庫データ"_s, fields)); // no table: no column is stored
    // Only a column that is a field of the stock table can be sorted by; calculated columns end in
    // the message below.
    const bool stored = std::any_of(fields.begin(), fields.end(),
                                    [&field](const nsDaoDef::FieldInf& f) { return f.Name == field; });
    if (!stored) {
        nsLib::ErrMsgBox(this, u"在庫一覧項目[%s]での並び替えはサポートしていません", field);
        return;
    }
    // Clicks on one header go through three states: Vect 1, then -1, then no sort with the name
    // cleared. A click on another header starts again at 1.
    if (GridSortStockList.FldName == field) {
        if (GridSortStockList.Vect == -1) {
            GridSortStockList.FldName.clear();
            GridSortStockList.Vect = 0;
        } else {
            GridSortStockList.Vect = -1;
        }
    } else {
        GridSortStockList.FldName = field;
        GridSortStockList.Vect = 1;
    }
    Tavrel::SetTVCondtion();
    SetTitlePart();
    DispLatestInfo(false, false);
}

void TMainForm::StockGridColWidthsChanged(QObject* /*Sender*/)
{
    for (int col = 1; col < StockGrid->ColCount(); ++col)
        for (DFldStru& entry : DSets)
            if (entry.GridCol == col)
                entry.Width = StockGrid->ColWidths(col);
    // Dragging a column edge is no place for a box: widths that cannot be stored stay as
    // shown until the project is opened again.
    static_cast<void>(Tavrel::WriteDSets());
    Tavrel::DeleteSmallPhoto();
}

void TMainForm::StockGridClick(QObject* /*Sender*/)
{
    // The click only arms the timer; the row's details are shown when it fires.
    StockRefTimer->SetEnabled(true);
}

void TMainForm::StockRefTimerTimer(QObject* /*Sender*/)
{
    // Switched off first, so that one click leads to one display.
    StockRefTimer->SetEnabled(false);
    DispSelRowStockInf();
}

void TMainForm::StockGridKeyDown(QObject* /*Sender*/, Word& Key, TShiftState Shift)
{
    if (Key == 'A' && (Shift & ssCtrl))
        SelectAllMenuClick(StockGrid);
    else if (Key == VK_DELETE)
        DeleteStockBtnClick(StockGrid);
    else if (Key == VK_RETURN && BarCodeEdit->Text().isEmpty()) {
        // Return first brings back a hidden docked form, and opens the shipment reference only
        // when the form is already showing. With text in the bar code field, Return does nothing
        // here.
        if (WarehousingForm && !WarehousingForm->isHidden()) {
            DispSelRowStockInf();
            ShipmentReferenceBtnClick(StockGrid);
        } else if (WarehousingForm) {
            WarehousingForm->show();
            DispSelRowStockInf();
        }
    }
}
