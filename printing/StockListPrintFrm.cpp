/*
 * Runs the stock list print dialog from the stored settings to a preview or a PDF file. FormShow
 * fills the controls and column rows through DispData, which also keeps a snapshot of them in
 * shown_. SetPrintStatus copies the rows and page options onto the shared report,
 * StockListQRListForm, and has to run before the report is prepared. Saving hands over the
 * report's PrintItems with the current page values and the snapshot, so PrintItems must be
 * refreshed from the rows first.
 */
#include "printing/StockListPrintFrm.h"
#include "controls/RowDrawDelegate.h"
#include "printing/ListPrintOptions.h"
#include "printing/PdfFileSave.h"

#include "foundation/KeyFilters.h"
#include "foundation/TSCommonLib.h"
#include "foundation/nsLib.h"
#include "model/printing/PrintSettings.h"
#include "platform/report/QuickRep.h"
#include "printing/StockListQRList.h"

#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QStyledItemDelegate>

#include <algorithm>

using namespace Qt::StringLiterals;

TStockListPrintForm* StockListPrintForm = nullptr;

namespace {

using Tavrel::IntOr;

// Holds the row's DFldStru pointer; the check state uses the next role up, so the two do not
// overwrite each other.
constexpr int kFieldRole = Qt::UserRole;

// The integer of a text; nothing when it is not one.

} // namespace

TPrintItemListView::TPrintItemListView(QWidget* parent) : TWinControl<QTreeWidget>(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnCount(2);
    setHeaderLabels({u"出力データ項目"_s, u"印刷幅"_s});
    setColumnWidth(0, 150);
    setColumnWidth(1, 60);
}

TStockListPrintForm::TStockListPrintForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"StockListPrintForm"_s);
    SetCaption(u"在庫一覧印刷"_s);
    BuildControls();
}

TStockListPrintForm::~TStockListPrintForm() = default;

QAbstractItemDelegate* TStockListPrintForm::MakeRowDelegate()
{
    return new TRowDrawDelegate(
        [this](QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
            DrawRow(painter, option, index);
        },
        this);
}

// A row number out of range gives a null item, which is passed on as a null field.
DFldStru* TStockListPrintForm::RowField(int row) const
{
    QTreeWidgetItem* item = ReadDataLV->topLevelItem(row);
    return item ? static_cast<DFldStru*>(item->data(0, kFieldRole).value<void*>()) : nullptr;
}

bool TStockListPrintForm::RowChecked(int row) const
{
    QTreeWidgetItem* item = ReadDataLV->topLevelItem(row);
    return item && item->data(0, kPrintItemCheckRole).toBool();
}

void TStockListPrintForm::SetRowChecked(QTreeWidgetItem* row, bool checked)
{
    row->setData(0, kPrintItemCheckRole, checked);
}

void DrawPrintItemCell(QPainter& painter, const QStyleOptionViewItem& option, const QTreeWidgetItem& row, int column,
                       const std::array<QPixmap, 2>& marks)
{
    const bool checked = row.data(0, kPrintItemCheckRole).toBool();
    const QRect r = option.rect;
    // Selection wins over the grey of an unchecked row; a checked row that is not selected gets no
    // fill here.
    if (option.state & QStyle::State_Selected)
        painter.fillRect(r, QColor(0xA6, 0xCA, 0xF0)); // clSkyBlue
    else if (!checked)
        painter.fillRect(r, QColor(0xE8, 0xE8, 0xE8));
    painter.save();
    if (column == 0) {
        const QPixmap& mark = marks[checked ? 1 : 0];
        // Centres the mark vertically: in a row 21 pixels high, a 15-pixel mark starts (21 - 15) /
        // 2 = 3 pixels down.
        painter.drawPixmap(r.left(), r.top() + (r.height() - mark.height()) / 2, mark);
        painter.setPen(Qt::black);
        painter.drawText(r.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, row.text(0));
    } else {
        painter.setPen(Qt::blue);
        painter.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, u" "_s + row.text(1));
    }
    painter.restore();
}

