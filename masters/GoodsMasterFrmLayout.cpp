/*
 * Creates the controls of the goods master list window and ties their events to the form's
 * methods. It runs once, from the constructor, and loads no data: the OnShow handler set at the
 * end does that at each showing. The grid and the pick button start hidden and are revealed by the
 * form's own methods. The grid's events depend on each other, since a mouse press records the row
 * that a following double click acts on.
 */
#include "controls/GridDragScroll.h"
#include "controls/XnsGrid.h"
#include "masters/GoodsMasterFrm.h"
#include "platform/vcl/Place.h"

using namespace Qt::StringLiterals;

void TGoodsMasterForm::BuildControls()
{
    setObjectName(u"GoodsMasterForm"_s);
    SetCaption(u"商品マスタ管理"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Fills the member passed by reference and binds a method of the form to the click. The
    // handler is captured by value because the click comes long after this call has returned.
    const auto button = [this](TButton*& target, const vcl::TBounds& bounds, const UnicodeString& caption,
                               const char16_t* name, void (TGoodsMasterForm::*handler)(QObject*)) {
        target = vcl::Place<TButton>(this, bounds, caption);
        target->setObjectName(QString::fromUtf16(name));
        target->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
    };
    button(AddBtn, {8, 8, 80, 28}, u"追加"_s, u"AddBtn", &TGoodsMasterForm::AddBtnClick);
    button(EditBtn, {92, 8, 80, 28}, u"編集"_s, u"EditBtn", &TGoodsMasterForm::EditBtnClick);
    button(DeleteBtn, {176, 8, 80, 28}, u"削除"_s, u"DeleteBtn", &TGoodsMasterForm::DeleteBtnClick);
    button(GoodsMasterListSettingBtn, {300, 8, 140, 28}, u"商品マスタ表示設定"_s, u"GoodsMasterListSettingBtn",
           &TGoodsMasterForm::GoodsMasterListSettingBtnClick);
    button(SortSettingBtn, {444, 8, 100, 28}, u"ソート設定"_s, u"SortSettingBtn", &TGoodsMasterForm::SortSettingBtnClick);
    button(ReflectSettingBtn, {548, 8, 140, 28}, u"在庫情報反映設定"_s, u"ReflectSettingBtn",
           &TGoodsMasterForm::ReflectSettingBtnClick);

    // Six fields to a row, 153 pixels apart, rows 42 apart: index 7 gets left 161, top 84, with
    // its box at top 99. Two rows end at 120, just above the grid at 128, so more than 12 fields
    // would need the grid moved.
    for (int i = 0; i < Tavrel::kGoodsMasterSearchFields; ++i) {
        const int left = 8 + (i % 6) * 153;
        const int top = 42 + (i / 6) * 42;
        const auto at = static_cast<std::size_t>(i);
        SearchLabels[at] = vcl::Place<TLabel>(this, {left, top, 145, 14});
        SearchEdits[at] = vcl::Place<TEdit>(this, {left, top + 15, 145, 21});
        SearchEdits[at]->setObjectName(u"SearchEdit%1"_s.arg(i));
        SearchEdits[at]->SetMaxLength(128);
        SearchEdits[at]->OnKeyPress = [this](QObject* s, char16_t& k) { GoodsIDEditKeyPress(s, k); };
    }
    // Another name for the first search box, not a further control; its object name replaces
    // SearchEdit0. GoodsIDEditKeyPress recognises the box by this pointer.
    GoodsIDEdit = SearchEdits[0];
    GoodsIDEdit->setObjectName(u"GoodsIDEdit"_s);
    GoodsIDEdit->SetImeMode(imDisable);

    StockGrid = vcl::Place<XnsGrid>(this, {8, 128, 914, 306});
    StockGrid->setObjectName(u"StockGrid"_s);
    StockGrid->SetFixedCols(0);
    StockGrid->SetFixedRows(1);
    // The title row plus one data row, the same minimum DispGoodsMaster falls back to when there
    // is nothing to show.
    StockGrid->SetRowCount(2);
    StockGrid->SetDefaultRowHeight(60);
    // Whole rows are selected, several at a time for deletion. Column sizing is on, and the widths
    // the user drags are stored through OnColWidthsChanged.
    StockGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goRowSelect |
                          goColSizing);
    StockGrid->EnableCtrlC = true;
    StockGrid->MultiSelect = true;
    // Passes on only the alignment and image arguments; colours and the other attributes stay as
    // the grid set them.
    StockGrid->OnCellAttr = [this](QObject*, int row, int col, TColor&, int&, StrPosX& posX, StrPosY& posY,
                                   std::int16_t&, int&, int&, int&, int&, std::int16_t& imgView, int& imgId) {
        StockGridCellAttr(row, col, posX, posY, imgView, imgId);
    };
    // A photo cell's bitmap is made for one drawing and freed after it.
    StockGrid->OnImageFree = [](QObject*, int, bool& isFree) { isFree = true; };
    StockGrid->OnSort = [this](QObject*, int row1, int row2, int& result) { StockGridSort(row1, row2, result); };
    StockGrid->OnColWidthsChanged = [this](QObject* s) { StockGridColWidthsChanged(s); };
    StockGrid->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        StockGridMouseDown(s, b, shift, x, y);
    };
    // The sender is passed through so that EditBtnClick can tell a double click on the grid from a
    // press of the edit button.
    StockGrid->OnDblClick = [this](QObject* s) { EditBtnClick(s); };
    // A drag starts from a data row, outside the first column.
    new GridDragScroll(*StockGrid, [](int col, int row) { return row >= 1 && col > 0; });
    // Stays hidden until DispGoodsMaster finds matching records; GridShown reads this same flag.
    StockGrid->hide();

    button(CSVInputBtn, {8, 442, 110, 30}, u"CSV取り込み"_s, u"CSVInputBtn", &TGoodsMasterForm::CSVInputBtnClick);
    button(CSVOutputBtn, {122, 442, 110, 30}, u"CSV出力"_s, u"CSVOutputBtn", &TGoodsMasterForm::CSVOutputBtnClick);
    button(SelectBtn, {710, 442, 104, 30}, u"選択"_s, u"SelectBtn", &TGoodsMasterForm::SelectBtnClick);
    // Revealed only by ShowModalMasterRefMode, for the time of one showing.
    SelectBtn->hide();
    button(CancelBtn, {818, 442, 104, 30}, u"閉じる"_s, u"CancelBtn", &TGoodsMasterForm::CancelBtnClick);
    CancelBtn->SetCancel(true);
    SetClientSize(930, 482);
    OnShow = [this](QObject* s) { FormShow(s); };
}
