/*
 * Lets the user set which goods master columns are shown, their order and width, and the sort
 * keys, through three dialogs. The list dialog copies GSets into entries_ when shown; moves, shown
 * flags and widths change that copy alone until OK puts it into GSets, saves it and redraws
 * GoodsMasterForm. Each list row carries its entry's FieldID, which doubles as the index into
 * entries_, so rows can be reordered while entries_ keeps its order. The list dialog fills the
 * width dialog before ShowModal and reads it afterwards. The sort dialog writes to the caller's
 * SortStru only once accepted.
 */
#include "masters/GoodsMasterSettingFrm.h"

#include "controls/HistoryListView.h"
#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "masters/GoodsMasterFrm.h"
#include "model/ColumnSettings.h"
#include "model/HistoryColumnLinks.h"
#include "model/StrToHan.h"
#include "model/masters/GoodsMasterView.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Place.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

// These start out null, and EditBtnClick and OkBtnClick test the form they use before touching it.
TGoodsMasterListSettingForm* GoodsMasterListSettingForm = nullptr;
TGoodsMasterDispItemEditForm* GoodsMasterDispItemEditForm = nullptr;
TGoodsMasterSortSettingForm* GoodsMasterSortSettingForm = nullptr;

namespace {

// Column 0 of each row keeps the FieldID under this role. The id travels with the item when rows
// are sorted, so it, and not the row number, leads back to the entry.
constexpr int kEntryRole = Qt::UserRole;
// A TColor holds blue in its high byte and red in its low one: this is red A6, green CA, blue F0.
constexpr TColor kSkyBlue = 0xF0CAA6;
// Stands at index 0 of each sort box with the id -1, so a box index of 0 means that the key is
// unused.
constexpr const char16_t* kNoKey = u"(なし)";

QWidget* ViewportOf(QTreeWidget* view)
{
    return view->viewport();
}

// Looks at a view's mouse presses before the view does.
class PressFilter : public QObject {
public:
    PressFilter(QObject* parent, std::function<void(QMouseEvent&)> onPress) : QObject(parent), onPress_(std::move(onPress)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The second press of a double click reaches Qt filters as MouseButtonDblClick, so a
        // double click runs onPress_ once, not twice.
        if (event->type() == QEvent::MouseButtonPress)
            vcl::CallFromQt([&] { onPress_(*static_cast<QMouseEvent*>(event)); });
        // The base class answers false, so the view still gets the press and selects the row or
        // starts a drag as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QMouseEvent&)> onPress_;
};

// The selected row is drawn sky blue under its own text colours (grey name, blue width),
// not in the style's highlight.
class SkyBlueSelection : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call copies the item's own brushes into the option, so it has to come first:
        // run later, it would overwrite the background set below.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        // With the flag cleared the style paints neither its highlight nor its highlighted text
        // colour, which lets the foregrounds set in DispOneItem show through. The option is a copy
        // for painting; the row itself stays selected.
        option->state &= ~QStyle::State_Selected;
        option->backgroundBrush = vcl::ToQColor(kSkyBlue);
    }
};

} // namespace

// ---- width dialog

