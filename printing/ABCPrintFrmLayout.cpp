/*
 * Creates controls of the summary print dialog at fixed positions and ties their events to the
 * form's handlers. The constructor runs BuildControls once, before anything else uses the
 * controls, and the handlers then use the pointers without testing them. Values and list rows are
 * not set here; they come at each showing.
 */
#include "printing/ABCPrintFrm.h"

#include "platform/vcl/Place.h"
#include "printing/ListPrintPanel.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

void TABCPrintForm::BuildControls()
{
    SetClientSize(640, 396);
    ChkImgList = {PrintCheckImage(false), PrintCheckImage(true)};

    TitleLabel = vcl::Place<TLabel>(this, {10, 14, 0, 0}, u"タイトル"_s);
    TitleEdit = vcl::Place<TEdit>(this, {64, 10, 274, 22});
    TitleEdit->SetMaxLength(128);
    Tavrel::PlaceTablePanel(*this, 40);

    RowHeightGroup = vcl::Place<TGroupBox>(this, {8, 240, 194, 52}, u"行の高さ"_s);
    TitleRowHeightLabel = vcl::Place<TLabel>(RowHeightGroup, {10, 24, 0, 0}, u"項目名行"_s);
    TitleRowHeightEdit = vcl::Place<TEdit>(RowHeightGroup, {62, 20, 36, 22});
    RowHeightLabel = vcl::Place<TLabel>(RowHeightGroup, {104, 24, 0, 0}, u"データ行"_s);
    RowHeightEdit = vcl::Place<TEdit>(RowHeightGroup, {152, 20, 36, 22});
    for (TEdit* edit : {TitleRowHeightEdit, RowHeightEdit}) {
        // Three characters allow heights up to 999. Keys are filtered as they are typed, and the
        // height is checked again when the edit is left.
        edit->SetMaxLength(3);
        edit->SetImeMode(imDisable);
        edit->OnKeyPress = [this](QObject* s, char16_t& k) { PhotoRowHeightEditKeyPress(s, k); };
        edit->OnExit = [this](QObject* s) { PhotoRowHeightEditExit(s); };
    }
    // The form reads item 0 as yes, so the order of the items matters.
    SummaryRGroup = Tavrel::PlaceRadioGroup(this, {206, 240, 132, 52}, u"合計行の印刷"_s, Tavrel::YesNoItems(), 2);

    PrintItemGroup = vcl::Place<TGroupBox>(this, {346, 6, 286, 338}, u"印刷項目設定"_s);
    ReadDataLV = vcl::Place<TPrintItemListView>(PrintItemGroup, {8, 20, 270, 276});
    // The check is found by x 0 to 16 in ReadDataLVMouseDown, which fits only while the first
    // column stays leftmost.
    ReadDataLV->header()->setSectionsMovable(false);
    ReadDataLV->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ReadDataLVMouseDown(s, b, sh, x, y);
    };
    ReadDataLV->OnDblClick = [this](QObject* s) { EditBtnClick(s); };
    EditBtn = vcl::Place<TButton>(PrintItemGroup, {8, 302, 110, 28}, u"印刷幅設定"_s);
    EditBtn->OnClick = [this](QObject* s) { EditBtnClick(s); };
    AllSelectBtn = vcl::Place<TButton>(PrintItemGroup, {168, 302, 110, 28}, u"全て選択"_s);
    AllSelectBtn->OnClick = [this](QObject* s) { AllSelectBtnClick(s); };
    AllSelectBtn->SetVisible(false);

    StockListPrintBtn = vcl::Place<TButton>(this, {196, 352, 140, 34}, u"一覧表印刷"_s);
    StockListPrintBtn->OnClick = [this](QObject* s) { StockListPrintBtnClick(s); };
    StockListPDFBtn = vcl::Place<TButton>(this, {342, 352, 150, 34}, u"一覧表PDF出力"_s);
    // Shares the print button's handler, which tells the two apart by Sender, so s has to be
    // passed on.
    StockListPDFBtn->OnClick = [this](QObject* s) { StockListPrintBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {498, 352, 134, 34}, u"閉じる"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };

    // Run at each showing, since the grid, the kind and the stored settings can differ from the
    // time before.
    OnShow = [this](QObject* s) { FormShow(s); };
}
