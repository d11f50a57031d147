/*
 * Edits a working copy of the column settings and stores it only through Ok. FormShow copies sets_
 * into work_ and gives each list item a pointer to its entry, so check clicks, swaps and edits
 * change work_ directly through EntryOf. The rank in column 0 decides the order of the list, while
 * work_ itself is never reordered. OkBtnClick copies work_ into OSets, saves it and then refreshes
 * the grids through the history column links.
 */
#include "movements/ShipmentListSettingFrm.h"

#include "controls/HistoryListView.h"
#include "foundation/nsLib.h"
#include "model/ColumnSettings.h"
#include "model/HistoryColumnLinks.h"
#include "model/StrToHan.h"
#include "movements/ShipDispItemEditFrm.h"
#include "movements/ShipmentListSettingDraw.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Place.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <optional>

TShipmentListSettingForm* ShipmentListSettingForm = nullptr;

using namespace Qt::StringLiterals;

namespace {

// A list item that sorts by the dialog's comparison.
class RankItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The sort of the list calls this operator. Comparing the captions as text would put "10"
    // before "9".
    bool operator<(const QTreeWidgetItem& other) const override
    {
        return TShipmentListSettingForm::StockListViewCompare(this, &other) < 0;
    }
};

// A caption read as a whole number; anything else counts as 0.
int CaptionNumber(const QTreeWidgetItem* item)
{
    bool ok = false;
    const int value = item->text(0).toInt(&ok);
    return ok ? value : 0;
}

// The width typed; none keeps the column's width.
std::optional<int> TypedWidth(const QString& text)
{
    return Tavrel::TypedWholeNumber(text);
}

} // namespace

TShipmentListSettingForm::TShipmentListSettingForm(QWidget* parent)
    : TShipmentListSettingForm(OSets, OSetsMaster, kOSetsCount, parent)
{
}

