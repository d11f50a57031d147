// The main window's controls: menus, the command bar, the tool bar, the client area with
// its two dock areas, the status bar and the timers.
#include "controls/XnsGrid.h"
#include "mainwindow/DockSplitHost.h"
#include "mainwindow/EventFilter.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MainStatusBar.h"
#include "model/Globals.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// In a VCL speed-button group at most one button is down at a time. BuildToolBar also uses 2, 3
// and 4 as plain numbers for its three single toggles, so a new group on that bar needs a number
// outside 1 to 6.
constexpr int kSearchGroup = 1;
constexpr int kBarModeGroup = 5;
constexpr int kBarKeyGroup = 6;

// Bounds are left, top, width and height in the parent's pixels. No click handler is attached
// here; callers that need one set OnClick on the returned button.
TSpeedButton* Button(QWidget* parent, const char* name, const vcl::TBounds& bounds, const UnicodeString& caption)
{
    auto* button = vcl::Place<TSpeedButton>(parent, bounds, caption);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A button that stays down until clicked again, alone in its group.
TSpeedButton* Toggle(QWidget* parent, const char* name, const vcl::TBounds& bounds, const UnicodeString& caption,
                     int group)
{
    TSpeedButton* button = Button(parent, name, bounds, caption);
    button->SetGroupIndex(group);
    // Lets a click release the button that is down, so a group may have none pressed. In the
    // groups shared by several buttons, pressing one still releases the others.
    button->SetAllowAllUp(true);
    return button;
}

// A 13 x 13 check box picture, ticked or not.
TBitmap CheckPicture(bool ticked)
{
    QImage image(13, 13, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    // Qt draws the outline one pixel beyond the given width and height, so 12 x 12 from the origin
    // covers pixels 0 to 12 and fills the 13 x 13 picture to its edge.
    painter.drawRect(0, 0, 12, 12);
    if (ticked) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawPolyline(QPolygon({QPoint(3, 6), QPoint(5, 9), QPoint(10, 3)}));
    }
    return TBitmap(image);
}

// The password button's picture: a gold key, its ring at the left and its bit at the right.
QIcon KeyPicture()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gold(212, 160, 23);
    painter.setPen(QPen(gold.darker(170), 1));
    painter.setBrush(gold);
    painter.drawEllipse(QRectF(1.5, 4.5, 7, 7));
    // The shaft starts at 8, half a pixel inside the ring that ends at 8.5, so the two join
    // without a gap. The two teeth below start at 9, where the shaft ends (7 + 2).
    painter.drawRect(QRectF(8, 7, 7, 2));
    painter.drawRect(QRectF(11, 9, 1.5, 2.5));
    painter.drawRect(QRectF(13.5, 9, 1.5, 3));
    // The hole comes last because it is painted over the gold. It shares the ring's centre (5, 8):
    // 1.5 + 7 / 2 and 3.5 + 3 / 2 both give 5. It is white, not see-through, unlike the
    // background.
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(3.5, 6.5, 3, 3));
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

