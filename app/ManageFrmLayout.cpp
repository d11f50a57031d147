/*
 * Builds the project window's menus, panels, list and buttons, ties each to its handler, and keeps
 * the window large enough for its menu bar. BuildControls runs once from the constructor and
 * places everything for the smallest window. It ends with FitToMenuBar, which lays the parts out
 * again for the bar's real size. From then on an event filter on the bar queues the same fit
 * whenever its font or style changes. The positions therefore stand in both methods and have to be
 * changed together.
 */
#include "app/ManageFrm.h"
#include "model/VendorPages.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Place.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The maker's pages; the program names them nowhere else.
const auto kOrvanePage = QString::fromUtf16(Tavrel::kOrvanePage);
const auto kProductPage = QString::fromUtf16(Tavrel::kProductPage);
const auto kInquiryPage = QString::fromUtf16(Tavrel::kInquiryPage);

// The window's own size below its menu bar, and the least height of the bar.
constexpr int kClientWidth = 432;
// The heights of the three parts stacked below the bar: 41 for the top panel, 221 for the list and
// 106 for the bottom panel make 368.
constexpr int kClientHeight = 368;
constexpr int kMenuHeight = 22;

} // namespace

void TManageForm::BuildControls()
{
    // Lets the form see keys before the focused control does, so FormKeyDown can take Alt+F4 away
    // wherever the focus is.
    KeyPreview = true;

    MainMenu = new QMenuBar(this);
    // Handlers receive the window as sender, not the action. The inner lambda copies the member
    // pointer, because it is called long after this method and its locals are gone.
    const auto item = [this](QMenu* menu, const UnicodeString& caption, void (TManageForm::*handler)(QObject*)) {
        QAction* action = menu->addAction(caption);
        vcl::ConnectHandler(action, &QAction::triggered, this, [this, handler] { (this->*handler)(this); });
        return action;
    };
    ManageMenu = MainMenu->addMenu(u"在庫案件管理(&M)"_s);
    RefMenu = item(ManageMenu, u"在庫案件登録(&S)"_s, &TManageForm::RefMenuClick);
    AddMenu = item(ManageMenu, u"在庫案件作成(&A)"_s, &TManageForm::AddMenuClick);
    ManageMenu->addSeparator();
    BackupMenu = item(ManageMenu, u"在庫案件バックアップ(&B)"_s, &TManageForm::BackupMenuClick);
    RestoreMenu = item(ManageMenu, u"在庫案件復帰(&R)"_s, &TManageForm::RestoreMenuClick);
    ManageMenu->addSeparator();
    ModifyMenu = item(ManageMenu, u"在庫案件情報変更(&M)"_s, &TManageForm::ModifyMenuClick);
    DeleteMenu = item(ManageMenu, u"在庫案件登録解除(&F)"_s, &TManageForm::DeleteMenuClick);
    ManageMenu->addSeparator();
    ImportTV12Menu = item(ManageMenu, u"Tavrel(フリーウェア版)のデータ取込"_s, &TManageForm::ImportTV12MenuClick);
    OpenExplorerMenu = item(ManageMenu, u"在庫案件をファイルマネージャで開く"_s, &TManageForm::OpenExplorerMenuClick);
    ManageMenu->addSeparator();
    EndMenu = item(ManageMenu, u"終了(&X)"_s, &TManageForm::EndBtnClick);

    SettingMenu = MainMenu->addMenu(u"設定(&O)"_s);
    // Refreshed on aboutToShow, so the ticks are right before the menu becomes visible.
    vcl::ConnectHandler(SettingMenu, &QMenu::aboutToShow, this, [this] { SettingMenuClick(this); });
    TrayIconMenu = item(SettingMenu, u"最小化時アイコン表示(&T)"_s, &TManageForm::TrayIconMenuClick);
    TrayIconMenu->setCheckable(true);
    MinimizeMenu = item(SettingMenu, u"起動時最小化(&M)"_s, &TManageForm::MinimizeMenuClick);
    MinimizeMenu->setCheckable(true);
    RestoreWinPositionMenu = item(SettingMenu, u"Tavrelのウィンドウ位置と配置をインストール時に戻す"_s,
                                  &TManageForm::InitWinPosMenuClick);

    DataBaseMenu = MainMenu->addMenu(u"データベース管理(&D)"_s);
    CompactDBMenu = item(DataBaseMenu, u"データベース最適化/修復(&C)"_s, &TManageForm::CompactDBMenuClick);

    HelpMenuGroup = MainMenu->addMenu(u"ヘルプ(&H)"_s);
    HelpMenu = item(HelpMenuGroup, u"TavrelZodazoruzivi Revarirヘルプ(&H)"_s, &TManageForm::HelpMenuClick);
    // The address is captured by value: the parameter is a reference that ends with this call,
    // while the action keeps the lambda.
    const auto web = [this](const UnicodeString& caption, const UnicodeString& address) {
        QAction* action = HelpMenuGroup->addAction(caption);
        vcl::ConnectHandler(action, &QAction::triggered, this, [this, address] { WebPageMenuClick(address); });
        return action;
    };
    OrvaneMenu = web(u"Orvaneホームページ(&D)"_s, kOrvanePage);
    TVProfessionalEditionMenu = web(u"Tavrel Zodazoruzivi Revarir紹介ページ"_s, kProductPage);
    AskMenu = web(u"Orvaneへお問合せ(&A)"_s, kInquiryPage);
    SupportMailMenu = item(HelpMenuGroup, u"サポート用メール送信(&S)"_s, &TManageForm::SupportMailMenuClick);
    HelpMenuGroup->addSeparator();
    VersionMenu = item(HelpMenuGroup, u"バージョン情報(&A)"_s, &TManageForm::VersionMenuClick);

    PopupMenu = new QMenu(this);
    OpenExplorerPopupMenu = item(PopupMenu, u"在庫案件をファイルマネージャで開く"_s, &TManageForm::OpenExplorerMenuClick);

    // The parts follow each other without gaps: with a bar of 22 the top panel starts at 22, the
    // list at 63 and the bottom panel at 284, which ends at 390, the window's full height.
    TopPanel = vcl::Place<TPanel>(this, {0, kMenuHeight, kClientWidth, 41});
    TitleLabel = vcl::Place<TAALabel>(TopPanel, {8, 8, 150, 24});
    TitleLabel->SetCaption(u"在庫案件選択"_s);
    // Font() is changed in a copy here, so it takes effect only through SetFont.
    TFont bold = TitleLabel->Font();
    bold.Qt.setBold(true);
    TitleLabel->SetFont(bold);
    BackupFolderBtn = vcl::Place<TButton>(TopPanel, {196, 6, 130, 29}, u"バックアップフォルダ"_s);
    BackupFolderBtn->OnClick = [this](QObject* s) { BackupFolderBtnClick(s); };
    BackupBtn = vcl::Place<TButton>(TopPanel, {330, 6, 96, 29}, u"バックアップ"_s);
    BackupBtn->OnClick = [this](QObject* s) { BackupBtnClick(s); };

    StocksListView = vcl::Place<TManageListView>(this, {0, kMenuHeight + 41, kClientWidth, 221});
    // The list holds no colours of its own: it asks the window for the look of each row, which
    // depends on the selection and the backup's age.
    StocksListView->OnItemLook = [this](int row) { return StocksListViewItemLook(row); };
    StocksListView->OnRightPress = [this](const QPoint& at) { StocksListViewRightPress(at); };
    StocksListView->OnDblClick = [this] { RunBtnClick(this); };

    BottomPanel = vcl::Place<TPanel>(this, {0, kMenuHeight + 262, kClientWidth, 106});
    RunBtn = vcl::Place<TButton>(BottomPanel, {2, 4, 428, 64}, u"在庫管理実行"_s);
    // As the default button it also answers the Enter key, so Enter, a double click on the list
    // and the button itself all lead to RunBtnClick.
    RunBtn->SetDefault(true);
    RunBtn->OnClick = [this](QObject* s) { RunBtnClick(s); };
    EndBtn = vcl::Place<TButton>(BottomPanel, {332, 72, 96, 30}, u"終了"_s);
    EndBtn->OnClick = [this](QObject* s) { EndBtnClick(s); };

    StartTimer = new TTimer(this);
    // Off until FormShow turns it on. It then fires every millisecond until the other forms exist,
    // and StartTimerTimer turns it off before it does its checks.
    StartTimer->SetEnabled(false);
    StartTimer->SetInterval(1);
    StartTimer->OnTimer = [this](QObject* s) { StartTimerTimer(s); };

    MainMenu->installEventFilter(this);
    FitToMenuBar();
}

