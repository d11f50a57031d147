#pragma once
// The project window: the program's first window, listing the registered projects with
// the age of their last backup, and the commands on projects.
#include "app/ManageListView.h"
#include "controls/AALabel.h"
#include "model/AnkenData.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class QAction;
class QMenu;
class QMenuBar;

class TManageForm : public TForm {
    Q_OBJECT
public:
    explicit TManageForm(QWidget* parent = nullptr);

    TPanel* TopPanel = nullptr;
    TAALabel* TitleLabel = nullptr;
    TButton* BackupFolderBtn = nullptr;
    TButton* BackupBtn = nullptr;
    TManageListView* StocksListView = nullptr;
    TPanel* BottomPanel = nullptr;
    TButton* RunBtn = nullptr;
    TButton* EndBtn = nullptr;
    TTimer* StartTimer = nullptr;

    QMenuBar* MainMenu = nullptr;
    QMenu* ManageMenu = nullptr;
    QAction* RefMenu = nullptr;
    QAction* AddMenu = nullptr;
    QAction* BackupMenu = nullptr;
    QAction* RestoreMenu = nullptr;
    QAction* ModifyMenu = nullptr;
    QAction* DeleteMenu = nullptr;
    QAction* ImportTV12Menu = nullptr;
    QAction* OpenExplorerMenu = nullptr;
    QAction* EndMenu = nullptr;
    QMenu* SettingMenu = nullptr;
    QAction* TrayIconMenu = nullptr;
    QAction* MinimizeMenu = nullptr;
    QAction* RestoreWinPositionMenu = nullptr;
    QMenu* DataBaseMenu = nullptr;
    QAction* CompactDBMenu = nullptr;
    QMenu* HelpMenuGroup = nullptr;
    QAction* HelpMenu = nullptr;
    QAction* OrvaneMenu = nullptr;
    QAction* TVProfessionalEditionMenu = nullptr;
    QAction* AskMenu = nullptr;
    QAction* SupportMailMenu = nullptr;
    QAction* VersionMenu = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* OpenExplorerPopupMenu = nullptr;

    // Runs at creation, once the program's links are set.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void FormKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void StartTimerTimer(QObject* Sender);

    void DispAnkenList();
    // What row `row` shows, in its colours: the list draws exactly this.
    TManageItemLook StocksListViewItemLook(int row) const;
    // The selected project's record (in AnkenList), or null.
    ClsAnkenData* SelectedAnken() const;

    // Opens the selected project: checks its folder and the backup folder, loads it, starts
    // a due backup and runs the main window; a failed load ends the program.
    void RunBtnClick(QObject* Sender);
    // Loads the selected project behind the progress window; false when the opening must
    // not go on (its box was shown). The argument is not used.
    bool InitTV(bool);
    // Hides the progress window, closes the database and shows why loading failed.
    bool dispInitError(UnicodeString reason);
    // Applies the project's mouse-wheel option to the stock grid.
    void SetGridScroll();
    void EndBtnClick(QObject* Sender);
    void BackupFolderBtnClick(QObject* Sender);
    void BackupBtnClick(QObject* Sender);
    // Backs the selected project up through the backup dialog; the list shows its new date.
    void BackupMenuClick(QObject* Sender);
    void RefMenuClick(QObject* Sender);
    void AddMenuClick(QObject* Sender);
    void RestoreMenuClick(QObject* Sender);
    void ModifyMenuClick(QObject* Sender);
    void DeleteMenuClick(QObject* Sender);
    void ImportTV12MenuClick(QObject* Sender);
    void OpenExplorerMenuClick(QObject* Sender);
    void SettingMenuClick(QObject* Sender);
    void TrayIconMenuClick(QObject* Sender);
    void MinimizeMenuClick(QObject* Sender);
    void InitWinPosMenuClick(QObject* Sender);
    void CompactDBMenuClick(QObject* Sender);
    void HelpMenuClick(QObject* Sender);
    void WebPageMenuClick(const UnicodeString& address);
    void SupportMailMenuClick(QObject* Sender);
    void VersionMenuClick(QObject* Sender);
    void StocksListViewRightPress(const QPoint& globalPos);

protected:
    // Refits the window when the menu bar's font or style changes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // Sizes the window to its menu bar in the current fonts (at creation and after the bar's
    // font or style changed).
    void FitToMenuBar();
    // The selected project, or the box asking for one and null.
    ClsAnkenData* RequireSelectedAnken();
    // The folder checks of the create and register commands, each refusal with its box.
    bool CheckProjectFolder(const UnicodeString& folder, bool create);
    // Tells a registration that was refused, with its reason when another copy registered the
    // symbol meanwhile, and shows the list as stored.
    void TellAnkenRegistrationRefused(QStringView failed, const ClsAnkenData& rec);
    // AnkenList read again; the record of `symbol` in it, or null.
    ClsAnkenData* RebuildAnkenList(const UnicodeString& symbol);

    // The open command's steps (app/ManageFrmOpen.cpp).
    // The folder checks of the open command, each refusal with its box; `backup` words
    // them for the backup folder. A system or online-storage folder also opens the project
    // folder on the desktop.
    bool CheckRunFolder(const UnicodeString& folder, const UnicodeString& projectFolder, bool backup);
    // Everything after the project window is hidden.
    void OpenProject(const ClsAnkenData& project, const UnicodeString& backupDir);
    // Marks the run as ended abnormally, says so and ends the program.
    void EndAfterFailedStart();

    // The load's steps behind the progress window (app/ManageFrmLoad.cpp); false when one
    // failed and its box was shown.
    bool ConfirmUserPassword();
    bool LoadProjectState();

    // Set when the last InitTV ended because the password entry was not confirmed.
    bool passwordRefused_ = false;
    bool leftoversCleared_ = false; // once a run, at the first showing
};

extern TManageForm* ManageForm;
