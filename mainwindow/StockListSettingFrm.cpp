/*
 * Lets the person set up the stock list: order, names and widths of its columns, the row heights,
 * and whether child folders are included. The settings dialog builds on the shipment list's dialog
 * and edits working copies, which OK copies into the shared column settings and stores. If storing
 * fails, the shared settings are put back and the dialog stays open; otherwise the grids and
 * titles are refreshed from the new values. A second small dialog checks one column's name and
 * width before accepting them.
 */
#include "mainwindow/StockListSettingFrm.h"

#include "controls/HistoryListView.h"
#include "controls/XnsGrid.h"
#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "mainwindow/MainFrm.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/StrToHan.h"
#include "model/imaging/ImagePaths.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Trim.h"

#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

TStockListSettingForm* StockListSettingForm = nullptr;
// May be null; TStockListSettingForm::EditForm then makes a dialog of its own.
TDispItemEditForm* DispItemEditForm = nullptr;

namespace {

// A whole number as typed, or `otherwise`.
int NumberOr(const UnicodeString& text, int otherwise)
{
    // Callers that check a range pass a fallback outside it, so text that is no number is refused
    // by the same test as a number that is too small.
    return Tavrel::TypedWholeNumber(text).value_or(otherwise);
}

} // namespace

TDispItemEditForm::TDispItemEditForm(QWidget* parent) : TShipDispItemEditForm(parent)
{
    setObjectName(u"DispItemEditForm"_s);
    SetCaption(u"在庫データ項目の編集"_s);
    // The column of the stored settings holds 50 characters.
    DispItemNameEdit->SetMaxLength(50);
}

// Closes with mrOk only when both checks pass; each early return leaves the dialog open with the
// input intact. A name made only of blanks is refused.
void TDispItemEditForm::OkBtnClick(QObject* /*Sender*/)
{
    if (vcl::Trim(DispItemNameEdit->Text()).isEmpty()) {
        nsLib::ErrMsgBox(this, u"表示項目名を入力してください");
        return;
    }
    // The fallback 0 lies below the minimum, so an empty field gets the width message too. Both
    // limits, 8 and 512, are accepted.
    const int width = NumberOr(DispItemWidthEdit->Text(), 0);
    if (width < 8 || width > 512) {
        nsLib::ErrMsgBox(this, u"表示幅は８～５１２の間で設定してください");
        return;
    }
    SetModalResult(mrOk);
}

// The base class is given the stock list's column settings, and its controls are then moved to fit
// this dialog. The list ends at y 418, the two group boxes run from 424 to 512, and the form is
// 520 high, so a taller list needs all of these changed.
TStockListSettingForm::TStockListSettingForm(QWidget* parent)
    : TShipmentListSettingForm(DSets, DSetsMaster, kDSetsCount, parent)
{
    setObjectName(u"StockListSettingForm"_s);
    SetCaption(u"在庫一覧表示設定"_s);
    setFixedSize(560, 520);
    StockListView->setGeometry(8, 8, 440, 410);
    // The four widths add up to 440, the width of the list.
    StockListView->setColumnWidth(0, 50);
    StockListView->setColumnWidth(1, 165);
    StockListView->setColumnWidth(2, 165);
    StockListView->setColumnWidth(3, 60);
    UpBtn->move(456, 8);
    DownBtn->move(456, 44);
    EditBtn->move(456, 96);
    OkBtn->move(456, 446);
    CancelBtn->move(456, 482);

    auto* heights = vcl::Place<TGroupBox>(this, {8, 424, 230, 88});
    heights->SetCaption(u" 行の高さ "_s);
    // Makes one height row: a label, set 3 pixels lower to line up with the text, and an edit for
    // three characters. With the input method off and keys passed through checkNumberKey, typing
    // is filtered, but the range is checked only on leaving the field.
    const auto height = [this, heights](int top, const UnicodeString& caption) {
        vcl::Place<TLabel>(heights, {12, top + 3, 70, 15}, caption);
        auto* edit = vcl::Place<TEdit>(heights, {90, top, 50, 20});
        edit->SetMaxLength(3);
        edit->SetImeMode(imDisable);
        edit->OnKeyPress = [](QObject*, char16_t& k) { k = Tavrel::checkNumberKey(k); };
        // OnExit has no use for the returned bool; the message and the returned focus are what
        // counts here.
        edit->OnExit = [this](QObject* s) { static_cast<void>(PhotoRowHeightEditExit(s)); };
        return edit;
    };
    PhotoRowHeightEdit = height(18, u"写真あり"_s);
    RowHeightEdit = height(40, u"写真なし"_s);
    TitleRowHeightEdit = height(62, u"タイトル"_s);
    auto* folders = vcl::Place<TGroupBox>(this, {246, 424, 202, 88});
    folders->SetCaption(u" 表示する在庫 "_s);
    SelectFolderRBtn = vcl::Place<TRadioButton>(folders, {12, 24, 180, 20}, u"選択フォルダのみ"_s);
    WithChildFolderRBtn = vcl::Place<TRadioButton>(folders, {12, 52, 180, 20}, u"選択フォルダと子フォルダ"_s);
    // The fields are filled on showing, not here, so they start from the current settings and not
    // from values left by a cancelled visit.
    OnShow = [this](QObject* s) { FormShow(s); };
}

void TStockListSettingForm::FormShow(QObject* /*Sender*/)
{
    PhotoRowHeightEdit->SetText(vcl::Format(u"%i", ColorInf.STOCKGRID_PHOTO_ROW_HEIGHT));
    RowHeightEdit->SetText(vcl::Format(u"%i", ColorInf.STOCKGRID_ROW_HEIGHT));
    TitleRowHeightEdit->SetText(vcl::Format(u"%i", ColorInf.STOCKGRID_TITLE_ROW_HEIGHT));
    (ColorInf.STOCKGRID_WIDTHCHILDFOLDER ? WithChildFolderRBtn : SelectFolderRBtn)->SetChecked(true);
}

