// The main window's menus: built once, and enabled or filled each time one opens, by the
// docked form's mode, the selected folder and the current row. The keys of 在庫管理 run
// that menu's enabling first, from whichever of the program's windows they are typed in,
// and act only when their item is then enabled, as a menu that opens before it acts on a
// shortcut would.
#include "mainwindow/MainFrm.h"

#include "controls/XnsGrid.h"
#include "foundation/nsLib.h"
#include "mainwindow/EventFilter.h"
#include "mainwindow/StockFolderFrm.h"
#include "mainwindow/StockFolderFrmControls.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "model/VendorPages.h"
#include "movements/WarehousingFrm.h"
#include "platform/shell/OpenUrl.h"
#include "platform/vcl/EventBoundary.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPixmap>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidgetItem>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Handler = void (TMainForm::*)(QObject*);

bool VirtualFolderSelected()
{
    const ClsStockFolderData* folder = SelectStockFolder.Get();
    return folder && !folder->VIRTUAL.isEmpty();
}

void EnableAll(std::initializer_list<QAction*> actions, bool enabled)
{
    for (QAction* action : actions)
        action->setEnabled(enabled);
}

} // namespace

// An item of the window's menus, whose handler gets the item as sender.
static QAction* Item(TMainForm* form, QMenu* menu, const UnicodeString& caption, Handler handler)
{
    QAction* action = menu->addAction(caption);
    vcl::ConnectHandler(action, &QAction::triggered, form, [form, handler, action] { (form->*handler)(action); });
    return action;
}

void TMainForm::BuildMenus()
{
    MainMenu = new QMenuBar(this);
    BuildMainMenuCommands();
    BuildSettingAndHelpMenus();
    BuildPopupMenuCommands();

    // The tray's menu: its two items do nothing.
    TrayPopupMenu = new QMenu(this);
    TrayPopupMenu->addAction(u"在庫一覧画面を表示する(&D)"_s);
    TrayPopupMenu->addAction(u"終了(&X)"_s);
}

void TMainForm::EnableStockManageKeys()
{
    // Each key is its item's own shortcut, bound once. Qt gives a key to an item only while the
    // item is enabled; the key of a disabled item goes on to the focused control, as any other
    // key. So the menu's enabling runs before a key is looked up among the shortcuts, on every
    // road a key takes to them, and the key acts only when its item is then enabled.
    StockChangeMainMenu->setShortcut(Qt::Key_F2);
    WarehousingMainMenu->setShortcut(Qt::Key_F3);
    AddStockMenu->setShortcut(Qt::Key_F4);
    ShipmentRefMainMenu->setShortcut(Qt::Key_F6);
    ShipmentMainMenu->setShortcut(Qt::Key_F7);
    RefreshStockManageKeysIn(this);
}

void TMainForm::RefreshStockManageKeysIn(QWidget* window)
{
    // Before the look-up Qt offers the key to the focused control and, up to its window, to
    // the controls around it: the window's filter sees it there. That covers the fields of a
    // docked form and the menu bar that kept the keyboard after a menu closed with Escape;
    // a floating form's window is a window of its own and gets this filter when it is made.
    window->installEventFilter(new TEventFilter(window, [this](QObject*, QEvent* event) {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        const QList<QAction*> items = StockMenu->actions();
        if (std::any_of(items.begin(), items.end(), [&pressed](const QAction* item) { return item->shortcut() == pressed; }))
            vcl::CallFromQt([this] { StockManageMenuClick(StockMenu); });
        return false;
    }));
}

