/*
 * Runs the dialog that sets up and prints the stocktaking list. On showing, the stored settings
 * fill the controls and one list row per fixed column; each row points to a column record the form
 * owns. While the dialog is open, the check lives in the row's data, the width in its text and the
 * order in its place in the list. Printing gathers these into the report's column list, stores the
 * settings and only then prepares the report. The settings last loaded are kept and passed along
 * with each save.
 */
#include "printing/InventoryListPrintFrm.h"
#include "controls/RowDrawDelegate.h"
#include "printing/ListPrintOptions.h"

#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/printing/PrintSettings.h"
#include "platform/report/QuickRep.h"
#include "printing/InventoryQRList.h"
#include "printing/PdfFileSave.h"

#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

TInventoryListPrintForm* InventoryListPrintForm = nullptr;

namespace {

using Tavrel::IntOr;

// Both roles sit on column 0 of a row. This one holds a bare pointer into fields_, so a row must
// not be used after fields_ is cleared.
constexpr int kFieldRole = Qt::UserRole;
constexpr int kInventoryCheckRole = Qt::UserRole + 1;


DFldStru* FieldOf(const QTreeWidgetItem* row)
{
    return static_cast<DFldStru*>(row->data(0, kFieldRole).value<void*>());
}

// The seven rows: the stock columns by id, then the two writing columns by their headings.
struct FixedColumn {
    // From 0 up this is an index into DSets. The writing columns use negative ids, which must
    // differ from each other because ShownSetting finds a row's setting by this id.
    int id;
    const char16_t* heading; // the writing columns only
    // A pointer to member, so that loading in DispData and gathering in ShownSetting go through
    // the same table.
    typInventoryListColumn typInventoryListPrintSetting::*stored;
};
// The order here decides between rows whose stored ranks are equal, as the rows are added in this
// order and the sort is stable.
constexpr FixedColumn kColumns[] = {
    {dfGoodsTurn, nullptr, &typInventoryListPrintSetting::GoodsTurn},
    {dfGoodsID, nullptr, &typInventoryListPrintSetting::GoodsID},
    {dfStockPlace, nullptr, &typInventoryListPrintSetting::StockPlace},
    {dfTradeName, nullptr, &typInventoryListPrintSetting::TradeName},
    {dfStockCount, nullptr, &typInventoryListPrintSetting::NumberRemain},
    {-1, u"実在庫数", &typInventoryListPrintSetting::StockNum},
    {-2, u"確認", &typInventoryListPrintSetting::Check},
};

} // namespace

TInventoryListPrintForm::TInventoryListPrintForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"InventoryListPrintForm"_s);
    SetCaption(u"棚卸支援表印刷"_s);
    BuildControls();
    // Has to follow BuildControls, which creates the list.
    ListView->setItemDelegate(new TRowDrawDelegate(
        [this](QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
            DrawRow(painter, option, index);
        },
        this));
}

TInventoryListPrintForm::~TInventoryListPrintForm() = default;

// Gives null for a row number outside the list, as topLevelItem does.
DFldStru* TInventoryListPrintForm::RowField(int row) const
{
    const QTreeWidgetItem* item = ListView->topLevelItem(row);
    return item ? FieldOf(item) : nullptr;
}

bool TInventoryListPrintForm::RowChecked(int row) const
{
    const QTreeWidgetItem* item = ListView->topLevelItem(row);
    return item && item->data(0, kInventoryCheckRole).toBool();
}

void TInventoryListPrintForm::DrawRow(QPainter& painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    // The rows have no children, so the row of the index is also the number of the top level item.
    const QTreeWidgetItem* row = ListView->topLevelItem(index.row());
    if (!row)
        return;
    const bool checked = row->data(0, kInventoryCheckRole).toBool();
    const QRect r = option.rect;
    // The selection colour wins over the grey of an unchecked row; a checked row that is not
    // selected gets no fill here.
    if (option.state & QStyle::State_Selected)
        painter.fillRect(r, QColor(0xA6, 0xCA, 0xF0)); // clSkyBlue
    else if (!checked)
        painter.fillRect(r, QColor(0xE8, 0xE8, 0xE8));
    painter.save();
    if (index.column() == 0) {
        const QPixmap& mark = ChkImgList[checked ? 1 : 0];
        // Centres the mark in the cell: in a column 40 wide, a mark 16 wide would start 12 from
        // the left.
        painter.drawPixmap(r.left() + (r.width() - mark.width()) / 2, r.top() + (r.height() - mark.height()) / 2, mark);
    } else {
        painter.setPen(Qt::black);
        painter.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, u" "_s + row->text(index.column()));
    }
    painter.restore();
}