TGoodsMasterDispItemEditForm::TGoodsMasterDispItemEditForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"GoodsMasterDispItemEditForm"_s);
    SetCaption(u"商品マスタ表示項目の編集"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    vcl::Place<TLabel>(this, {8, 12, 80, 14}, u"標準項目名"_s);
    StdItemNameEdit = vcl::Place<TEdit>(this, {92, 8, 130, 21});
    StdItemNameEdit->SetReadOnly(true);
    // The name is there for reading only, so neither a click nor Tab puts the focus on it.
    StdItemNameEdit->setFocusPolicy(Qt::NoFocus);
    vcl::Place<TLabel>(this, {8, 42, 80, 14}, u"表示幅"_s);
    DispItemWidthEdit = vcl::Place<TEdit>(this, {92, 38, 60, 21});
    DispItemWidthEdit->setObjectName(u"DispItemWidthEdit"_s);
    // Three characters limit a typed width to 999.
    DispItemWidthEdit->SetMaxLength(3);
    DispItemWidthEdit->SetImeMode(imDisable);
    // Characters below the space, such as Backspace (8), pass so that editing keys keep working.
    // Setting key to 0 drops the character: "5" goes through, "-" and "a" do not.
    DispItemWidthEdit->OnKeyPress = [](QObject*, char16_t& key) {
        if (key >= u' ' && (key < u'0' || key > u'9'))
            key = 0;
    };
    OkBtn = vcl::Place<TButton>(this, {40, 76, 88, 28}, u"Ok"_s);
    OkBtn->SetDefault(true);
    // The button's ModalResult ends ShowModal without a click handler. This dialog changes no
    // settings itself; EditBtnClick reads the width field after mrOk.
    OkBtn->ModalResult = mrOk;
    CancelBtn = vcl::Place<TButton>(this, {134, 76, 88, 28}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
    SetClientSize(231, 116);
}

// ---- list settings dialog

TGoodsMasterListSettingForm::TGoodsMasterListSettingForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"GoodsMasterListSettingForm"_s);
    SetCaption(u"商品マスタ表示設定"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    UpBtn = vcl::Place<TButton>(this, {8, 6, 60, 26}, u"上へ"_s);
    UpBtn->OnClick = [this](QObject* s) { UpBtnClick(s); };
    DownBtn = vcl::Place<TButton>(this, {72, 6, 60, 26}, u"下へ"_s);
    DownBtn->OnClick = [this](QObject* s) { DownBtnClick(s); };
    EditBtn = vcl::Place<TButton>(this, {136, 6, 60, 26}, u"編集"_s);
    EditBtn->OnClick = [this](QObject* s) { EditBtnClick(s); };
    StockListView = vcl::Place<THistoryListView>(this, {8, 36, 258, 210});
    StockListView->setObjectName(u"StockListView"_s);
    StockListView->setColumnCount(3);
    StockListView->setHeaderLabels({u"順位"_s, u"標準項目名"_s, u"表示幅"_s});
    // A view does not take ownership of its delegate, so the parent given here is what deletes it.
    StockListView->setItemDelegate(new SkyBlueSelection(StockListView));
    StockListView->header()->resizeSection(0, 56);
    StockListView->header()->resizeSection(1, 120);
    StockListView->header()->resizeSection(2, 60);
    StockListView->OnDragDrop = [this](QObject* source, QPoint at) { StockListViewDragDrop(source, at); };
    // A double click on a row does the same as the edit button, acting on the selected row.
    vcl::ConnectHandler(StockListView, &QTreeWidget::itemDoubleClicked, this, [this] { EditBtnClick(this); });
    // Presses on an item view arrive at its viewport, not at the view, so the filter is installed
    // there. The viewport is also its parent and deletes it.
    auto* clicks = new PressFilter(ViewportOf(StockListView), [this](QMouseEvent& mouse) {
        // Only a left press within the first 16 pixels, x from 0 to 15 in viewport coordinates,
        // counts as a click on the check image. A press at x = 16 or beyond just selects the row.
        if (mouse.button() != Qt::LeftButton || mouse.position().x() >= 16)
            return;
        if (QTreeWidgetItem* item = StockListView->itemAt(mouse.position().toPoint()))
            ToggleShown(StockListView->indexOfTopLevelItem(item));
    });
    ViewportOf(StockListView)->installEventFilter(clicks);
    OkBtn = vcl::Place<TButton>(this, {86, 254, 88, 28}, u"Ok"_s);
    OkBtn->SetDefault(true);
    // No ModalResult on this button: OkBtnClick closes the dialog itself, and only after the save
    // has succeeded.
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {178, 254, 88, 28}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
    SetClientSize(274, 290);
    // The list is filled on show rather than here, so each opening starts from the current GSets
    // and edits dropped by a cancel do not come back.
    OnShow = [this](QObject* s) { FormShow(s); };
}

// Draws one entry into its row and ties the two together. Call it again after each change to an
// entry, since a row holds copies of the values and does not follow entries_ by itself.
void TGoodsMasterListSettingForm::DispOneItem(QTreeWidgetItem* item, const DFldStru& entry)
{
    const auto& check = Tavrel::GetHistoryColumnLinks().CheckImage;
    // CheckImage is an optional link; unset, the row is drawn without a check image, and the
    // background still tells shown from hidden.
    if (check)
        item->setIcon(0, QIcon(check(entry.IsDisp)));
    // SortRows reads the rank back from this text, so it has to stay a plain number without the
    // leading space the other two columns have.
    item->setText(0, QString::number(entry.DispRank));
    item->setText(1, u" "_s + entry.GetFieldName());
    item->setText(2, u" "_s + QString::number(entry.Width));
    item->setForeground(1, QColor(128, 128, 128));
    item->setForeground(2, QColor(0, 0, 255));
    // A shown column has a white row, a hidden one a light grey row.
    const QColor back = entry.IsDisp ? QColor(255, 255, 255) : QColor(232, 232, 232);
    for (int c = 0; c < 3; ++c)
        item->setBackground(c, back);
    item->setData(0, kEntryRole, entry.FieldID);
}