void TMainForm::BuildMainMenuCommands()
{
    FileMenu = MainMenu->addMenu(u"ファイル(&F)"_s);
    vcl::ConnectHandler(FileMenu, &QMenu::aboutToShow, this, [this] { FileMenuClick(FileMenu); });
    InputStockDataMenu = Item(this, FileMenu, u"在庫データCSV入力(&C)..."_s, &TMainForm::InputStockDataMenuClick);
    InputDelivDataMenu = Item(this, FileMenu, u"出庫データCSV入力(&A)..."_s, &TMainForm::InputDelivDataMenuClick);
    FileMenu->addSeparator();
    OutputStockDataMenu = Item(this, FileMenu, u"在庫データ外部出力(&O)..."_s, &TMainForm::OutputStockDataMenuClick);
    OutputDelivDataMenu = Item(this, FileMenu, u"出庫データ外部出力(&B)..."_s, &TMainForm::OutputDelivDataMenuClick);
    FileMenu->addSeparator();
    StockListPrintMenu = Item(this, FileMenu, u"在庫一覧表印刷(&P)..."_s, &TMainForm::StockListPrintMenuClick);
    InventoryListPrintMenu =
        Item(this, FileMenu, u"棚卸支援表印刷(&I)..."_s, &TMainForm::InventoryListPrintMenuClick);
    ItemDisplayMenu = Item(this, FileMenu, u"現品票印刷(&I)..."_s, &TMainForm::ItemDisplayMenuClick);
    MakeGoodsPageMainMenu = Item(this, FileMenu, u"商品ページ作成(&G)"_s, &TMainForm::MakeGoodsPageMenuClick);
    DocumentMenu = Item(this, FileMenu, u"請求書等文書作成(&D)..."_s, &TMainForm::DocumentMenuClick);
    FileMenu->addSeparator();
    NowUserPasswordChangeMenu =
        Item(this, FileMenu, u"利用者パスワード設定(&W)..."_s, &TMainForm::NewPasswordMenuClick);
    FileMenu->addSeparator();
    EndMenu = Item(this, FileMenu, u"ログアウト(&X)"_s, &TMainForm::EndSysBtnClick);

    StockMenu = MainMenu->addMenu(u"在庫管理(&E)"_s);
    vcl::ConnectHandler(StockMenu, &QMenu::aboutToShow, this, [this] { StockManageMenuClick(StockMenu); });
    WarehousingMainMenu = Item(this, StockMenu, u"入庫(&W)"_s, &TMainForm::WarehousingBtnClick);
    AddStockMenu = Item(this, StockMenu, u"在庫追加(&A)"_s, &TMainForm::AddStockBtnClick);
    DeleteStockMainMenu = Item(this, StockMenu, u"在庫削除(&D)"_s, &TMainForm::DeleteStockBtnClick);
    StockChangeMainMenu = Item(this, StockMenu, u"在庫変更(&C)"_s, &TMainForm::StockChangeBtnClick);
    WarehousingRefMenu = Item(this, StockMenu, u"入庫参照(&R)"_s, &TMainForm::WarehousingRefBtnClick);
    InventoryMainMenu = Item(this, StockMenu, u"棚卸(&I)"_s, &TMainForm::InventoryBtnClick);
    DivideMainMenu = Item(this, StockMenu, u"分解(&V)"_s, &TMainForm::DivideBtnClick);
    StockMenu->addSeparator();
    ShipmentRefMainMenu = Item(this, StockMenu, u"出庫参照(&H)"_s, &TMainForm::ShipmentReferenceBtnClick);
    ShipmentMainMenu = Item(this, StockMenu, u"出庫(&S)"_s, &TMainForm::ShipmentBtnClick);
    StockMenu->addSeparator();
    PasteFromExcelMenu = Item(this, StockMenu, u"Excelから貼り付け(&P)"_s, &TMainForm::PasteFromExcelMenuClick);
    EnableStockManageKeys();

    DispMenu = MainMenu->addMenu(u"表示(&V)"_s);
    vcl::ConnectHandler(DispMenu, &QMenu::aboutToShow, this, [this] { DispMenuClick(this); });
    DispNewInfoMenu = DispMenu->addAction(u"最新の情報に更新(&R)"_s);
    DispNewInfoMenu->setShortcut(Qt::Key_F5);
    vcl::ConnectHandler(DispNewInfoMenu, &QAction::triggered, this, [this] { DispLatestInfo(false, false); });
    StockRefMenu = DispMenu->addAction(u"在庫参照(&C)"_s);
    StockRefMenu->setCheckable(true);
    StockRefMenu->setShortcut(Qt::Key_F8);
    vcl::ConnectHandler(StockRefMenu, &QAction::triggered, this, [this] {
        StockRefBtn->SetDown(!StockRefBtn->Down());
        StockRefBtnClick(StockRefBtn);
    });
    StatusBarDispMenu = Item(this, DispMenu, u"ステータスバー"_s, &TMainForm::StatusBarDispMenuClick);
    StatusBarDispMenu->setCheckable(true);
    ShowBigMenu = Item(this, DispMenu, u"文字を大きく表示する(&B)"_s, &TMainForm::DispUpBtnClick);
    ShowSmallMenu = Item(this, DispMenu, u"文字を小さく表示する(&S)"_s, &TMainForm::DispDownBtnClick);
    DispMenu->addSeparator();
    SummaryMenu = Item(this, DispMenu, u"集計表(&A)"_s, &TMainForm::SummaryBtnClick);
    ScreenKeyBoardMenu = Item(this, DispMenu, u"スクリーンキーボード(&K)"_s, &TMainForm::ScreenKeyboardBtnClick);
}