void TInventoryListPrintForm::FormShow(QObject* /*Sender*/)
{
    // The faces must be in the box before DispData runs, because it selects the stored font by
    // looking it up there.
    FontsCBox->ClearItems();
    for (const QString& face : Tavrel::PrintFontFaces())
        FontsCBox->AddItem(face);
    DispData();
    // The range is not read from the settings: each showing starts with all data.
    AllDataRBtn->SetChecked(true);
}

// Takes the rows out and puts them back in rank order. Taking does not delete them, so their data
// and record pointers survive, but the list forgets its current row, which is therefore remembered
// and selected again.
void TInventoryListPrintForm::SortByRank()
{
    QTreeWidgetItem* selected = ListView->currentItem();
    QList<QTreeWidgetItem*> rows;
    while (ListView->topLevelItemCount() > 0)
        rows << ListView->takeTopLevelItem(0);
    // ReadDataLVCompare: the difference of the display orders.
    std::stable_sort(rows.begin(), rows.end(),
                     [](QTreeWidgetItem* a, QTreeWidgetItem* b) { return FieldOf(a)->DispRank < FieldOf(b)->DispRank; });
    ListView->addTopLevelItems(rows);
    if (selected) {
        ListView->setCurrentItem(selected);
        selected->setSelected(true);
    }
}

void TInventoryListPrintForm::DispData()
{
    typInventoryListPrintSetting setting;
    static_cast<void>(Tavrel::LoadInventoryListPrintItems(&setting)); // always true
    PaperSizeRGroup->SetItemIndex(setting.PaperSize);
    PrintDirRGroup->SetItemIndex(setting.PrintDir);
    // Any stored mode other than 0 or 1 selects the third choice.
    GridWidthRGroup->SetItemIndex(setting.GridWidthMode == 0 ? 0 : setting.GridWidthMode == 1 ? 1 : 2);
    // In this and the next three groups the first button means yes, hence the turned index.
    CenteringRGroup->SetItemIndex(setting.IsCentering ? 0 : 1);
    FolderNameRGroup->SetItemIndex(setting.IsFolderName ? 0 : 1);
    DayRGroup->SetItemIndex(setting.IsDayPrint ? 0 : 1);
    PageNumRGroup->SetItemIndex(setting.IsPageNum ? 0 : 1);
    RowHeightEdit->SetText(QString::asprintf("%i", setting.RowHeight));
    TitleRowHeightEdit->SetText(QString::asprintf("%i", setting.TitleRowHeight));
    FontsCBox->SetItemIndex(FontsCBox->IndexOf(setting.FontName));
    FontSizeCBox->SetItemIndex(FontSizeCBox->IndexOf(QString::asprintf("%i", setting.FontSize)));
    // The stored font may not be among the faces offered; this one is tried in its place.
    if (FontsCBox->ItemIndex() < 0)
        FontsCBox->SetItemIndex(FontsCBox->IndexOf(u"ＭＳ ゴシック"_s));

    // The rows go before the records, since they hold pointers into fields_.
    ListView->clear();
    fields_.clear();
    for (const FixedColumn& column : kColumns) {
        auto field = std::make_unique<DFldStru>();
        // A stock column copies its definition from DSets; a writing column has none there and is
        // made up as a text field named by its heading.
        if (column.id >= 0 && column.id < static_cast<int>(DSets.size())) {
            field->CopyMe(DSets[static_cast<size_t>(column.id)]);
        } else {
            field->FieldID = column.id;
            field->DataType = dftText;
            field->SetFieldName(QStringView(column.heading));
            field->SetDispName(QStringView(column.heading));
        }
        const typInventoryListColumn& stored = setting.*column.stored;
        field->IsDisp = stored.IsPrint;
        field->Width = stored.Width;
        field->DispRank = stored.Rank;
        auto* row = new QTreeWidgetItem;
        row->setText(1, field->GetDispName().isEmpty() ? field->GetFieldName() : field->GetDispName());
        row->setText(2, QString::asprintf("%i", stored.Width));
        // The record lives on the heap, so this address stays good when the unique_ptr is moved
        // into fields_ below.
        row->setData(0, kFieldRole, QVariant::fromValue(static_cast<void*>(field.get())));
        row->setData(0, kInventoryCheckRole, stored.IsPrint);
        fields_.push_back(std::move(field));
        ListView->addTopLevelItem(row);
    }
    SortByRank();
    // Keeps the settings as loaded, the state that later saves are compared with.
    shown_ = setting;
}