void TGoodsMasterListSettingForm::FormShow(QObject* /*Sender*/)
{
    entries_.assign(GSets.begin(), GSets.end());
    // Fewer than kGSetsCount definitions would leave some FieldIDs without an entry to index, so
    // an incomplete set is replaced as a whole by the defaults in GSetsMaster.
    if (entries_.size() < static_cast<std::size_t>(kGSetsCount))
        entries_.assign(std::begin(GSetsMaster), std::end(GSetsMaster));
    StockListView->clear();
    for (const DFldStru& entry : entries_) {
        // Constructing the item with the view as its parent appends it and hands it over to the
        // view.
        auto* item = new QTreeWidgetItem(StockListView);
        DispOneItem(item, entry);
    }
    SortRows();
}

// Puts the rows in rank order by taking them all out and adding them back; entries_ is not
// touched.
void TGoodsMasterListSettingForm::SortRows()
{
    // Read first, because taking an item out of the view loses its selection.
    const int selected = SelectedEntry();
    std::vector<QTreeWidgetItem*> items;
    // Each taken item belongs to this function until addTopLevelItem gives it back to the view.
    // Row 0 is taken each time because the remaining rows move up.
    while (StockListView->topLevelItemCount() > 0)
        items.push_back(StockListView->takeTopLevelItem(0));
    // Ranks are compared as numbers: as text, "10" would come before "2". Rows of equal rank keep
    // their present order.
    std::stable_sort(items.begin(), items.end(),
                     [](QTreeWidgetItem* a, QTreeWidgetItem* b) { return a->text(0).toInt() < b->text(0).toInt(); });
    for (QTreeWidgetItem* item : items)
        StockListView->addTopLevelItem(item);
    if (selected >= 0)
        SelectEntry(selected);
}

std::vector<int> TGoodsMasterListSettingForm::RowOrder() const
{
    std::vector<int> order;
    for (int i = 0; i < StockListView->topLevelItemCount(); ++i)
        order.push_back(StockListView->topLevelItem(i)->data(0, kEntryRole).toInt());
    return order;
}

void TGoodsMasterListSettingForm::SelectEntry(int id)
{
    for (int i = 0; i < StockListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = StockListView->topLevelItem(i);
        // The ids are unique among the rows, so the search ends at the first match. An id that no
        // row shows leaves the selection as it is.
        if (item->data(0, kEntryRole).toInt() == id) {
            StockListView->setCurrentItem(item);
            item->setSelected(true);
            return;
        }
    }
}

int TGoodsMasterListSettingForm::SelectedEntry() const
{
    const QList<QTreeWidgetItem*> selected = StockListView->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(0, kEntryRole).toInt();
}

void TGoodsMasterListSettingForm::ToggleShown(int row)
{
    QTreeWidgetItem* item = StockListView->topLevelItem(row);
    // topLevelItem answers null for a row out of range, including the -1 that indexOfTopLevelItem
    // gives for an item it does not find.
    if (!item)
        return;
    DFldStru& entry = entries_[static_cast<std::size_t>(item->data(0, kEntryRole).toInt())];
    entry.IsDisp = !entry.IsDisp;
    DispOneItem(item, entry);
}

// Exchanges the ranks of two entries, redraws both rows and sorts again. Rows are never moved
// directly: with ranks 3 and 4, the entries become 4 and 3 and SortRows makes them trade places.
void TGoodsMasterListSettingForm::SwapRows(int row1, int row2)
{
    QTreeWidgetItem* a = StockListView->topLevelItem(row1);
    QTreeWidgetItem* b = StockListView->topLevelItem(row2);
    if (!a || !b)
        return;
    DFldStru& first = entries_[static_cast<std::size_t>(a->data(0, kEntryRole).toInt())];
    DFldStru& second = entries_[static_cast<std::size_t>(b->data(0, kEntryRole).toInt())];
    std::swap(first.DispRank, second.DispRank);
    // Both rows need their new rank text before SortRows, which sorts by that text.
    DispOneItem(a, first);
    DispOneItem(b, second);
    SortRows();
}

