// The stock list: the refresh road, the filling of the grid from Stock, the selection the
// movement forms read, the clipboard copy and the font size.
#include "mainwindow/MainFrm.h"

#include "controls/XnsGrid.h"
#include "foundation/ProcessMemory.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/StockFolderList.h"
#include "model/RunLog.h"
#include "model/SrchCondTable.h"
#include "model/SrchSQL.h"
#include "model/StartSettings.h"
#include "model/StockRowModel.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {

bool IsVirtual(const ClsStockFolderData* folder)
{
    return folder && !folder->VIRTUAL.isEmpty();
}

} // namespace

void TMainForm::DispLatestInfo(bool reloadSums, bool quickSearch)
{
    Tavrel::GoodsTurnIndex<bool> selectedGoods;
    const bool wasVisible = !StockGrid->isHidden();
    if (wasVisible) {
        for (const int row : StockGrid->SelectedRows())
            if (const ClsStockData* record = RecordOf(row))
                selectedGoods.insert(record->品番, true);
    }

    ClsStockFolderData* folder = SelectStockFolder.Get();
    if (!folder) {
        // The folder the list showed is gone (deleted, also by another copy, or the folder
        // list could not be read): the list falls back to the root, as a first opening does.
        SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(Tavrel::kRootFolderID));
        folder = SelectStockFolder.Get();
    }
    const bool virtualFolder = IsVirtual(folder);
    SetSearchControlsForFolder(virtualFolder);
    if (!virtualFolder) {
        if (quickSearch) {
            // A failed read is kept and reported below, before the list shows.
            static_cast<void>(Tavrel::GetSrchCondTblFromDB(u"NULL_SRCH"_s));
            Srchs.GoodsTurn = GoodsTurnEdit->Text().trimmed();
            Srchs.TradeName = TradeNameEdit->Text().trimmed();
        } else {
            const UnicodeString button = GetActiveSrchBtnName();
            const auto id = SrchGUID.find(button);
            static_cast<void>(Tavrel::GetSrchCondTblFromDB(
                button.isEmpty() || button == u"AllSrchBtn"_s || id == SrchGUID.end() ? u"NULL_SRCH"_s : id->second));
        }
    }
    // A condition that could not be read lists the whole folder: the user is told before it shows.
    if (const UnicodeString reason = Tavrel::GetSrchCondReadFailure(); !reason.isEmpty())
        nsLib::ErrMsgBox(this, u"検索条件を読み込めませんでした。\n%s"_s, reason);
    const UnicodeString sql = Tavrel::MakeSrchSQL(folder);
    // The run log is a trace for support; the list is shown whether or not it could be written.
    static_cast<void>(Tavrel::AddLogString(sql + u"\n"_s));

    StockGrid->hide();
    const std::size_t rowsBefore = Stock.size();
    const bool loaded = Stock.LoadStockList(sql, reloadSums);
    // The records of a much larger list lie freed between those kept, where the heap cannot
    // shrink by itself: without this they stay resident as long as the project is open. The
    // first list after a load gives back what the load freed and the list did not reuse.
    static_cast<void>(Tavrel::ReturnFreedMemoryIfDue(Stock.size() < rowsBefore / 2));
    SetGridFromStockDataList();
    if (!loaded) {
        // A list that could not be read is not an empty project.
        nsLib::ErrMsgBox(this, u"在庫一覧を読み込めませんでした。"_s);
    }
    // Without a sort field every two rows compare equal and the rows keep the order read: the
    // sort would only spend its comparisons.
    if (StockGrid->RowCount() > kFirstDataRow && stocklist::SortOrder::Current().Sorts())
        StockGrid->SortRow(kFirstDataRow, StockGrid->RowCount() - 1);

    // The current column goes to 0 before the rows are selected again: moving the current
    // cell afterwards would let the kept block go.
    StockGrid->SetCol(0);
    if (!StockGrid->isHidden() && selectedGoods.size() > 0) {
        std::set<int> rows;
        for (int row = kFirstDataRow; row < StockGrid->RowCount(); ++row)
            if (const ClsStockData* record = RecordOf(row); record && selectedGoods.contains(record->品番))
                rows.insert(row);
        if (!rows.empty()) {
            const TGridRect old = StockGrid->Selection();
            StockGrid->SetRow(*rows.begin());
            if (*rows.rbegin() - *rows.begin() + 1 == static_cast<int>(rows.size())) {
                StockGrid->SetSelection({old.Left, *rows.begin(), old.Right, *rows.rbegin()});
            } else {
                // Rows picked apart stay picked, as Ctrl-click picked them.
                for (const int row : rows)
                    StockGrid->AddExSelectRow(row);
            }
        }
    }
    StockGrid->Invalidate();
}