void TMainForm::BuildSettingAndHelpMenus()
{
    SettingMenu = MainMenu->addMenu(u"設定(&O)"_s);
    vcl::ConnectHandler(SettingMenu, &QMenu::aboutToShow, this, [this] { SettingMenuClick(SettingMenu); });
    StockListSettingMenu =
        Item(this, SettingMenu, u"在庫情報表示設定(&Z)"_s, &TMainForm::StockListSettingMenuClick);
    ShipmentListSettingMenu =
        Item(this, SettingMenu, u"入庫・出庫情報表示設定(&S)"_s, &TMainForm::ShipmentListSettingMenuClick);
    SortStockMenu = Item(this, SettingMenu, u"ソート設定(&T)"_s, &TMainForm::SortStockBtnClick);
    SettingMenu->addSeparator();
    GoodsMasterMenu = Item(this, SettingMenu, u"商品マスタ管理(&G)"_s, &TMainForm::GoodsMasterMenuClick);
    StockPlaceMasterMenu = Item(this, SettingMenu, u"保管場所マスタ管理(&P)"_s, &TMainForm::StockPlaceMasterMenuClick);
    ChargePersonMasterMenu = Item(this, SettingMenu, u"担当者マスタ管理(&C)"_s, &TMainForm::ChargePersonMasterMenuClick);
    DelivChargePersonMasterMenu =
        Item(this, SettingMenu, u"出庫先マスタ管理(&D)"_s, &TMainForm::DelivChargePersonMasterMenuClick);
    SupplierMasterMenu = Item(this, SettingMenu, u"仕入先マスタ管理(&S)"_s, &TMainForm::SupplierMasterMenuClick);
    UnitMasterMenu = Item(this, SettingMenu, u"単位マスタ管理(&U)"_s, &TMainForm::UnitMasterMenuClick);
    SettingMenu->addSeparator();
    StockFolderRootMenu = SettingMenu->addMenu(u"在庫フォルダ(&F)"_s);
    const auto folderItem = [this](const UnicodeString& caption, void (TStockFolderForm::*handler)(QObject*)) {
        QAction* action = StockFolderRootMenu->addAction(caption);
        vcl::ConnectHandler(action, &QAction::triggered, this, [handler, action] {
            if (StockFolderForm)
                (StockFolderForm->*handler)(action);
        });
        return action;
    };
    AddStockFolderMenu = folderItem(u"追加(&A)"_s, &TStockFolderForm::NewFolderMenuClick);
    DeleteStockFolderMenu = folderItem(u"削除(&D)"_s, &TStockFolderForm::DeleteFolderMenuClick);
    ChangeStockFolderNameMenu = folderItem(u"名称変更(&R)"_s, &TStockFolderForm::ChangeFolderNameMenuClick);
    VoidTrushBoxMenu = folderItem(u"ごみ箱を空にする(&Y)"_s, &TStockFolderForm::VoidTrushBoxMenuClick);
    SettingMenu->addSeparator();
    CompanyInfoMenu = Item(this, SettingMenu, u"自社情報設定(&Y)"_s, &TMainForm::CompanyInfoMenuClick);
    OptionMenu = Item(this, SettingMenu, u"オプション(&O)"_s, &TMainForm::OptionMenuClick);

    BuildSearchMenu();

    HelpMenuGroup = MainMenu->addMenu(u"ヘルプ(&H)"_s);
    HelpMenu = Item(this, HelpMenuGroup, u"TavrelZodazoruzivi Revarirヘルプ(&H)"_s, &TMainForm::HelpMenuClick);
    HelpMenu->setShortcut(Qt::Key_F1);
    const auto web = [this](const UnicodeString& caption, const char16_t* address) {
        QAction* action = HelpMenuGroup->addAction(caption);
        const QUrl url(QString::fromUtf16(address));
        vcl::ConnectHandler(action, &QAction::triggered, this,
                [this, url] { shell::OpenUrlOrTell(this, url, QString::fromUtf16(nsLib::wMsgTitle)); });
        return action;
    };
    OrvaneMenu = web(u"Orvaneホームページ(&D)"_s, Tavrel::kOrvanePage);
    TVProfessionalEditionMenu = web(u"Tavrel Zodazoruzivi Revarir紹介ページ"_s, Tavrel::kProductPage);
    AskMenu = web(u"Orvaneへお問合せ(&A)"_s, Tavrel::kInquiryPage);
    SupportMailMenu = Item(this, HelpMenuGroup, u"サポート用メール送信(&S)"_s, &TMainForm::SupportMailMenuClick);
    HelpMenuGroup->addSeparator();
    VersionMenu = Item(this, HelpMenuGroup, u"バージョン情報(&A)"_s, &TMainForm::VersionMenuClick);
}