void TStockListPrintForm::DrawRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The list is flat, so the model's row number is also the top-level item's position.
    if (const QTreeWidgetItem* row = ReadDataLV->topLevelItem(index.row()))
        DrawPrintItemCell(painter, option, *row, index.column(), ChkImgList);
}

void TStockListPrintForm::FormShow(QObject* /*Sender*/)
{
    // Emptied first so that showing the form again does not list the faces twice. The box must be
    // filled before DispData, which finds the stored face by its position in it.
    FontsCBox->ClearItems();
    for (const QString& face : Tavrel::PrintFontFaces())
        FontsCBox->AddItem(face);
    DispData();
    // ShownSetting does not carry the row range, so each showing starts again from all rows.
    AllDataRBtn->SetChecked(true);
}

void TStockListPrintForm::DispData()
{
    TStringList lines;
    typStockListPrintSetting setting;
    static_cast<void>(Tavrel::LoadStockListPrintItems(&lines, &setting)); // always true
    PaperSizeRGroup->SetItemIndex(setting.PaperSize);
    PrintDirRGroup->SetItemIndex(setting.PrintDir);
    // Any mode other than 0 or 1 shows as the third choice, the same folding TakeTableOptions does
    // when reading it back.
    GridWidthRGroup->SetItemIndex(setting.GridWidthMode == 0 ? 0 : setting.GridWidthMode == 1 ? 1 : 2);
    CenteringRGroup->SetItemIndex(setting.IsCentering ? 0 : 1);
    FolderNameRGroup->SetItemIndex(setting.IsFolderName ? 0 : 1);
    DayRGroup->SetItemIndex(setting.IsDayPrint ? 0 : 1);
    PageNumRGroup->SetItemIndex(setting.IsPageNum ? 0 : 1);
    PhotoRowHeightEdit->SetText(QString::asprintf("%i", setting.PhotoRowHeight));
    RowHeightEdit->SetText(QString::asprintf("%i", setting.RowHeight));
    TitleRowHeightEdit->SetText(QString::asprintf("%i", setting.TitleRowHeight));
    FontsCBox->SetItemIndex(FontsCBox->IndexOf(setting.FontName));
    FontSizeCBox->SetItemIndex(FontSizeCBox->IndexOf(QString::asprintf("%i", setting.FontSize)));
    // A stored face missing from the box gives -1; the fallback is a face PrintFontFaces puts in
    // every list.
    if (FontsCBox->ItemIndex() < 0)
        FontsCBox->SetItemIndex(FontsCBox->IndexOf(u"ＭＳ ゴシック"_s));

    // The rows go before fields_, because they hold raw pointers to the copies it owns.
    ReadDataLV->clear();
    fields_.clear();
    fields_.reserve(DSets.size());
    for (const DFldStru& field : DSets) {
        // The row gets its own copy, so a width typed in this dialog is not written to the entry
        // in DSets.
        auto copy = std::make_unique<DFldStru>();
        copy->CopyMe(field);
        // A project that never stored its choices starts from the columns its list shows.
        bool checked = lines.Count() == 0 && field.IsDisp;
        int width = field.Width;
        // The first line naming the field decides. When lines are stored but none names it, the
        // column stays unchecked at its own width.
        for (int i = 0; i < lines.Count(); ++i) {
            if (Tavrel::ColumnLineName(lines.Strings(i)) != field.GetFieldName())
                continue;
            const UnicodeString value = Tavrel::ColumnLineValue(lines.Strings(i));
            if (!value.isEmpty()) {
                // A value of 1,120 checks the column and sets width 120; a lone 0 leaves it
                // unchecked and keeps the field's width.
                std::vector<UnicodeString> parts;
                TSCommonLib::CSVDivide(value, parts);
                if (!parts.empty())
                    checked = IntOr(parts[0], 0) != 0;
                if (parts.size() > 1)
                    width = IntOr(parts[1], width);
            }
            break;
        }
        auto* row = new QTreeWidgetItem;
        row->setText(0, field.GetDispName().isEmpty() ? field.GetFieldName() : field.GetDispName());
        row->setText(1, QString::number(width));
        // Moving the unique_ptr into fields_ below does not move the object, so this pointer stays
        // valid.
        row->setData(0, kFieldRole, QVariant::fromValue(static_cast<void*>(copy.get())));
        SetRowChecked(row, checked);
        fields_.push_back(std::move(copy));
        ReadDataLV->addTopLevelItem(row);
    }
    // The order of the main window's stock list.
    QList<QTreeWidgetItem*> rows;
    // Taking an item out hands it over without deleting it, so the rows can be sorted and put
    // back.
    while (ReadDataLV->topLevelItemCount() > 0)
        rows << ReadDataLV->takeTopLevelItem(0);
    // A stable sort keeps columns of equal DispRank in their DSets order.
    std::stable_sort(rows.begin(), rows.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return static_cast<DFldStru*>(a->data(0, kFieldRole).value<void*>())->DispRank <
               static_cast<DFldStru*>(b->data(0, kFieldRole).value<void*>())->DispRank;
    });
    ReadDataLV->addTopLevelItems(rows);
    // Taken after the sort, so the columns are in their shown order. The page values are those
    // loaded, not read back from the controls.
    shown_ = {RowItems(), setting, {}};
    for (int i = 0; i < lines.Count(); ++i)
        shown_.storedColumns << Tavrel::ColumnLineName(lines.Strings(i));
}