void TInventoryListPrintForm::ListViewMouseDown(QObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/,
                                                int X, int Y)
{
    QTreeWidgetItem* row = ListView->itemAt(X, Y);
    if (!row)
        return;
    // Column 0 is laid out 40 wide, so this covers the check mark's cell except its last pixel.
    if (Button == mbLeft && X >= 0 && X <= 38) {
        // Only shown: a check is stored by a print, a PDF or a width edit.
        row->setData(0, kInventoryCheckRole, !row->data(0, kInventoryCheckRole).toBool());
        // The other cells of the row take their grey from the same check, so more than the clicked
        // cell has to be repainted.
        ListView->viewport()->update();
    } else if (Button == mbRight && X > 15) {
        PrintPopupMenu->popup(ListView->viewport()->mapToGlobal(QPoint(X, Y)));
    }
}

// Serves both the button and the popup menu. A current row that is not selected is left alone.
void TInventoryListPrintForm::EditBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* row = ListView->currentItem();
    if (row && row->isSelected())
        EditItem(row);
}

// Cancelling leaves the row as it was. Otherwise the text must be set before saving, because
// ShownSetting reads the width from column 2 and not from the record. The save covers the whole
// dialog, so checks and order changed earlier are stored along with it.
void TInventoryListPrintForm::EditItem(QTreeWidgetItem* Item)
{
    UnicodeString text = Item->text(2);
    const std::optional<int> asked = Tavrel::AskPrintWidth(this, u"印刷幅を入力"_s, text);
    if (!asked)
        return;
    Item->setText(2, text);
    FieldOf(Item)->Width = *asked;
    SaveExcelOutitems();
}

void TInventoryListPrintForm::UpBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* row = ListView->currentItem();
    // Without a selected row the index is -1, which fails the test below just as the top row's 0
    // does.
    const int index = row && row->isSelected() ? ListView->indexOfTopLevelItem(row) : -1;
    if (index > 0)
        SwapItem(row, ListView->topLevelItem(index - 1));
}

void TInventoryListPrintForm::DownBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* row = ListView->currentItem();
    const int index = row && row->isSelected() ? ListView->indexOfTopLevelItem(row) : -1;
    if (index >= 0 && index + 1 < ListView->topLevelItemCount())
        SwapItem(row, ListView->topLevelItem(index + 1));
}

// Renumbering first matters when stored ranks are equal or have gaps. Rows A, B, C with ranks 0,
// 0, 5 become 0, 1, 2; swapping A and B then gives B, A, C, while exchanging the two equal zeros
// would have moved nothing.
void TInventoryListPrintForm::SwapItem(QTreeWidgetItem* a, QTreeWidgetItem* b)
{
    if (!a || !b || a == b)
        return;
    // The ranks are the places in the list: exchanging them moves the rows.
    for (int i = 0; i < ListView->topLevelItemCount(); ++i)
        FieldOf(ListView->topLevelItem(i))->DispRank = i;
    std::swap(FieldOf(a)->DispRank, FieldOf(b)->DispRank);
    SortByRank();
}

void TInventoryListPrintForm::RowHeightEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    Key = Tavrel::checkNumberKey(Key);
}

void TInventoryListPrintForm::RowHeightEditExit(QObject* Sender)
{
    Tavrel::CheckRowHeightEdit(this, Sender);
}

