/*
 * Builds the controls of the stocktaking print dialog at fixed places and ties their events to the
 * form's handlers. The left side holds the range, the table and page panels and the row heights,
 * the right side the column list with its buttons, and the bottom the output and close buttons. It
 * runs once from the constructor, while the values are filled in later, each time the form is
 * shown.
 */
#include "printing/InventoryListPrintFrm.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Place.h"
#include "printing/ListPrintPanel.h"

#include <QHeaderView>
#include <QMenu>

using namespace Qt::StringLiterals;

void TInventoryListPrintForm::BuildControls()
{
    SetClientSize(640, 448);
    // The order matters: DrawRow picks index 1 for a checked row and 0 for an unchecked one.
    ChkImgList = {PrintCheckImage(false), PrintCheckImage(true)};

    RangeGroup = vcl::Place<TGroupBox>(this, {8, 6, 330, 64}, u"印刷するデータの範囲を選択して下さい"_s);
    AllDataRBtn = vcl::Place<TRadioButton>(RangeGroup, {12, 20, 310, 20}, u"現在表示中の在庫一覧表の在庫データ"_s);
    SelDataRBtn = vcl::Place<TRadioButton>(RangeGroup, {12, 40, 310, 20}, u"在庫一覧表で選択されている範囲の在庫データ"_s);
    Tavrel::PlaceTablePanel(*this, 74);

    RowHeightGroup = vcl::Place<TGroupBox>(this, {8, 274, 162, 52}, u"データ行の高さ"_s);
    RowHeightLabel = vcl::Place<TLabel>(RowHeightGroup, {14, 24, 0, 0}, u"高さ"_s);
    RowHeightEdit = vcl::Place<TEdit>(RowHeightGroup, {48, 20, 40, 22});
    TitleRowHeightGroup = vcl::Place<TGroupBox>(this, {176, 274, 162, 52}, u"項目名行の高さ "_s);
    TitleRowHeightLabel = vcl::Place<TLabel>(TitleRowHeightGroup, {14, 24, 0, 0}, u"高さ"_s);
    TitleRowHeightEdit = vcl::Place<TEdit>(TitleRowHeightGroup, {48, 20, 40, 22});
    // Both height boxes share their handlers, which get the box as sender. Three characters limit
    // a height to 999.
    for (TEdit* edit : {RowHeightEdit, TitleRowHeightEdit}) {
        edit->SetMaxLength(3);
        edit->SetImeMode(imDisable);
        edit->OnKeyPress = [this](QObject* s, char16_t& k) { RowHeightEditKeyPress(s, k); };
        edit->OnExit = [this](QObject* s) { RowHeightEditExit(s); };
    }

    Tavrel::PlacePagePanel(*this, 330);

    PrintItemGroup = vcl::Place<TGroupBox>(this, {346, 6, 286, 386}, u"印刷項目設定"_s);
    UpBtn = vcl::Place<TButton>(PrintItemGroup, {8, 20, 84, 28}, u"上へ"_s);
    UpBtn->OnClick = [this](QObject* s) { UpBtnClick(s); };
    DownBtn = vcl::Place<TButton>(PrintItemGroup, {100, 20, 84, 28}, u"下へ"_s);
    DownBtn->OnClick = [this](QObject* s) { DownBtnClick(s); };
    EditBtn = vcl::Place<TButton>(PrintItemGroup, {194, 20, 84, 28}, u"編集"_s);
    EditBtn->OnClick = [this](QObject* s) { EditBtnClick(s); };
    ListView = vcl::Place<TPrintItemListView>(PrintItemGroup, {8, 56, 270, 322});
    ListView->setColumnCount(3);
    ListView->setHeaderLabels({u"印刷"_s, u"項目名"_s, u"印刷幅"_s});
    ListView->setColumnWidth(0, 40);
    ListView->setColumnWidth(1, 75);
    ListView->setColumnWidth(2, 55);
    // ListViewMouseDown recognises the check column by its distance from the left edge, so the
    // columns must stay in this order.
    ListView->header()->setSectionsMovable(false);
    ListView->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ListViewMouseDown(s, b, sh, x, y);
    };

    // Nothing opens this menu by itself; a right click on a row does so through ListViewMouseDown.
    PrintPopupMenu = new QMenu(this);
    PrintWidthMenu = PrintPopupMenu->addAction(u"印刷幅設定"_s);
    vcl::ConnectHandler(PrintWidthMenu, &QAction::triggered, this, [this] { EditBtnClick(PrintWidthMenu); });

    StockListPrintBtn = vcl::Place<TButton>(this, {196, 404, 140, 34}, u"棚卸支援表印刷"_s);
    StockListPrintBtn->OnClick = [this](QObject* s) { StockListPrintBtnClick(s); };
    StockListPDFBtn = vcl::Place<TButton>(this, {342, 404, 150, 34}, u"棚卸支援表PDF出力"_s);
    // Same handler as the print button: it compares the sender with StockListPrintBtn and takes
    // anything else as the PDF road.
    StockListPDFBtn->OnClick = [this](QObject* s) { StockListPrintBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {498, 404, 134, 34}, u"閉じる"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };

    OnShow = [this](QObject* s) { FormShow(s); };
}