void TGoodsMasterListSettingForm::UpBtnClick(QObject* /*Sender*/)
{
    const int id = SelectedEntry();
    if (id < 0)
        return;
    const std::vector<int> order = RowOrder();
    // The selected id comes from a row of this list, so find always meets it and row is a valid
    // position.
    const int row = static_cast<int>(std::find(order.begin(), order.end(), id) - order.begin());
    // The top row has nothing above it and stays where it is.
    if (row > 0)
        SwapRows(row, row - 1);
    SelectEntry(id);
}

void TGoodsMasterListSettingForm::DownBtnClick(QObject* /*Sender*/)
{
    const int id = SelectedEntry();
    if (id < 0)
        return;
    const std::vector<int> order = RowOrder();
    const int row = static_cast<int>(std::find(order.begin(), order.end(), id) - order.begin());
    // The last row stays: in a list of 19 rows, row 18 gives 19, which is not below the size.
    if (row + 1 < static_cast<int>(order.size()))
        SwapRows(row, row + 1);
    SelectEntry(id);
}

void TGoodsMasterListSettingForm::StockListViewDragDrop(QObject* source, QPoint at)
{
    // Only a row dragged within the list moves; the dragged row is the selected one.
    const int id = SelectedEntry();
    QTreeWidgetItem* const target = StockListView->itemAt(at);
    if (source != StockListView || id < 0 || !target)
        return;
    const std::vector<int> order = RowOrder();
    const int row = static_cast<int>(std::find(order.begin(), order.end(), id) - order.begin());
    const int targetRow = StockListView->indexOfTopLevelItem(target);
    // The two rows trade places and those between them stay: dropping row 1 on row 4 puts the old
    // row 4 at row 1. A drop on the row itself changes nothing.
    if (targetRow != row)
        SwapRows(row, targetRow);
    SelectEntry(id);
}

void TGoodsMasterListSettingForm::EditBtnClick(QObject* /*Sender*/)
{
    const int id = SelectedEntry();
    if (id < 0 || !GoodsMasterDispItemEditForm)
        return;
    // The reference holds across ShowModal because entries_ is refilled only in FormShow.
    DFldStru& entry = entries_[static_cast<std::size_t>(id)];
    GoodsMasterDispItemEditForm->StdItemNameEdit->SetText(entry.GetFieldName());
    GoodsMasterDispItemEditForm->DispItemWidthEdit->SetText(QString::number(entry.Width));
    if (GoodsMasterDispItemEditForm->ShowModal() != mrOk)
        return;
    // An emptied width is no number: the column keeps its width.
    if (const std::optional<int> width = Tavrel::TypedWholeNumber(GoodsMasterDispItemEditForm->DispItemWidthEdit->Text()))
        entry.Width = *width;
    // The row is looked up by id, as the entry's index says nothing about where it stands in the
    // list.
    for (int i = 0; i < StockListView->topLevelItemCount(); ++i)
        if (StockListView->topLevelItem(i)->data(0, kEntryRole).toInt() == id)
            DispOneItem(StockListView->topLevelItem(i), entry);
}

void TGoodsMasterListSettingForm::OkBtnClick(QObject* /*Sender*/)
{
    // The old settings are kept so that a failed save can put them back. WriteGSets takes no
    // argument, so GSets has to hold the new entries before the call.
    const std::vector<DFldStru> before = GSets;
    GSets = entries_;
    const vcl::FailureWatch watch;
    if (!Tavrel::WriteGSets()) {
        GSets = before;
        // entries_ still has the edits and the dialog stays open, so the user can try again or
        // cancel.
        nsLib::FailureMsgBox(this, u"商品マスタ表示設定の保存に失敗しました。", watch.Reason());
        return;
    }
    static_cast<void>(Tavrel::SetColFromGSets()); // SetTitlePart reads the settings again
    if (GoodsMasterForm) {
        GoodsMasterForm->SetTitlePart();
        GoodsMasterForm->DispGoodsMaster();
    }
    SetModalResult(mrOk);
}

// ---- sort dialog