bool TManageForm::eventFilter(QObject* watched, QEvent* event)
{
    // The bar measures its items again only once it has handled the change itself.
    if (watched == MainMenu && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        QMetaObject::invokeMethod(this, [this] { FitToMenuBar(); }, Qt::QueuedConnection);
    // The event is passed on in every case; the filter only watches, and the bar still has to
    // handle the change itself. Several changes in a row may queue several fits, which is harmless
    // because each starts from the same constants.
    return TForm::eventFilter(watched, event);
}

// Wide faces make the four menu captions wider than the window; the bar would then hide
// them behind its extension button. The window, whose border does not let the person widen
// it, takes the bar's width instead; the panels follow, the buttons keep their distance to
// the right edge and the run button grows. The bar is never lower than its captions. The
// window keeps its own size whenever it suffices.
void TManageForm::FitToMenuBar()
{
    const QSize menu = MainMenu->sizeHint();
    const int width = std::max(kClientWidth, menu.width());
    const int menuHeight = std::max(kMenuHeight, menu.height());
    // The extra width over the window's own. A bar that needs 500 gives 68: the backup button
    // moves from 330 to 398 and ends at 494, still 6 from the right edge, and the run button grows
    // from 428 to 496. A bar that needs 432 or less gives 0.
    const int wider = width - kClientWidth;
    // Only the bar's height is added to the fixed 368, so a taller bar makes the window taller and
    // takes nothing from the list.
    SetClientSize(width, kClientHeight + menuHeight);
    MainMenu->setGeometry(0, 0, width, menuHeight);
    TopPanel->setGeometry(0, menuHeight, width, 41);
    BackupFolderBtn->move(196 + wider, 6);
    BackupBtn->move(330 + wider, 6);
    // The 41 and 262 are offsets below the bar, the latter being 41 plus the list's 221.
    // Everything is computed from constants and not from the current geometry, so repeated fits do
    // not add up and the window shrinks back when the bar needs less.
    StocksListView->setGeometry(0, menuHeight + 41, width, 221);
    BottomPanel->setGeometry(0, menuHeight + 262, width, 106);
    RunBtn->resize(428 + wider, 64);
    EndBtn->move(332 + wider, 72);
}