void TMainForm::BuildPopupMenuCommands()
{
    PopupMenu = new QMenu(this);
    vcl::ConnectHandler(PopupMenu, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(); });
    WarehousingMenu = Item(this, PopupMenu, u"入庫(&W)"_s, &TMainForm::WarehousingBtnClick);
    StockAddMenu = Item(this, PopupMenu, u"在庫追加(&A)"_s, &TMainForm::AddStockBtnClick);
    DeleteStockMenu = Item(this, PopupMenu, u"在庫削除(&D)"_s, &TMainForm::DeleteStockBtnClick);
    StockChangeMenu = Item(this, PopupMenu, u"在庫変更(&H)"_s, &TMainForm::StockChangeBtnClick);
    InventoryMenu = Item(this, PopupMenu, u"棚卸(&I)"_s, &TMainForm::InventoryBtnClick);
    DivideMenu = Item(this, PopupMenu, u"分解(&V)"_s, &TMainForm::DivideBtnClick);
    PopupMenu->addSeparator();
    ShipmentRefMenu = Item(this, PopupMenu, u"出庫参照(&H)"_s, &TMainForm::ShipmentRefMenuClick);
    ShipmentMenu = Item(this, PopupMenu, u"出庫(&S)"_s, &TMainForm::ShipmentBtnClick);
    PopupMenu->addSeparator();
    MoveStockMenu = PopupMenu->addMenu(u"在庫を移動(&M)"_s);
    PopupMenu->addSeparator();
    QMenu* check = PopupMenu->addMenu(u"「棚卸」チェック"_s);
    CheckOnMenu = Item(this, check, u"オン"_s, &TMainForm::CheckOnMenuClick);
    CheckOffMenu = Item(this, check, u"オフ"_s, &TMainForm::CheckOnMenuClick);
    PopupMenu->addSeparator();
    MakeGoodsPageMenu = Item(this, PopupMenu, u"商品ページ作成(&G)"_s, &TMainForm::MakeGoodsPageMenuClick);
    PopupMenu->addSeparator();
    SelectAllMenu = Item(this, PopupMenu, u"全て選択"_s, &TMainForm::SelectAllMenuClick);
    StockGridCopyMenu = Item(this, PopupMenu, u"在庫一覧表をコピー(&C)"_s, &TMainForm::StockGridCopyMenuClick);
}

void TMainForm::PopupMenuPopup()
{
    MoveStockMenu->clear();
    for (const typMoveStockItem& entry : TStockFolderForm::MoveStockItems()) {
        QAction* action = MoveStockMenu->addAction(entry.Caption);
        if (StockFolderForm && entry.ImageIndex >= 0 && entry.ImageIndex < TStockTreeView::kImageCount)
            action->setIcon(QIcon(QPixmap::fromImage(StockFolderForm->StockTreeView->Images[entry.ImageIndex])));
        action->setData(entry.FolderIndex);
        const int index = entry.FolderIndex;
        vcl::ConnectHandler(action, &QAction::triggered, this, [this, index] { MoveStockMenuClick(index); });
    }
    const bool isVirtual = VirtualFolderSelected();
    MoveStockMenu->menuAction()->setVisible(!isVirtual);

    const int mode = ManageMode();
    const bool other = mode != 2 && mode != 3 && mode != 4;
    const ClsStockData* record = CurrentRowStockInfo();
    const bool divisible = record && record->群体 && !record->在庫数.IsNull() && record->在庫数.value > 0;
    WarehousingMenu->setEnabled((mode == 2 || other) && !isVirtual);
    StockAddMenu->setEnabled(mode == 4 || other);
    StockChangeMenu->setEnabled(mode == 3 || other);
    EnableAll({DeleteStockMenu, ShipmentRefMenu, ShipmentMenu, InventoryMenu}, other);
    MoveStockMenu->setEnabled(other);
    DivideMenu->setEnabled(other && divisible);
}