// Hands the rows to the report in list order, unchecked ones included with IsDisp off, and brings
// the records in line with the list. With no row checked it tells the user and returns false
// before anything is stored; the caller must then not print.
bool TInventoryListPrintForm::SetPrintStatus()
{
    TInventoryQRListForm* report = InventoryQRListForm;
    report->InventoryPrintItems.clear();
    int printed = 0;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        DFldStru* field = RowField(i);
        field->IsDisp = RowChecked(i);
        field->Width = IntOr(ListView->topLevelItem(i)->text(2), 75);
        field->DispRank = i;
        printed += field->IsDisp ? 1 : 0;
        // The report gets its own copy, apart from the record the dialog goes on editing.
        DFldStru copy;
        copy.CopyMe(*field);
        report->InventoryPrintItems.push_back(copy);
    }
    if (printed == 0) {
        nsLib::ErrMsgBox(this, u"印刷対象の項目は１個以上必要です");
        return false;
    }
    SaveExcelOutitems();

    // A height that cannot be read as a number falls back to 20.
    report->DetailBand->Height = IntOr(RowHeightEdit->Text(), 20);
    Tavrel::ApplyPageOptions(*this, *report);
    return true;
}

void TInventoryListPrintForm::SaveExcelOutitems()
{
    static_cast<void>(Tavrel::SaveInventoryListPrintItems(ShownSetting(), shown_)); // always true
}

// Builds the settings from the controls without touching the stored ones. A row finds its entry by
// FieldID, so its place in the list supplies nothing but the rank.
typInventoryListPrintSetting TInventoryListPrintForm::ShownSetting() const
{
    typInventoryListPrintSetting setting;
    Tavrel::TakePageOptions(*this, setting);
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        const DFldStru* field = RowField(i);
        for (const FixedColumn& column : kColumns) {
            if (column.id != field->FieldID)
                continue;
            typInventoryListColumn& stored = setting.*column.stored;
            stored.IsPrint = RowChecked(i);
            stored.Width = IntOr(ListView->topLevelItem(i)->text(2), 85);
            stored.Rank = i;
        }
    }
    return setting;
}

// Both output buttons come here and the sender tells them apart. The mode is set on the report
// before SetPrintStatus applies the page options to it.
void TInventoryListPrintForm::StockListPrintBtnClick(QObject* Sender)
{
    SetControlEnabled(false);
    // Enabled again however the road ends, an exception included.
    const auto enableAgain = qScopeGuard([this] { SetControlEnabled(true); });
    TInventoryQRListForm* report = InventoryQRListForm;
    TQuickRep& rep = *report->StockQuickRep;
    if (Sender == StockListPrintBtn) {
        // Only the print road refuses this paper size; the PDF road goes on with it.
        if (PaperSizeRGroup->ItemIndex() == 3) {
            nsLib::ExcMsgBox(this,
                             u"現在B4サイズの通常印刷はサポート出来ません。\n代わりに「棚卸支援表PDF出力」をお試し下さい。");
            return;
        }
        report->IsPDFMode = false;
        if (!SetPrintStatus())
            return;
        Tavrel::PrepareWithPageTotal(*report);
        report::PreviewModal(rep);
        report->clearReportComponent();
        return;
    }
    report->IsPDFMode = true;
    if (!SetPrintStatus())
        return;
    // The first pass only serves to count the pages. The total is then set on the report and the
    // second pass builds the pages that are saved, so with 4 pages counted, PageTotal is already 4
    // while they are made.
    rep.Prepare();
    const int pages = rep.PageCount();
    const std::optional<QString> file = Tavrel::PickPdfFile(this);
    // The column and page choices were stored by SetPrintStatus, so they are kept even when no
    // file is chosen.
    if (!file)
        return;
    report->PageTotal = pages;
    rep.Prepare();
    // A failure has told its box.
    static_cast<void>(Tavrel::SavePdfFile(this, report->QRepPDF, *file));
    report->clearReportComponent();
}

void TInventoryListPrintForm::CancelBtnClick(QObject* /*Sender*/) { Close(); }

void TInventoryListPrintForm::SetControlEnabled(bool enabled) { Tavrel::SetPrintControlsEnabled(this, enabled); }