// Checks a height field when it is left and sends the focus back if the value is outside 5 to 512.
// Three digits allow up to 999, so the upper limit matters; an empty field becomes -1 and is
// refused. A Sender that is no TEdit passes.
bool TStockListSettingForm::PhotoRowHeightEditExit(QObject* Sender)
{
    auto* const edit = qobject_cast<TEdit*>(Sender);
    if (!edit)
        return true;
    const int value = NumberOr(edit->Text(), -1);
    if (value >= 5 && value <= 512)
        return true;
    nsLib::ErrMsgBox(this, u"行の高さの設定は５～５１２の範囲で設定してください。");
    edit->SetFocus();
    return false;
}

// Prefers the shared dialog if there is one. Otherwise an own one is made on first use, kept in
// ownEditForm_ and reused, so the reference stays valid after the call.
TShipDispItemEditForm& TStockListSettingForm::EditForm()
{
    if (DispItemEditForm)
        return *DispItemEditForm;
    if (!ownEditForm_)
        ownEditForm_ = std::make_unique<TDispItemEditForm>();
    return *ownEditForm_;
}

// Moves the selected row in front of the row it is dropped on, or to the end when dropped on empty
// space. Drops from other controls are ignored.
void TStockListSettingForm::StockListViewDragDrop(QObject* source, QPoint at)
{
    QTreeWidgetItem* const moved = Selected();
    if (source != StockListView || !moved)
        return;
    // Looked up before the row is taken out, because removing it shifts the rows below and the
    // point could then hit another one.
    QTreeWidgetItem* const target = StockListView->itemAt(at);
    if (target == moved)
        return;
    const int from = StockListView->indexOfTopLevelItem(moved);
    StockListView->takeTopLevelItem(from);
    // The index is read after the removal. With A B C D, dropping A on C leaves B C D with C at 1,
    // giving B A C D; dropping D on B gives A D B C.
    const int to = target ? StockListView->indexOfTopLevelItem(target) : StockListView->topLevelItemCount();
    StockListView->insertTopLevelItem(to, moved);
    // All rows are renumbered from 1, in the entries as well as in the first column, so DispRank
    // stays free of gaps and duplicates.
    for (int row = 0; row < StockListView->topLevelItemCount(); ++row) {
        QTreeWidgetItem* const item = StockListView->topLevelItem(row);
        EntryOf(item)->DispRank = row + 1;
        item->setText(0, vcl::Format(u"%i", row + 1));
    }
    // Taking the row out of the tree ends its selection, so it is made current and selected again.
    StockListView->setCurrentItem(moved);
    moved->setSelected(true);
}

// Stores the columns first and applies the rest only if that worked. WriteDSets takes no argument
// and works on the shared DSets, so the working copies must be in place before the call; `before`
// allows them to be undone.
void TStockListSettingForm::OkBtnClick(QObject* /*Sender*/)
{
    const std::vector<DFldStru> before = DSets;
    // Ensures that each of the kDSetsCount entries exists before the loop indexes it.
    DSets.resize(kDSetsCount);
    for (int id = 0; id < kDSetsCount; ++id)
        DSets[static_cast<std::size_t>(id)].CopyMe(work_[static_cast<std::size_t>(id)]);
    const vcl::FailureWatch failure;
    if (!Tavrel::WriteDSets()) {
        // The list keeps the stored columns; the dialog keeps its input for another try.
        DSets = before;
        nsLib::FailureMsgBox(this, u"在庫一覧表示設定を保存できませんでした。", failure.Reason());
        return;
    }
    static_cast<void>(Tavrel::ReadDSets(false)); // what was just written reads back over the defaults
    const int colCount = Tavrel::SetColFromDSets();
    // A field that holds no number gets a usual height instead: 60 with photos, 17 without and 17
    // for the titles.
    ColorInf.STOCKGRID_PHOTO_ROW_HEIGHT = NumberOr(PhotoRowHeightEdit->Text(), 60);
    ColorInf.STOCKGRID_ROW_HEIGHT = NumberOr(RowHeightEdit->Text(), 17);
    ColorInf.STOCKGRID_TITLE_ROW_HEIGHT = NumberOr(TitleRowHeightEdit->Text(), 17);
    ColorInf.STOCKGRID_WIDTHCHILDFOLDER = WithChildFolderRBtn->Checked();
    // Dropping the sort field and direction keeps the list from staying sorted by a column that
    // these settings have just hidden.
    GridSortStockList.FldName.clear();
    GridSortStockList.Vect = 0;
    Tavrel::SetTVCondtion();
    Tavrel::DeleteSmallPhoto();
    if (MainForm) {
        // The column count comes before the titles that fill the columns, and the default row
        // height before rows 0 and 1, so that the default does not override their title height.
        MainForm->StockGrid->SetColCount(colCount);
        MainForm->StockGrid->SetDefaultRowHeight(Tavrel::GetRowHeightFromDSets());
        MainForm->StockGrid->SetRowHeights(0, ColorInf.STOCKGRID_TITLE_ROW_HEIGHT);
        MainForm->StockGrid->SetRowHeights(1, ColorInf.STOCKGRID_TITLE_ROW_HEIGHT);
        MainForm->SetTitlePart();
    }
    if (WarehousingForm)
        WarehousingForm->SetTitlePart();
    // The list is refreshed last, once the settings, the grid and the titles of both windows are
    // up to date.
    if (MainForm)
        MainForm->DispLatestInfo(false, false);
    SetModalResult(mrOk);
}