void TMainForm::StockManageMenuClick(QObject* /*Sender*/)
{
    const int mode = ManageMode();
    const bool rowsShown = !StockGrid->isHidden();
    // No rows shown counts as warehousing, outside a stock change or add.
    const bool warehousing = mode == 2 || (mode != 3 && mode != 4 && !rowsShown);
    const bool other = mode != 3 && mode != 4 && !warehousing;
    const bool isVirtual = VirtualFolderSelected();
    const ClsStockData* record = CurrentRowStockInfo();
    const bool divisible = record && record->群体 && !record->在庫数.IsNull() && record->在庫数.value > 0;
    WarehousingMainMenu->setEnabled((warehousing || other) && !isVirtual);
    PasteFromExcelMenu->setEnabled((warehousing || other) && !isVirtual);
    AddStockMenu->setEnabled(mode == 4 || other);
    StockChangeMainMenu->setEnabled(mode == 3 || other);
    EnableAll({DeleteStockMainMenu, WarehousingRefMenu, ShipmentRefMainMenu, ShipmentMainMenu, InventoryMainMenu},
              other);
    DivideMainMenu->setEnabled(other && divisible);
}

void TMainForm::FileMenuClick(QObject* /*Sender*/)
{
    EnableAll({OutputStockDataMenu, InputDelivDataMenu, OutputDelivDataMenu, StockListPrintMenu, ItemDisplayMenu,
               InventoryListPrintMenu, MakeGoodsPageMainMenu, EndMenu},
              true);
    // New stock goes into the selected folder, and a virtual folder holds none (as for the paste).
    InputStockDataMenu->setEnabled(!VirtualFolderSelected());
    // The user password is set through its tool button.
    NowUserPasswordChangeMenu->setEnabled(false);
}

void TMainForm::SettingMenuClick(QObject* /*Sender*/)
{
    EnableAll({StockListSettingMenu, ShipmentListSettingMenu, GoodsMasterMenu, StockPlaceMasterMenu,
               ChargePersonMasterMenu, DelivChargePersonMasterMenu, SupplierMasterMenu, UnitMasterMenu,
               CompanyInfoMenu, OptionMenu},
              true);
    SortStockMenu->setEnabled(SortStockBtn->isEnabled());
    if (!StockFolderForm || StockFolderForm->isHidden()) {
        StockFolderRootMenu->setEnabled(false);
        return;
    }
    StockFolderRootMenu->setEnabled(true);
    const QTreeWidgetItem* node = StockFolderForm->StockTreeView->Selected();
    if (!node)
        return;
    const bool root = !node->parent();
    const bool trash = !root && TStockTreeView::FolderID(node) == kTrashFolderID;
    // As the folder panel's own menu: new real folders only in the standard set, so that no
    // other tab holds stock that deleting the tab would leave behind.
    AddStockFolderMenu->setEnabled(root && StockFolderForm->StandardSetSelected());
    DeleteStockFolderMenu->setEnabled(!root && !trash);
    ChangeStockFolderNameMenu->setEnabled(!root && !trash);
    VoidTrushBoxMenu->setEnabled(trash);
}

void TMainForm::MoveStockMenuClick(int folderIndex)
{
    if (folderIndex < 0)
        return;
    PopupMenu->close();
    if (!StockFolderForm)
        return;
    std::vector<UnicodeString> goods;
    GetAllSelStockGoodsTurn(goods);
    // The folder panel moves them, reports a refused move and reads the list again.
    StockFolderForm->MoveStockToFolder(goods, folderIndex);
}
