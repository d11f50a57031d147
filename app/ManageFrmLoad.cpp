// Loading the selected project: its database, options and password, then every shared
// list the main window and the movement forms use, behind the progress window.
#include "app/FormList.h"
#include "app/ManageFrm.h"
#include "app/ProgressFrm.h"
#include "app/ProjectStockLoad.h"
#include "app/ResistFrm.h"
#include "controls/XnsGrid.h"
#include "foundation/ProcessMemory.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/nsLib.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/SearchFrm.h"
#include "model/AnkenRecords.h"
#include "model/ColumnSettings.h"
#include "model/ColumnSettingsLoad.h"
#include "model/DateFormRepair.h"
#include "model/ErrorEnd.h"
#include "model/FolderSetData.h"
#include "model/Globals.h"
#include "model/InputTarget.h"
#include "model/SrchCondTable.h"
#include "model/StockFolderList.h"
#include "model/StockValueRefresh.h"
#include "model/UserPassword.h"
#include "model/masters/SmallMasters.h"
#include "model/printing/PrintSettings.h"
#include "movements/DeliveryFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExceptionBox.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Trim.h"
#include "platform/vcl/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScopedValueRollback>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A stored password of this text means that none is set; it is cleared at the next load.
constexpr const char16_t* kVoidPassword = u"VOID_CODE417";
// The shortest time the progress window is seen, counted from the end of the logo.
constexpr qint64 kLeastLoadNs = 1'000'000'000;

UnicodeString TableReason(const char16_t* table)
{
    return u"DBテーブル読み込み失敗("_s + QString::fromUtf16(table) + u')';
}

// The progress window for the time of the load, owned here: hidden, freed and its global
// cleared however the load ends.
class ProgressWindow {
public:
    ProgressWindow()
    {
        ProgressForm = form_.get();
        form_->show();
        form_->DispLogoInterface();
        wait_.OnProgress = [form = form_.get()](int percent) { form->Progress(percent); };
    }
    ~ProgressWindow() { form_->hide(); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Until the logo has drawn itself, for a second at most: the load then begins.
    void WaitForLogo() { static_cast<void>(wait_.Until([form = form_.get()] { return form->LogoDone(); }, 1000)); }
    void Progress(int percent) { wait_.Progress(percent); }
    // Stays on show, painted, until `least` nanoseconds have passed since `start`.
    void StayUntil(const QElapsedTimer& start, qint64 least)
    {
        static_cast<void>(wait_.Until([&start, least] { return start.nsecsElapsed() >= least; })); // no limit but the floor
    }

private:
    // Declared before the form, so that the global is cleared only once the form is gone.
    const QScopedValueRollback<TProgressForm*> global_{ProgressForm};
    const std::unique_ptr<TProgressForm> form_ = std::make_unique<TProgressForm>();
    // No window takes input while the project loads: a second press would load it again.
    vcl::Wait wait_;
};

// Presses the search button the project option names, else the all search.
void PressSavedSearchButton()
{
    const std::array saved{MainForm->OrgSrchBtn00, MainForm->OrgSrchBtn01, MainForm->OrgSrchBtn02, MainForm->OrgSrchBtn03};
    for (TSpeedButton* button : saved) {
        if (RateInf.SRCHBUTTON == button->objectName()) {
            button->SetDown(true);
            return;
        }
    }
    for (TSpeedButton* button : saved)
        button->SetDown(false);
    MainForm->AllSrchBtn->SetDown(true);
}

// The stocktaking check pictures join the stock grid's images.
void RegisterCheckImages()
{
    TBitmap scratch;
    MainForm->ChkImgList.GetBitmap(1, scratch);
    MainForm->CheckOffImageId = MainForm->StockGrid->LoadBitmapObject(scratch);
    MainForm->ChkImgList.GetBitmap(0, scratch);
    MainForm->CheckOnImageId = MainForm->StockGrid->LoadBitmapObject(scratch);
}

} // namespace