void TMainForm::SetSearchControlsForFolder(bool virtualFolder)
{
    for (TSpeedButton* button : {OrgSrchBtn00, OrgSrchBtn01, OrgSrchBtn02, OrgSrchBtn03, AllSrchBtn})
        button->setEnabled(!virtualFolder);
    for (TEdit* edit : {GoodsTurnEdit, TradeNameEdit}) {
        edit->setEnabled(!virtualFolder);
        edit->SetColor(virtualFolder ? kReadOnlyColor : clWindow);
    }
    QuickSrchBtn->setEnabled(!virtualFolder);
    VirtualFolderCondBtn->setEnabled(virtualFolder);
}

UnicodeString TMainForm::GetActiveSrchBtnName() const
{
    for (TSpeedButton* button : {OrgSrchBtn00, OrgSrchBtn01, OrgSrchBtn02, OrgSrchBtn03})
        if (button->Down())
            return button->objectName();
    return {};
}

void TMainForm::SetCommandButtonsEnabled(bool enabled)
{
    for (TSpeedButton* button : {AddStockBtn, DeleteStockBtn, StockChangeBtn, WarehousingRefBtn, ShipmentReturnBtn,
                                 InventoryBtn, DivideBtn, ShipmentReferenceBtn, ShipmentBtn, WareHousingReturnBtn})
        button->setEnabled(enabled);
}

void TMainForm::ShowStockRows()
{
    Tavrel::StockRowModel& rows = Tavrel::ShownStock();
    rowsListener_ = std::make_unique<Tavrel::StockRowModel::Listener>(rows, [this](int row) {
        if (row < 0)
            totals_.clear();
    });
    rows.SetView({[this] { return SelectedRows(); }, [this](int row) { StockGrid->SetRow(kFirstDataRow + row); }});
    // A sort moves the grid's rows: the model's rows move with them.
    StockGrid->OnSwapRow = [](QObject*, int row1, int row2) {
        Tavrel::ShownStock().Swap(row1 - kFirstDataRow, row2 - kFirstDataRow);
    };
}

ClsStockData* TMainForm::RecordOf(int row) const
{
    return Tavrel::ShownStock().At(row - kFirstDataRow);
}

void TMainForm::SetRecordOf(int row, ClsStockData* record)
{
    Tavrel::ShownStock().Replace(row - kFirstDataRow, record);
}

std::vector<int> TMainForm::SelectedRows() const
{
    // The rows painted as selected, those picked with Ctrl-click among them, as the model counts rows.
    std::vector<int> rows = StockGrid->SelectedRows();
    for (int& row : rows)
        row -= kFirstDataRow;
    return rows;
}

void TMainForm::DetachGridRows()
{
    Tavrel::ShownStock().LetGo();
    totals_.clear();
}

