/*
 * Builds the controls of the print dialog in code and ties their events to the form's handler
 * methods. A group box is placed before the controls inside it, because it is passed as their
 * parent and their coordinates count from its corner. Several controls share one handler and pass
 * themselves along as the sender, so the wiring here decides which action a handler takes part in.
 */
#include "printing/StockListPrintFrm.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Place.h"
#include "printing/ListPrintPanel.h"

#include <QHeaderView>
#include <QMenu>
#include <QPainter>

using namespace Qt::StringLiterals;

// The frame starts at 1 and is 12 wide, so with the one-pixel pen it covers pixels 1 to 13 and
// leaves a transparent margin in the 15-pixel image. Antialiasing is switched on after the frame
// is drawn, which keeps the frame sharp and smooths just the slanted tick.
QPixmap PrintCheckImage(bool checked)
{
    QPixmap image(15, 15);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 1, 12, 12);
    if (checked) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::black);
        pen.setWidthF(2);
        painter.setPen(pen);
        painter.drawPolyline(QPolygonF({QPointF(3.5, 7.5), QPointF(6, 10), QPointF(11, 4)}));
    }
    return image;
}

void TStockListPrintForm::BuildControls()
{
    SetClientSize(640, 448);
    // The order matters: index 0 is the unchecked image and index 1 the checked one.
    ChkImgList = {PrintCheckImage(false), PrintCheckImage(true)};

    RangeGroup = vcl::Place<TGroupBox>(this, {8, 6, 330, 64}, u"印刷するデータの範囲を選択して下さい"_s);
    AllDataRBtn = vcl::Place<TRadioButton>(RangeGroup, {12, 20, 310, 20}, u"現在表示中の在庫一覧表の在庫データ"_s);
    SelDataRBtn = vcl::Place<TRadioButton>(RangeGroup, {12, 40, 310, 20}, u"在庫一覧表で選択されている範囲の在庫データ"_s);
    Tavrel::PlaceTablePanel(*this, 74);

    RowHeightGroup = vcl::Place<TGroupBox>(this, {8, 274, 200, 52}, u"データ行の高さ"_s);
    PhotoRowHeightLabel = vcl::Place<TLabel>(RowHeightGroup, {10, 24, 0, 0}, u"写真あり"_s);
    PhotoRowHeightEdit = vcl::Place<TEdit>(RowHeightGroup, {62, 20, 36, 22});
    RowHeightLabel = vcl::Place<TLabel>(RowHeightGroup, {106, 24, 0, 0}, u"写真なし"_s);
    RowHeightEdit = vcl::Place<TEdit>(RowHeightGroup, {156, 20, 36, 22});
    TitleRowHeightGroup = vcl::Place<TGroupBox>(this, {214, 274, 124, 52}, u"項目名行の高さ "_s);
    TitleRowHeightLabel = vcl::Place<TLabel>(TitleRowHeightGroup, {14, 24, 0, 0}, u"高さ"_s);
    TitleRowHeightEdit = vcl::Place<TEdit>(TitleRowHeightGroup, {48, 20, 40, 22});
    // The three height fields share their limits and handlers. Three characters cap a typed height
    // at 999, and the disabled input method keeps Japanese composition out of a numeric field.
    for (TEdit* edit : {PhotoRowHeightEdit, RowHeightEdit, TitleRowHeightEdit}) {
        edit->SetMaxLength(3);
        edit->SetImeMode(imDisable);
        edit->OnKeyPress = [this](QObject* s, char16_t& k) { PhotoRowHeightEditKeyPress(s, k); };
        edit->OnExit = [this](QObject* s) { PhotoRowHeightEditExit(s); };
    }

    Tavrel::PlacePagePanel(*this, 330);

    PrintItemGroup = vcl::Place<TGroupBox>(this, {346, 6, 286, 386}, u"印刷項目設定"_s);
    ReadDataLV = vcl::Place<TPrintItemListView>(PrintItemGroup, {8, 20, 270, 324});
    ReadDataLV->setItemDelegate(MakeRowDelegate());
    ReadDataLV->header()->setSectionsMovable(false);
    ReadDataLV->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ReadDataLVMouseDown(s, b, sh, x, y);
    };
    EditBtn = vcl::Place<TButton>(PrintItemGroup, {8, 350, 110, 28}, u"印刷幅設定"_s);
    EditBtn->OnClick = [this](QObject* s) { EditBtnClick(s); };
    AllSelectBtn = vcl::Place<TButton>(PrintItemGroup, {168, 350, 110, 28}, u"全て選択"_s);
    AllSelectBtn->OnClick = [this](QObject* s) { AllSelectBtnClick(s); };
    AllSelectBtn->SetVisible(false);

    PrintPopupMenu = new QMenu(this);
    PrintWidthMenu = PrintPopupMenu->addAction(u"印刷幅設定"_s);
    // The menu action passes itself as the sender to the handler that also serves the width
    // button.
    vcl::ConnectHandler(PrintWidthMenu, &QAction::triggered, this, [this] { EditBtnClick(PrintWidthMenu); });

    StockListPrintBtn = vcl::Place<TButton>(this, {196, 404, 140, 34}, u"在庫一覧印刷"_s);
    StockListPrintBtn->OnClick = [this](QObject* s) { StockListPrintBtnClick(s); };
    StockListPDFBtn = vcl::Place<TButton>(this, {342, 404, 150, 34}, u"在庫一覧PDF出力"_s);
    // Printing and PDF output run the same handler, so the sender is what tells the two apart.
    StockListPDFBtn->OnClick = [this](QObject* s) { StockListPrintBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {498, 404, 134, 34}, u"閉じる"_s);
    CancelBtn->SetCancel(true);
    // The modal result closes a modally shown dialog, and SetCancel lets the Escape key press this
    // button too.
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };

    OnShow = [this](QObject* s) { FormShow(s); };
}