// The settings are held by reference and the defaults by pointer, so both must outlive the dialog,
// and master needs at least count entries. A dialog over another list needs its own OkBtnClick,
// because the one here stores into OSets.
TShipmentListSettingForm::TShipmentListSettingForm(std::vector<DFldStru>& sets, const DFldStru* master, int count,
                                                   QWidget* parent)
    : TForm(parent), sets_(sets), master_(master), count_(count)
{
    setObjectName(QStringLiteral("ShipmentListSettingForm"));
    setWindowTitle(QStringLiteral("入庫・出庫情報表示設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(470, 420);

    StockListView = new THistoryListView(this);
    StockListView->setGeometry(8, 8, 360, 404);
    StockListView->setColumnCount(4);
    StockListView->setHeaderLabels(
        {QStringLiteral("順位"), QStringLiteral("標準項目名"), QStringLiteral("表示項目名"), QStringLiteral("表示幅")});
    StockListView->setColumnWidth(0, 50);
    StockListView->setColumnWidth(1, 120);
    StockListView->setColumnWidth(2, 120);
    StockListView->setColumnWidth(3, 60);
    // The list does not take ownership of a delegate; the parent given here is what gets it
    // deleted.
    StockListView->setItemDelegate(new TShipmentListDelegate(*this, StockListView));
    // Mouse presses arrive at the viewport rather than at the list itself, so the filter has to
    // sit there.
    StockListView->viewport()->installEventFilter(this);
    StockListView->OnDragDrop = [this](QObject* source, QPoint at) { StockListViewDragDrop(source, at); };
    vcl::ConnectHandler(StockListView, &QTreeWidget::itemDoubleClicked, this, [this] { StockListViewDblClick(); });

    using Handler = void (TShipmentListSettingForm::*)(QObject*);
    const auto button = [this](const UnicodeString& caption, int top, Handler click) {
        auto* b = vcl::Place<TButton>(this, {376, top, 86, 30}, caption);
        // Otherwise a focused button could take the Enter key away from Ok.
        b->setAutoDefault(false);
        // Calling through the member pointer still dispatches virtually, so an overridden
        // OkBtnClick is reached.
        b->OnClick = [this, click](QObject* s) { (this->*click)(s); };
        return b;
    };
    UpBtn = button(u"上へ"_s, 8, &TShipmentListSettingForm::UpBtnClick);
    DownBtn = button(u"下へ"_s, 44, &TShipmentListSettingForm::DownBtnClick);
    EditBtn = button(u"編集"_s, 96, &TShipmentListSettingForm::EditBtnClick);
    OkBtn = button(u"Ok"_s, 346, &TShipmentListSettingForm::OkBtnClick);
    OkBtn->SetDefault(true);
    CancelBtn = button(u"ｷｬﾝｾﾙ"_s, 382, &TShipmentListSettingForm::CancelBtnClick);
    CancelBtn->SetCancel(true);
}

// Defined here because the header only declares TShipDispItemEditForm, and deleting ownEditForm_
// needs the complete type.
TShipmentListSettingForm::~TShipmentListSettingForm() = default;

void TShipmentListSettingForm::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    FormShow();
}

void TShipmentListSettingForm::FormShow()
{
    // A fresh copy at each showing drops whatever a cancelled one left in work_.
    work_.assign(sets_.begin(), sets_.end());
    // The size has to be final before items are made: they keep addresses of entries, which a
    // later reallocation would leave dangling.
    work_.resize(static_cast<std::size_t>(count_));
    StockListView->clear();
    for (DFldStru& entry : work_)
        DispOneItem(new RankItem(StockListView), &entry);
    StockListView->sortItems(0, Qt::AscendingOrder);
}

void TShipmentListSettingForm::DispOneItem(QTreeWidgetItem* item, DFldStru* entry)
{
    const int id = entry->FieldID;
    // A FieldID outside 0 to count_ - 1 gives an empty standard name instead of reading past the
    // defaults.
    const UnicodeString standard = id >= 0 && id < count_ ? master_[id].GetDispName() : UnicodeString();
    item->setText(0, vcl::Format(u"%i", entry->DispRank));
    item->setText(1, standard);
    item->setText(2, entry->GetDispName());
    item->setText(3, vcl::Format(u"%i", entry->Width));
    // The entry's address travels as an integer in the item's user data; EntryOf turns it back.
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
}

DFldStru* TShipmentListSettingForm::EntryOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<DFldStru*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

int TShipmentListSettingForm::StockListViewCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b)
{
    const int x = CaptionNumber(a);
    const int y = CaptionNumber(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

bool TShipmentListSettingForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StockListView->viewport() && event->type() == QEvent::MouseButtonPress)
        StockListViewMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    // The press is passed on after the check is toggled, so the click still selects the row.
    return TForm::eventFilter(watched, event);
}

void TShipmentListSettingForm::StockListViewMouseDown(QPoint at)
{
    QTreeWidgetItem* const item = StockListView->itemAt(at);
    // Only the left 16 pixels, where the check image is drawn, toggle the column: x = 16 does, x =
    // 17 merely selects.
    if (!item || at.x() > 16)
        return;
    DFldStru* const entry = EntryOf(item);
    entry->IsDisp = !entry->IsDisp;
    // No item data changed, so the list would not repaint by itself.
    StockListView->viewport()->update();
}

QTreeWidgetItem* TShipmentListSettingForm::Selected() const
{
    const QList<QTreeWidgetItem*> selected = StockListView->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TShipmentListSettingForm::UpBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* const item = Selected();
    const int row = item ? StockListView->indexOfTopLevelItem(item) : -1;
    // Row -1 (nothing selected) and row 0 (already at the top) both do nothing.
    if (row > 0)
        SwapItem(item, StockListView->topLevelItem(row - 1));
}

void TShipmentListSettingForm::DownBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* const item = Selected();
    const int row = item ? StockListView->indexOfTopLevelItem(item) : -1;
    if (row >= 0 && row + 1 < StockListView->topLevelItemCount())
        SwapItem(item, StockListView->topLevelItem(row + 1));
}