std::vector<StockListPrintStru> TStockListPrintForm::RowItems() const
{
    std::vector<StockListPrintStru> items;
    for (int i = 0; i < ReadDataLV->topLevelItemCount(); ++i) {
        const DFldStru* field = RowField(i);
        StockListPrintStru item;
        item.IsPrint = RowChecked(i);
        item.FieldID = field->FieldID;
        item.DataType = field->DataType;
        item.FieldName = field->GetFieldName();
        item.DispName = field->GetDispName();
        // The width shown in the row counts; the field's own width stands in only when that text
        // is not a whole number.
        item.Width = IntOr(ReadDataLV->topLevelItem(i)->text(1), field->Width);
        items.push_back(item);
    }
    return items;
}

typStockListPrintSetting TStockListPrintForm::ShownSetting() const
{
    typStockListPrintSetting setting;
    Tavrel::TakePageOptions(*this, setting);
    setting.PhotoRowHeight = IntOr(PhotoRowHeightEdit->Text(), 60);
    return setting;
}

void TStockListPrintForm::ReadDataLVMouseDown(QObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int X,
                                              int Y)
{
    QTreeWidgetItem* row = ReadDataLV->itemAt(X, Y);
    if (!row)
        return;
    // A left click at x 0 to 16 toggles the check, and a right click from 16 on opens the menu; a
    // right click at 10 does nothing.
    if (Button == mbRight && X > 15) {
        PrintPopupMenu->popup(ReadDataLV->viewport()->mapToGlobal(QPoint(X, Y)));
    } else if (Button == mbLeft && X >= 0 && X <= 16) {
        SetRowChecked(row, !row->data(0, kPrintItemCheckRole).toBool());
        ReadDataLV->viewport()->update();
        // Passing false lets the last checked column be unchecked without the message that one is
        // needed.
        SetPrintStatus(false);
        SaveExcelOutitems();
    }
}

void TStockListPrintForm::EditBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* row = ReadDataLV->currentItem();
    // The current item can be unselected, so both tests are needed before its width is changed.
    if (!row || !row->isSelected())
        return;
    UnicodeString text = row->text(1);
    const std::optional<int> asked = Tavrel::AskPrintWidth(this, u"印刷幅を入力"_s, text);
    if (!asked)
        return;
    row->setText(1, text);
    // Kept in step with the row's text, because RowItems falls back on this width.
    static_cast<DFldStru*>(row->data(0, kFieldRole).value<void*>())->Width = *asked;
    SetPrintStatus(false);
    SaveExcelOutitems();
}