bool TManageForm::InitTV(bool)
{
    passwordRefused_ = false;
    const UnicodeString symbol = Tavrel::GetSelAnken();
    SelectAnken = nullptr;
    ClsAnkenData* project = RebuildAnkenList(symbol);
    if (!project) {
        // Unregistered meanwhile (by another copy of the program): nothing to open.
        dispInitError(vcl::Format(u"在庫案件[%s]は登録されていません", symbol));
        return false;
    }
    const UnicodeString path = QDir(project->DIR).filePath(u"tvpro.mdb"_s);
    if (!Tavrel::OpenDataBase(path)) {
        nsLib::ErrMsgBox(this, u"選択した在庫案件のデータベースファイル[%s]のオープンに失敗しました。", path);
        return false;
    }
    SelectAnken = project;
    Tavrel::GetTVCondtion();
    if (!ConfirmUserPassword()) {
        static_cast<void>(Tavrel::CloseDataBase()); // nothing is left to do about a close that fails
        passwordRefused_ = true;
        return false;
    }
    if (!LoadProjectState())
        return false;
    // The load's work memory is free now, the progress window's pictures with it; it goes
    // back once the first list has reused what it needs.
    Tavrel::NoteFreedMemory();
    return true;
}

bool TManageForm::ConfirmUserPassword()
{
    const UnicodeString read = Tavrel::GetPassWord();
    UnicodeString stored = vcl::Trim(read);
    if (stored == QStringView(kVoidPassword)) {
        // The marker only says no password was ever set: one that stays is cleared next
        // time. Another copy may have set a password since the read: that one stays, and
        // is asked for.
        if (Tavrel::ReplacePassWord(read, {}))
            return true;
        stored = vcl::Trim(Tavrel::GetPassWord());
        if (stored == QStringView(kVoidPassword))
            return true;
    }
    return stored.isEmpty() || ResistForm->ShowModal() == mrOk;
}