void TShipmentListSettingForm::StockListViewDragDrop(QObject* source, QPoint at)
{
    // Drags from elsewhere are ignored. A drop on empty space gives a null item, which SwapItem
    // turns away.
    if (source == StockListView)
        SwapItem(Selected(), StockListView->itemAt(at));
}

void TShipmentListSettingForm::SwapItem(QTreeWidgetItem* a, QTreeWidgetItem* b)
{
    if (!a || !b || a == b)
        return;
    // Caption and DispRank must change together: the caption drives the sort, DispRank is what
    // gets stored. The two items trade places and the others stay, so dropping rank 5 on rank 2
    // leaves 3 and 4 where they were.
    const QString caption = a->text(0);
    a->setText(0, b->text(0));
    b->setText(0, caption);
    std::swap(EntryOf(a)->DispRank, EntryOf(b)->DispRank);
    StockListView->sortItems(0, Qt::AscendingOrder);
}

void TShipmentListSettingForm::EditBtnClick(QObject* /*Sender*/)
{
    if (QTreeWidgetItem* const item = Selected())
        EditItem(item);
}

void TShipmentListSettingForm::StockListViewDblClick()
{
    EditBtnClick(EditBtn);
}

TShipDispItemEditForm& TShipmentListSettingForm::EditForm()
{
    // Prefers the program's shared dialog; without one, a private dialog is made on first use and
    // kept for later edits.
    if (ShipDispItemEditForm)
        return *ShipDispItemEditForm;
    if (!ownEditForm_)
        ownEditForm_ = std::make_unique<TShipDispItemEditForm>();
    return *ownEditForm_;
}

void TShipmentListSettingForm::EditItem(QTreeWidgetItem* item)
{
    DFldStru* const entry = EntryOf(item);
    TShipDispItemEditForm& edit = EditForm();
    edit.StdItemNameLbl->SetText(item->text(1));
    edit.DispItemNameEdit->SetText(entry->GetDispName());
    edit.DispItemWidthEdit->SetText(vcl::Format(u"%i", entry->Width));
    if (edit.ShowModal() != mrOk)
        return;
    entry->SetDispName(edit.DispItemNameEdit->Text()); // cut to the field's 127 units
    if (const std::optional<int> width = TypedWidth(edit.DispItemWidthEdit->Text()))
        entry->Width = *width;
    // Shows the name and width as the entry now holds them, which may differ from what was typed.
    // The rank is unchanged, so no new sort is needed.
    DispOneItem(item, entry);
}

void TShipmentListSettingForm::OkBtnClick(QObject* /*Sender*/)
{
    // Kept so that a failed write can put the settings in memory back.
    const std::vector<DFldStru> before = OSets;
    OSets.resize(kOSetsCount);
    // Copies by index, not by list position; the chosen order is carried by DispRank alone.
    for (int id = 0; id < kOSetsCount; ++id)
        OSets[id].CopyMe(work_[id]);
    const vcl::FailureWatch failure;
    if (!Tavrel::WriteOSets()) {
        // The grids keep the layout that is stored; the user may try again or cancel.
        OSets = before;
        nsLib::FailureMsgBox(this, u"入庫・出庫情報表示設定を保存できませんでした。", failure.Reason());
        return;
    }
    const Tavrel::HistoryColumnLinks& links = Tavrel::GetHistoryColumnLinks();
    // Runs only after the write succeeded. The column count is set before the titles and rows are
    // filled again, and a link that is not set is skipped.
    const int colCount = Tavrel::SetColFromOSets();
    if (links.SetShipmentGridColCount)
        links.SetShipmentGridColCount(colCount);
    if (links.SetTitlePart)
        links.SetTitlePart();
    if (links.SetGridFromStockDataList)
        links.SetGridFromStockDataList();
    SetModalResult(mrOk);
}

void TShipmentListSettingForm::CancelBtnClick(QObject* /*Sender*/)
{
    // Nothing needs undoing: the edits are only in work_, and a failed Ok has already restored
    // OSets.
    SetModalResult(mrCancel);
}