void TMainForm::SetGridFromStockDataList()
{
    totals_.clear();
    Tavrel::ShownStock().ShowList();
    if (!Stock.empty()) {
        const auto shown = std::count_if(DSets.begin(), DSets.end(), [](const DFldStru& d) { return d.GridCol > 0; });
        StockGrid->SetColCount(1 + static_cast<int>(shown));
        StockGrid->SetRowCount(kFirstDataRow + static_cast<int>(Stock.size()));
        ShowGrid(true);
        UpdateTotals();
        // Painted now; no other event runs in between (a click there would act on the list half-shown).
        StockGrid->Repaint();
        DispSelRowStockInf();
        return;
    }
    ShowGrid(false);
    SetCommandButtonsEnabled(false);
    if (WarehousingForm)
        WarehousingForm->UndispStockInf();
    const bool emptyVirtual = IsVirtual(SelectStockFolder.Get()) && Tavrel::GetSrchCondVoid();
    NothingDispLbl->SetCaption(emptyVirtual ? u"仮想フォルダには検索条件が１つ以上必要です、「詳細検索」で検索条件を設定して「検索」ボタンをクリックしてください。"_s
                                            : u"表示対象となる在庫情報は存在しません。"_s);
}

void TMainForm::ShowGrid(bool shown)
{
    // The empty-list texts lie over the grid's place: left shown above the rows they would
    // hide the first row and take its clicks.
    StockGrid->setVisible(shown);
    NothingDispLbl->setVisible(!shown);
    DispSrchLbl->setVisible(!shown);
}

void TMainForm::DispSelRowStockInf()
{
    const ClsStockData* const record = GetSelStockInfo();
    if (record && !record->品番.isEmpty() && Stock.GetStockDataFromGoodsTurn(record->品番)) {
        // A copy: the docked form may reload the list, which frees the record.
        const UnicodeString goodsTurn = record->品番;
        if (WarehousingForm)
            WarehousingForm->StockReferenceManagement(goodsTurn);
        SetButtonAndMenuEnabled(0);
        StockGrid->Repaint();
        // Asked again: the docked form may have refilled the list or let the row go.
        const ClsStockData* const shown = GetSelStockInfo();
        DivideBtn->setEnabled(shown && shown->群体);
        return;
    }
    SetCommandButtonsEnabled(false);
    if (WarehousingForm)
        WarehousingForm->UndispStockInf();
}

void TMainForm::UpdateSelRowStockData()
{
    UpdateTotals();
    StockGrid->Repaint();
}

void TMainForm::UpdateGridWarehousing(std::vector<ClsStockData>& records)
{
    if (records.empty())
        return;
    const bool wasHidden = StockGrid->isHidden();
    const int first = wasHidden ? kFirstDataRow : StockGrid->RowCount();
    if (wasHidden) {
        const auto shown = std::count_if(DSets.begin(), DSets.end(), [](const DFldStru& d) { return d.GridCol > 0; });
        StockGrid->SetColCount(1 + static_cast<int>(shown));
    }
    StockGrid->SetRowCount(first + static_cast<int>(records.size()));
    Tavrel::StockRowModel& rows = Tavrel::ShownStock();
    rows.Resize(first - kFirstDataRow);
    for (const ClsStockData& record : records)
        rows.Append(Stock.GetStockDataFromGoodsTurn(record.品番));
    UpdateTotals();
    StockGrid->Invalidate();
    StockGrid->SetRow(first);
    if (wasHidden) {
        ShowGrid(true);
        DispSelRowStockInf();
    }
}

void TMainForm::UpdateGridWarehousing(ClsStockData* record)
{
    if (!record)
        return;
    std::vector<ClsStockData> records{*record};
    UpdateGridWarehousing(records);
}

ClsStockData* TMainForm::GetSelStockInfo() const
{
    if (StockGrid->isHidden())
        return nullptr;
    return RecordOf(StockGrid->Selection().Top);
}

ClsStockData* TMainForm::CurrentRowStockInfo() const
{
    if (StockGrid->isHidden() || StockGrid->Row() < kFirstDataRow)
        return nullptr;
    return RecordOf(StockGrid->Row());
}

UnicodeString TMainForm::GetSelStockGoodsTurn() const
{
    const ClsStockData* record = GetSelStockInfo();
    return record ? record->品番 : UnicodeString();
}