bool TManageForm::LoadProjectState()
{
    ProgressWindow window;
    window.WaitForLogo();
    window.Progress(0);
    // A monotonic clock to the nanosecond, so that the floor is never cut short by rounding.
    QElapsedTimer start;
    start.start();

    UnicodeString reason;
    const auto fail = [&] {
        dispInitError(reason);
        return false;
    };

    if (!Tavrel::LoadColumnSettings(Tavrel::ColumnSettingsTable::Shipment, reason))
        return fail();
    const std::optional<int> columns = Tavrel::LoadColumnSettings(Tavrel::ColumnSettingsTable::Stock, reason);
    if (!columns)
        return fail();
    if (!Tavrel::LoadColumnSettings(Tavrel::ColumnSettingsTable::GoodsMaster, reason))
        return fail();
    // A project stored while the shipped count was narrower by default gets today's width, once.
    Tavrel::CarryOverShippedCountWidth();

    SetGridScroll();
    XnsGrid* grid = MainForm->StockGrid;
    grid->SetColCount(*columns);
    grid->SetDefaultRowHeight(Tavrel::GetRowHeightFromDSets());
    for (int row = 0; row < grid->FixedRows(); ++row)
        grid->SetRowHeights(row, ColorInf.STOCKGRID_TITLE_ROW_HEIGHT);
    window.Progress(10);

    MainForm->SetTitlePart();
    vcl::SetApplicationTitle(u"Tavrel Zodazoruzivi Revarir"_s);

    reason = TableReason(u"フォルダセット");
    if (!Tavrel::GetFolderSetList())
        return fail();
    SelectFolderSet = Tavrel::GetFolderSetDataFromID({});
    // Rows under a virtual or deleted folder's ID are listed in no folder until they are
    // moved; left there (the reason is in the run log) they are tried again at the next opening.
    static_cast<void>(Tavrel::MoveStrayStockToRoot());
    reason = TableReason(u"フォルダ");
    if (!Tavrel::GetStockFolderList(SelectFolderSet ? SelectFolderSet->FSID : QString::fromUtf16(Tavrel::kStandardFolderSet)))
        return fail();
    window.Progress(30);

    // The zip-code table is read at its first look-up, not here: most openings never need it.
    window.Progress(40);

    reason = TableReason(u"保管場所マスタ");
    if (!Tavrel::GetStockPlaceMasterData())
        return fail();
    WarehousingForm->SetStockPlaceList();
    SearchForm->SetStockPlaceList();
    window.Progress(50);

    const struct {
        const char16_t* table;
        bool (*load)();
    } masters[] = {
        {u"担当者マスタ", Tavrel::GetChargePersonMasterData},
        {u"出庫先マスタ", Tavrel::GetShipmentNameMasterData},
        {u"単位マスタ", Tavrel::GetUnitNameMasterData},
        {u"仕入先マスタ", Tavrel::GetSupplierMasterData},
    };
    for (const auto& master : masters) {
        reason = TableReason(master.table);
        if (!master.load())
            return fail();
    }
    WarehousingForm->SetMasterData();
    SearchForm->SetMasterData();
    DeliveryForm->SetMasterData();
    window.Progress(60);

    SelectStockFolder.Set(StockFolderList.empty() ? nullptr : &StockFolderList.front());
    // A failed read is kept and reported when the list is first shown.
    static_cast<void>(Tavrel::GetSrchCondTblFromDB(QString::fromUtf16(Tavrel::kCommonSrchID)));
    window.Progress(70);

    reason = TableReason(u"入力対象データ");
    if (!Tavrel::ReadInputTargetMAP())
        return fail();
    window.Progress(80);

    reason = TableReason(u"データ入力");
    if (!Inpts.Load())
        return fail();
    window.Progress(90);

    PressSavedSearchButton();
    MainForm->SetGridFromStockDataList();
    RegisterCheckImages();
    Stock.LoadLastGoodsTurn();
    window.Progress(95);

    // Dates and times an earlier take-over stored as the old files wrote them are written in the
    // program's own form first, with the sums of their items, once per project; then stored
    // stock values, and the stored sums of items with returns, that an earlier reckoning
    // wrote are worked out again, once per project. The list shows every item's figures worked
    // out anyway: a failure, reported to the run log, leaves the stored ones for the next
    // opening and does not stop this one.
    static_cast<void>(Tavrel::FixStoredDateFormsOnce());
    static_cast<void>(Tavrel::FixStoredReturnSumsOnce());
    static_cast<void>(Tavrel::FixStoredStockValuesOnce());

    // A stock table that cannot be read must not open as an empty project.
    reason = TableReason(u"在庫データ");
    const bool stockRead = Tavrel::LoadProjectStock();
    // The rows the grid was given above are gone with the reload; the main window's first
    // refresh fills it again.
    MainForm->DetachGridRows();
    if (!stockRead)
        return fail();
    window.Progress(100);

    // The project is open from here on: an end without the main window's close is told at the
    // next start. Marked while the window stays up for its least time rather than after it.
    Tavrel::SaveErrorEnd(true);
    window.StayUntil(start, kLeastLoadNs);
    return true;
}

bool TManageForm::dispInitError(UnicodeString reason)
{
    if (ProgressForm)
        ProgressForm->hide();
    static_cast<void>(Tavrel::CloseDataBase()); // nothing is left to do about a close that fails
    nsLib::ErrMsgBox(this, u"起動処理に失敗しました。\n\n原因： [%s]\n\nデータが破損しているか、インストールが正常でない可能性があります。\nTavrelを終了します。",
                     reason);
    return true;
}

void TManageForm::SetGridScroll()
{
    const TWheelType wheel = RateInf.MOUSEWHEEL ? whNormal : whBorland;
    MainForm->StockGrid->SetWheelType(wheel);
    if (WarehousingForm)
        WarehousingForm->ShipmentGrid->SetWheelType(wheel);
}