// Creates the window's parts first and lays them out afterwards: the layout takes MainMenu,
// ControlBar, ToolBar1, Panel3 and StatusBar as they stand, so all five must exist by then. The
// event handlers are joined up at the end.
void TMainForm::BuildControls()
{
    resize(930, 650);
    // With KeyPreview the form gets keys before the focused control does, so the OnKeyDown and
    // OnKeyPress handlers set below also work while an edit or the grid has the focus.
    KeyPreview = true;
    // The order of the two calls decides the image indices: the ticked picture comes directly
    // before the unticked one. Code that picks a picture by index depends on it.
    ChkImgList.Add(CheckPicture(true));
    ChkImgList.Add(CheckPicture(false));

    BuildMenus();
    BuildCommandBar();
    BuildSearchControls();
    BuildToolBar();
    BuildClientArea();

    StatusBar = new TMainStatusBar(this);
    StatusBar->setObjectName(u"StatusBar"_s);
    // Panels are told apart by their order of adding. Counting from 0, this narrow blank one is 0,
    // the eleven key captions are 1 to 11, the empty red one is 12 and the last is 13; inserting a
    // caption shifts those after it.
    StatusBar->AddPanel(5, {}, clBlack);
    const struct {
        const char16_t* text;
        // A TColor keeps red in its lowest byte, the reverse of the usual web order: 0x0040C6 is
        // red C6, green 40, blue 00, a dark orange.
        TColor color;
    } panels[] = {{u"F1:ヘルプ", clBlack},       {u"F2:在庫変更", clRed},   {u"F3:入庫", clRed},
                  {u"F4:在庫追加", clRed},      {u"F5:最新情報", clBlack}, {u"F6:出庫参照", clBlue},
                  {u"F7:出庫", clBlue},         {u"F8:在庫参照", clGreen}, {u"F12:日付", 0x0040C6},
                  {u"ESC:ｷｬﾝｾﾙ", clPurple}, {u"Shift+Enter:確定", clPurple}};
    for (const auto& panel : panels)
        StatusBar->AddPanel(80, QString::fromUtf16(panel.text), panel.color);
    StatusBar->AddPanel(80, {}, clRed);
    StatusBar->AddPanel(0, {}, clBlack);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(ControlBar);
    layout->addWidget(ToolBar1);
    // The stretch of 1 gives Panel3 the height left over when the window grows. The two bars above
    // it have fixed heights and the others in this layout have no stretch.
    layout->addWidget(Panel3, 1);
    layout->addWidget(StatusBar);

    StockRefTimer = new TTimer(this);
    // All three timers are switched off before they get an interval and a handler, so none ticks
    // until other code enables it. A VCL timer repeats while enabled, so a handler meant to run
    // once has to disable it.
    StockRefTimer->SetEnabled(false);
    StockRefTimer->SetInterval(1);
    StockRefTimer->OnTimer = [this](QObject* s) { StockRefTimerTimer(s); };
    ShowAfterTimer = new TTimer(this);
    ShowAfterTimer->SetEnabled(false);
    ShowAfterTimer->SetInterval(10);
    ShowAfterTimer->OnTimer = [this](QObject* s) { AfterFormShow(s); };
    BarEditTimer = new TTimer(this);
    BarEditTimer->SetEnabled(false);
    BarEditTimer->SetInterval(500);
    BarEditTimer->OnTimer = [this](QObject* s) { BarEditTimerTimer(s); };
    OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnKeyPress = [this](QObject* s, char16_t& k) { FormKeyPress(s, k); };

    OnShow = [this](QObject* s) { FormShow(s); };
    OnCloseQuery = [this](QObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnClose = [this](QObject* s, TCloseAction& action) { FormClose(s, action); };
}

// Everything on this bar sits at fixed places, with no layout to move it. The controls placed here
// end at 1238, beyond the window's first width of 930; LeastWindowSize measures the bar's
// children, and FitWindowToControls widens the window to suit.
void TMainForm::BuildCommandBar()
{
    ControlBar = new QWidget(this);
    ControlBar->setObjectName(u"ControlBar"_s);
    ControlBar->setFixedHeight(53);
    const UnicodeString searchHint = u"右クリックまたは２秒以上長押しででメニュー表示"_s;
    const auto search = [this, &searchHint](const char* name, int left, const UnicodeString& caption) {
        TSpeedButton* button = Button(ControlBar, name, {left, 4, 40, 45}, caption);
        // The five search buttons share one group without AllowAllUp, so, unlike the toggles of
        // the tool bar, the one that is down stays down when clicked again.
        button->SetGroupIndex(kSearchGroup);
        button->SetHint(searchHint);
        return button;
    };
    OrgSrchBtn00 = search("OrgSrchBtn00", 4, u"1"_s);
    OrgSrchBtn01 = search("OrgSrchBtn01", 46, u"2"_s);
    OrgSrchBtn02 = search("OrgSrchBtn02", 88, u"3"_s);
    OrgSrchBtn03 = search("OrgSrchBtn03", 130, u"4"_s);
    AllSrchBtn = search("AllSrchBtn", 172, u"全検索"_s);
    // Replaces the hint about the right-click menu that the lambda gave to all five buttons.
    AllSrchBtn->SetHint(u"現在のフォルダの全在庫情報を表示します。"_s);

    int left = 222;
    const auto command = [this, &left](const char* name, const UnicodeString& caption,
                                       void (TMainForm::*handler)(QObject*)) {
        TSpeedButton* button = Button(ControlBar, name, {left, 4, 52, 45}, caption);
        // This handler outlives the function, so it holds its own copy of the member pointer. The
        // running position is captured by reference in the outer lambda alone, which is used up
        // before the function returns.
        button->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
        // Buttons are 52 wide and 53 apart, so the order of the calls below is the order on
        // screen. After the fourteen commands left is 222 + 14 * 53 = 964, and the quick search
        // group and the two size buttons are placed from there.
        left += 53;
        return button;
    };
    WarehousingBtn = command("WarehousingBtn", u"入庫"_s, &TMainForm::WarehousingBtnClick);
    AddStockBtn = command("AddStockBtn", u"在庫追加"_s, &TMainForm::AddStockBtnClick);
    DeleteStockBtn = command("DeleteStockBtn", u"在庫削除"_s, &TMainForm::DeleteStockBtnClick);
    StockChangeBtn = command("StockChangeBtn", u"在庫変更"_s, &TMainForm::StockChangeBtnClick);
    WarehousingRefBtn = command("WarehousingRefBtn", u"入庫参照"_s, &TMainForm::WarehousingRefBtnClick);
    ShipmentReferenceBtn = command("ShipmentReferenceBtn", u"出庫参照"_s, &TMainForm::ShipmentReferenceBtnClick);
    ShipmentBtn = command("ShipmentBtn", u"出庫"_s, &TMainForm::ShipmentBtnClick);
    ShipmentReturnBtn = command("ShipmentReturnBtn", u"取戻"_s, &TMainForm::ShipmentReturnBtnClick);
    WareHousingReturnBtn = command("WareHousingReturnBtn", u"返品"_s, &TMainForm::WareHousingReturnBtnClick);
    InventoryBtn = command("InventoryBtn", u"棚卸"_s, &TMainForm::InventoryBtnClick);
    DivideBtn = command("DivideBtn", u"分解"_s, &TMainForm::DivideBtnClick);
    SummaryBtn = command("SummaryBtn", u"集計表"_s, &TMainForm::SummaryBtnClick);
    SortStockBtn = command("SortStockBtn", u"ｿｰﾄ設定"_s, &TMainForm::SortStockBtnClick);
    EndBtn = command("EndBtn", u"ﾛｸﾞｱｳﾄ"_s, &TMainForm::EndSysBtnClick);

    // The two rows of the quick search fit the bar's 53 pixels under the group's caption.
    QuickSrchGroup = vcl::Place<TGroupBox>(ControlBar, {left + 2, 0, 206, 53});
    QuickSrchGroup->setObjectName(u"QuickSrchGroup"_s);
    QuickSrchGroup->SetCaption(u" クイック検索 "_s);
    GoodsTurnLbl = vcl::Place<TLabel>(QuickSrchGroup, {4, 17, 60, 15});
    GoodsTurnEdit = vcl::Place<TEdit>(QuickSrchGroup, {66, 14, 90, 19});
    TradeNameLbl = vcl::Place<TLabel>(QuickSrchGroup, {4, 35, 60, 15});
    TradeNameEdit = vcl::Place<TEdit>(QuickSrchGroup, {66, 33, 90, 19});
    // The edits span 14 to 33 and 33 to 52; this button, 38 high from 14, covers both rows.
    QuickSrchBtn = vcl::Place<TButton>(QuickSrchGroup, {160, 14, 42, 38}, u"検索"_s);
    DispUpBtn = Button(ControlBar, "DispUpBtn", {left + 212, 4, 62, 22}, u"大きく表示"_s);
    DispUpBtn->OnClick = [this](QObject* s) { DispUpBtnClick(s); };
    // The two stacked buttons run from 4 to 26 and from 27 to 49, together the same height as the
    // command buttons beside them.
    DispDownBtn = Button(ControlBar, "DispDownBtn", {left + 212, 27, 62, 22}, u"小さく表示"_s);
    DispDownBtn->OnClick = [this](QObject* s) { DispDownBtnClick(s); };
}

void TMainForm::BuildToolBar()
{
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setFixedHeight(26);
    StockRefBtn = Toggle(ToolBar1, "StockRefBtn", {2, 1, 64, 24}, u"在庫参照"_s, 2);
    StockRefBtn->OnClick = [this](QObject* s) { StockRefBtnClick(s); };
    ContinuousCaptureBtn = Toggle(ToolBar1, "ContinuousCaptureBtn", {67, 1, 64, 24}, u"連続取込"_s, 3);
    ContinuousCaptureBtn->OnClick = [this](QObject*) {
        // The click comes after the button has changed, so Down() already gives the new state, and
        // the mode is stored before the button's look is refreshed.
        RateInf.MODE_CONTINUOUSCAPTURE = ContinuousCaptureBtn->Down();
        SetSpeedButtonDisp(ContinuousCaptureBtn);
    };
    FolderDispBtn = Toggle(ToolBar1, "FolderDispBtn", {132, 1, 52, 24}, u"フォルダ"_s, 4);
    FolderDispBtn->OnClick = [this](QObject* s) { FolderDispBtnClick(s); };
    int left = 190;
    const auto barMode = [this, &left](const char* name, const UnicodeString& caption) {
        TSpeedButton* button = Toggle(ToolBar1, name, {left, 1, 40, 24}, caption, kBarModeGroup);
        left += 41;
        return button;
    };
    BarWarehousingBtn = barMode("BarWarehousingBtn", u"入庫"_s);
    BarShipmentBtn = barMode("BarShipmentBtn", u"出庫"_s);
    BarShipmentReturnBtn = barMode("BarShipmentReturnBtn", u"取戻"_s);
    BarInventoryBtn = barMode("BarInventoryBtn", u"棚卸"_s);
    BarWareHousingReturnBtn = barMode("BarWareHousingReturnBtn", u"返品"_s);
    BarGoodsTurnBtn = Toggle(ToolBar1, "BarGoodsTurnBtn", {left + 6, 1, 56, 24}, u"品番"_s, kBarKeyGroup);
    BarGoodsIDBtn = Toggle(ToolBar1, "BarGoodsIDBtn", {left + 63, 1, 56, 24}, u"商品ID"_s, kBarKeyGroup);
    // Five mode buttons at a step of 41 bring left from 190 to 395. The two key buttons end at 395
    // + 63 + 56 = 514, so 520 leaves a gap of 6; the offsets below count from there, and the bar
    // code edit ends at 998.
    left += 125;
    // Widened by the few pixels the Gothic stand-in's wider kana need (docs/platform.md).
    VirtualFolderCondBtn = Button(ToolBar1, "VirtualFolderCondBtn", {left, 1, 98, 24}, u"仮想フォルダ条件"_s);
    ScreenKeyboardBtn = Button(ToolBar1, "ScreenKeyboardBtn", {left + 99, 1, 122, 24}, u"スクリーンキーボード"_s);
    PasswordBtn = Button(ToolBar1, "PasswordBtn", {left + 222, 1, 24, 24}, {});
    PasswordBtn->SetHint(u"利用者パスワード設定"_s);
    PasswordBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    PasswordBtn->setIcon(KeyPicture());
    PasswordBtn->setIconSize(QSize(16, 16));
    VirtualFolderCondBtn->OnClick = [this](QObject* s) { VirtualFolderCondBtnClick(s); };
    ScreenKeyboardBtn->OnClick = [this](QObject* s) { ScreenKeyboardBtnClick(s); };
    PasswordBtn->OnClick = [this](QObject* s) { NewPasswordMenuClick(s); };
    auto* barLabel = vcl::Place<TLabel>(ToolBar1, {left + 254, 5, 60, 15}, u"バーコード"_s);
    barLabel->setObjectName(u"BarCodeLbl"_s);
    BarCodeEdit = vcl::Place<TEdit>(ToolBar1, {left + 318, 2, 160, 21});
    BarCodeEdit->setObjectName(u"BarCodeEdit"_s);
    // The five modes share one handler, which receives the clicked button as its sender.
    for (TSpeedButton* button :
         {BarWarehousingBtn, BarShipmentBtn, BarShipmentReturnBtn, BarInventoryBtn, BarWareHousingReturnBtn})
        button->OnClick = [this](QObject* s) { BarWarehousingBtnClick(s); };
    for (TSpeedButton* button : {BarGoodsTurnBtn, BarGoodsIDBtn})
        button->OnClick = [this](QObject* s) { BarGoodsTurnBtnClick(s); };
    BarCodeEdit->OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { BarCodeEditKeyDown(s, k, sh); };
    BarCodeEdit->OnChange = [this](QObject* s) { BarCodeEditChange(s); };
    BarCodeEdit->OnExit = [this](QObject* s) { BarCodeEditExit(s); };
}

// Nests two split hosts: Panel3 holds MainPanel above BottomPanel, and MainPanel holds LeftPanel
// beside Panel2 with the list. The bottom area therefore runs the full width, under the left one
// too. Neither dock area gets a layout here; ManualDock adds it when the first form is docked.
void TMainForm::BuildClientArea()
{
    Panel3 = new TDockSplitHost(Qt::BottomEdge, this);
    Panel3->setObjectName(u"Panel3"_s);
    MainPanel = new TDockSplitHost(Qt::LeftEdge, Panel3);
    MainPanel->setObjectName(u"MainPanel"_s);
    LeftPanel = new TPanel(MainPanel);
    LeftPanel->setObjectName(u"LeftPanel"_s);
    LeftPanel->SetBevelOuter(bvNone);
    LeftPanel->resize(100, 400);
    Panel2 = new QWidget(MainPanel);
    Panel2->setObjectName(u"Panel2"_s);
    auto* listLayout = new QVBoxLayout(Panel2);
    listLayout->setContentsMargins(0, 0, 0, 0);
    StockGrid = new XnsGrid(Panel2);
    StockGrid->setObjectName(u"StockGrid"_s);
    listLayout->addWidget(StockGrid);
    // The list starts hidden, with the two labels in its place. They lie outside the layout and
    // were created later, so they stack above the grid: code that shows the grid has to hide them.
    StockGrid->hide();
    NothingDispLbl = vcl::Place<TLabel>(Panel2, {16, 16, 600, 15}, u"表示対象となる在庫情報は存在しません"_s);
    NothingDispLbl->setObjectName(u"NothingDispLbl"_s);
    DispSrchLbl = vcl::Place<TLabel>(Panel2, {16, 40, 160, 15}, u"「詳細検索」を確認する"_s);
    DispSrchLbl->setObjectName(u"DispSrchLbl"_s);
    TFont link = DispSrchLbl->Font();
    link.Qt.setUnderline(true);
    link.Color = clBlue;
    DispSrchLbl->SetFont(link);
    // Red while the mouse is over the link, blue again when it leaves.
    DispSrchLbl->installEventFilter(new TEventFilter(DispSrchLbl, [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            // Starts from the label's present font so that the underline survives; just the colour
            // changes.
            TFont font = DispSrchLbl->Font();
            font.Color = event->type() == QEvent::Enter ? clRed : clBlue;
            DispSrchLbl->SetFont(font);
        }
        return false;
    }));
    // Both SetParts calls name the part that fills the space first and the dock area second.
    MainPanel->SetParts(Panel2, LeftPanel);

    BottomPanel = new TPanel(Panel3);
    BottomPanel->setObjectName(u"BottomPanel"_s);
    BottomPanel->SetBevelOuter(bvNone);
    // Starts at the height that BottomPanelDockDrop gives the area again when a form is docked, so
    // BottomDockHeight must hold its value before this runs.
    BottomPanel->resize(930, BottomDockHeight);
    Panel3->SetParts(MainPanel, BottomPanel);

    // Two header rows and three rows in all leave one data row.
    StockGrid->SetFixedRows(2);
    StockGrid->SetRowCount(3);
    StockGrid->SetColCount(2);
    StockGrid->SetColWidths(0, 10);
    StockGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect
                          | goColSizing | goRowSelect);
    StockGrid->EnableCtrlC = true;
    StockGrid->MultiSelect = true;
    StockGrid->OnDispCellStr = [this](QObject*, int row, int col, UnicodeString& text) {
        StockGridDispCellStr(row, col, text);
    };
    // The unnamed parameters are not passed on, so those attributes keep the values the grid
    // supplied. The named ones are references that StockGridCellAttr may change.
    StockGrid->OnCellAttr = [this](QObject*, int row, int col, TColor& back, int& font, StrPosX& posX, StrPosY& posY,
                                   std::int16_t&, int&, int&, int&, int&, std::int16_t& imgView, int& imgId) {
        StockGridCellAttr(row, col, back, font, posX, posY, imgView, imgId);
    };
    StockGrid->OnSort = [this](QObject*, int row1, int row2, int& result) { StockGridSort(row1, row2, result); };
    StockGrid->OnSortStart = [this](QObject* s) { StockGridSortStart(s); };
    StockGrid->OnSortEnd = [this](QObject* s) { StockGridSortEnd(s); };
    StockGrid->OnImageFree = [this](QObject*, int id, bool& isFree) { StockGridImageFree(id, isFree); };
    StockGrid->OnColWidthsChanged = [this](QObject* s) { StockGridColWidthsChanged(s); };
    StockGrid->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        StockGridMouseDown(s, b, shift, x, y);
    };
    StockGrid->OnClick = [this](QObject* s) { StockGridClick(s); };
    StockGrid->OnKeyDown = [this](QObject* s, Word& key, TShiftState shift) { StockGridKeyDown(s, key, shift); };
    // The grid's context menu: mouse and keyboard both come as context-menu events.
    auto* contextFilter = new TEventFilter(StockGrid, [this](QObject*, QEvent* event) {
        if (event->type() != QEvent::ContextMenu)
            return false;
        StockGridContextPopup(*static_cast<QContextMenuEvent*>(event));
        // Ends the event here. Passed on from the viewport, it would reach the grid as its parent,
        // where the same filter would open the menu a second time.
        return true;
    });
    StockGrid->installEventFilter(contextFilter);
    // The filter is needed on both: a mouse request arrives at the viewport, a keyboard one at the
    // widget with the focus.
    StockGrid->viewport()->installEventFilter(contextFilter);
}