TGoodsMasterSortSettingForm::TGoodsMasterSortSettingForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"GoodsMasterSortSettingForm"_s);
    SetCaption(u"ソート設定"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const char16_t* const captions[] = {u"最優先される項目", u"２番目に優先される項目", u"３番目に優先される項目"};
    for (int j = 0; j < 3; ++j) {
        // Each group is 58 high at steps of 60: the tops are 4, 64 and 124, and the last one ends
        // at 182, just above the buttons at 187.
        auto* group = vcl::Place<TGroupBox>(this, {8, 4 + j * 60, 223, 58});
        group->SetCaption(UnicodeString::fromUtf16(captions[j]));
        CBox[j] = vcl::Place<TComboBox>(group, {10, 18, 120, 22});
        CBox[j]->SetStyle(csDropDownList);
        CBox[j]->setObjectName(u"CBox_"_s + QString::number(j));
        // Shown when a box has index -1, which CallChangeRowSetting sets for a stored key whose
        // field is not among those offered.
        CBox[j]->setPlaceholderText(u"<指定なし>"_s);
        RBtnAsc[j] = vcl::Place<TRadioButton>(group, {138, 16, 76, 18}, u"昇順"_s);
        RBtnAsc[j]->setObjectName(u"RBtn_%10"_s.arg(j));
        RBtnDesc[j] = vcl::Place<TRadioButton>(group, {138, 36, 76, 18}, u"降順"_s);
        RBtnDesc[j]->setObjectName(u"RBtn_%11"_s.arg(j));
    }
    SettingBtn = vcl::Place<TButton>(this, {42, 187, 92, 24}, u"設定"_s);
    SettingBtn->SetDefault(true);
    SettingBtn->OnClick = [this](QObject* s) { SettingBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {139, 187, 92, 24}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
    SetClientSize(239, 215);
}

// Fills the boxes from keys, runs the dialog and writes the choice back. False means a null
// pointer or a cancel, and keys is then unchanged.
bool TGoodsMasterSortSettingForm::CallChangeRowSetting(SortStru* keys)
{
    if (!keys)
        return false;
    std::vector<int> offered;
    // Ids from 16 up are not offered as sort keys.
    for (std::size_t i = 0; i < GSets.size() && i < 16; ++i)
        offered.push_back(static_cast<int>(i));
    // The columns are listed in their display order, while each item keeps the column's id as its
    // data. Columns of equal rank stay in id order.
    std::stable_sort(offered.begin(), offered.end(), [](int a, int b) {
        return GSets[static_cast<std::size_t>(a)].DispRank < GSets[static_cast<std::size_t>(b)].DispRank;
    });
    for (int j = 0; j < 3; ++j) {
        TComboBox* box = CBox[j];
        box->ClearItems();
        box->addItem(UnicodeString::fromUtf16(kNoKey), -1);
        for (const int id : offered)
            box->addItem(Tavrel::GoodsMasterColumnTitle(id), id);
        // Vect is 1 for ascending, -1 for descending and 0 for an unused key. An unused key starts
        // with the ascending button checked.
        const SortKeyStru& key = keys->Keys[j];
        (key.Vect < 0 ? RBtnDesc[j] : RBtnAsc[j])->SetChecked(true);
        int index = 0;
        if (key.Vect != 0) {
            index = -1;
            // Starts at 1 because item 0 carries -1, which would be no valid index into GSets.
            for (int item = 1; item < box->ItemCount(); ++item)
                if (GSets[static_cast<std::size_t>(box->itemData(item).toInt())].GetFieldName() == key.FldName)
                    index = item;
        }
        box->SetItemIndex(index);
    }
    if (ShowModal() != mrOk)
        return false;
    // The choices are gathered here first, so that keys is written in one go after the gap below
    // is closed.
    SortKeyStru chosen[3];
    for (int j = 0; j < 3; ++j) {
        const int index = CBox[j]->ItemIndex();
        // Both the "none" item (0) and an empty box (-1) leave the key unused, whichever direction
        // button is checked.
        if (index <= 0)
            continue;
        chosen[j].Vect = RBtnAsc[j]->Checked() ? 1 : -1;
        // The key is stored by field name, not by the title shown in the box; the same name is
        // what finds the item again on the next call.
        chosen[j].FldName = GSets[static_cast<std::size_t>(CBox[j]->itemData(index).toInt())].GetFieldName();
    }
    // A third key without a second moves up: A, none, B becomes A, B, none.
    if (chosen[1].Vect == 0 && chosen[2].Vect != 0)
        std::swap(chosen[1], chosen[2]);
    for (int j = 0; j < 3; ++j)
        keys->Keys[j] = chosen[j];
    return true;
}

void TGoodsMasterSortSettingForm::SettingBtnClick(QObject* /*Sender*/)
{
    if (CBox[1]->ItemIndex() > 0) {
        const UnicodeString texts[] = {CBox[0]->Text(), CBox[1]->Text(), CBox[2]->Text()};
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                if (texts[a] == texts[b]) {
                    nsLib::ErrMsgBox(this, u"同一の項目は指定できません");
                    // No modal result is set on this path, so the dialog stays open with the
                    // choices as they were.
                    return;
                }
    }
    SetModalResult(mrOk);
}