void TStockListPrintForm::AllSelectBtnClick(QObject* /*Sender*/)
{
    for (int i = 0; i < ReadDataLV->topLevelItemCount(); ++i)
        SetRowChecked(ReadDataLV->topLevelItem(i), true);
    ReadDataLV->viewport()->update();
}

void TStockListPrintForm::PhotoRowHeightEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    Key = Tavrel::checkNumberKey(Key);
}

void TStockListPrintForm::PhotoRowHeightEditExit(QObject* Sender)
{
    Tavrel::CheckRowHeightEdit(this, Sender);
}

// Returns false only when no column is checked and reportMissing is set; without that flag an
// empty choice is still saved and applied.
bool TStockListPrintForm::SetPrintStatus(bool reportMissing)
{
    TStockListQRListForm* report = StockListQRListForm;
    std::vector<StockListPrintStru>& items = report->PrintItems;
    // items refers to the report's own list, so the report has the new columns even when the check
    // below refuses them.
    items = RowItems();
    int printed = 0;
    bool photo = false;
    for (const StockListPrintStru& item : items)
        if (item.IsPrint) {
            ++printed;
            // Only checked columns count, so an unchecked photo column does not raise the row
            // height.
            photo = photo || (item.FieldID >= dfPhoto1 && item.FieldID <= dfPhoto3);
        }
    if (printed == 0 && reportMissing) {
        nsLib::ErrMsgBox(this, u"印刷対象の項目は１個以上必要です");
        return false;
    }
    SaveExcelOutitems();

    // One checked photo column sets the height of the whole detail band: with heights 60 and 20,
    // rows are 60.
    report->DetailBand->Height =
        photo ? IntOr(PhotoRowHeightEdit->Text(), 60) : IntOr(RowHeightEdit->Text(), 20);
    Tavrel::ApplyPageOptions(*this, *report);
    return true;
}

void TStockListPrintForm::SaveExcelOutitems()
{
    static_cast<void>(
        Tavrel::SaveStockListPrintItems(StockListQRListForm->PrintItems, ShownSetting(), shown_)); // always true
}

void TStockListPrintForm::StockListPrintBtnClick(QObject* Sender)
{
    SetControlEnabled(false);
    // Enabled again however the road ends, an exception included.
    const auto enableAgain = qScopeGuard([this] { SetControlEnabled(true); });
    TStockListQRListForm* report = StockListQRListForm;
    TQuickRep& rep = *report->StockQuickRep;
    if (Sender == StockListPrintBtn) {
        // Index 3 is B4 in the order PlaceTablePanel lists the papers; the PDF button skips this
        // test.
        if (PaperSizeRGroup->ItemIndex() == 3) {
            nsLib::ExcMsgBox(this, u"現在B4サイズの通常印刷はサポート出来ません。\n代わりに「在庫一覧PDF出力」をお試し下さい。");
            return;
        }
        report->IsPDFMode = false;
        if (!SetPrintStatus(true))
            return;
        Tavrel::PrepareWithPageTotal(*report);
        report::PreviewModal(rep);
        return;
    }
    report->IsPDFMode = true;
    if (!SetPrintStatus(true))
        return;
    // This first run only counts the pages. The count goes into PageTotal before the second run,
    // whose pages are the ones written to the file.
    rep.Prepare();
    const int pages = rep.PageCount();
    const std::optional<QString> file = Tavrel::PickPdfFile(this);
    if (!file)
        return;
    report->IsPDFMode = true;
    report->PageTotal = pages;
    rep.Prepare();
    // The report is cleared only after a successful write; a failed one has already shown its
    // message.
    if (Tavrel::SavePdfFile(this, report->QRepPDF, *file))
        report->clearReportComponent();
}

void TStockListPrintForm::CancelBtnClick(QObject* /*Sender*/) { Close(); }

void TStockListPrintForm::SetControlEnabled(bool enabled) { Tavrel::SetPrintControlsEnabled(this, enabled); }