void TMainForm::GetAllSelStockGoodsTurn(std::vector<UnicodeString>& out) const
{
    out.clear();
    if (StockGrid->isHidden())
        return;
    // The rows painted as selected, those picked with Ctrl-click among them.
    for (const int row : StockGrid->SelectedRows())
        if (const ClsStockData* record = RecordOf(row))
            out.push_back(record->品番);
}

int TMainForm::GetRowFromGoodsTurn(const UnicodeString& goodsTurn) const
{
    if (StockGrid->isHidden())
        return -1;
    for (int row = kFirstDataRow; row < StockGrid->RowCount(); ++row)
        if (const ClsStockData* record = RecordOf(row); record && Tavrel::SameGoodsTurn(record->品番, goodsTurn))
            return row;
    return -1;
}

UnicodeString TMainForm::GetGoodsTrunWithRefMove(int offset)
{
    const int target = StockGrid->Row() + offset;
    if (target > 1 && target < StockGrid->RowCount())
        StockGrid->SetRow(target);
    return GetSelStockGoodsTurn();
}

void TMainForm::UpdateSrchCondDisp()
{
    SetButtonAndMenuEnabled(0);
}

// ---- font size and copy

void TMainForm::SetFontSize(int size)
{
    TFont font = StockGrid->Font();
    font.Qt.setPointSize(std::max(1, size));
    StockGrid->SetFont(font);
    StockGrid->CustomFont1().Qt.setPointSize(std::max(1, size));
    StockGrid->CustomFont2().Qt.setPointSize(std::max(1, size));
    StockGrid->Repaint();
    Tavrel::SaveStockListFontSize(size);
}

void TMainForm::DispUpBtnClick(QObject* /*Sender*/)
{
    SetFontSize(std::min(18, StockGrid->Font().Qt.pointSize() + 1));
}

void TMainForm::DispDownBtnClick(QObject* /*Sender*/)
{
    const int size = StockGrid->Font().Qt.pointSize() - 1;
    SetFontSize(size < 6 ? 5 : size);
}

UnicodeString TMainForm::StockGridCopyText()
{
    QStringList lines;
    for (int row = 0; row < StockGrid->RowCount(); ++row) {
        if (row == 1)
            continue;
        QStringList cells;
        for (int col = 1; col < StockGrid->ColCount(); ++col)
            cells << StockGrid->GetDispCellStr(row, col);
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}

void TMainForm::StockGridCopyMenuClick(QObject* /*Sender*/)
{
    if (!StockGrid->isHidden())
        QApplication::clipboard()->setText(StockGridCopyText());
    PopupMenu->close();
}

void TMainForm::StockGridContextPopup(const QContextMenuEvent& event)
{
    if (event.reason() == QContextMenuEvent::Keyboard) {
        const TGridRect selection = StockGrid->Selection();
        const TRect cell = StockGrid->CellRect(std::max(selection.Left, StockGrid->LeftCol()),
                                               std::max(selection.Top, StockGrid->TopRow()));
        PopupMenu->popup(StockGrid->viewport()->mapToGlobal(QPoint(cell.Left, cell.Top)));
        return;
    }
    const QPoint at = StockGrid->viewport()->mapFromGlobal(event.globalPos());
    int col = 0;
    int row = 0;
    StockGrid->MouseToCell(at.x(), at.y(), col, row);
    if (row < kFirstDataRow)
        return;
    if (!StockGrid->CheckSelectRow(row))
        StockGrid->SetRow(row);
    PopupMenu->popup(event.globalPos());
}

void TMainForm::SelectAllMenuClick(QObject* /*Sender*/)
{
    QWidget* const active = focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(active))
        edit->selectAll();
    else if (active == StockGrid || active == StockGrid->viewport()) {
        StockGrid->SetSelection({1, kFirstDataRow, StockGrid->ColCount() - 1, StockGrid->RowCount() - 1});
        StockGrid->Repaint();
    }
    PopupMenu->close();
}
