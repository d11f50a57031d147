/*
 * Makes the program's forms in one fixed order, owns them and frees them in reverse. Code
 * elsewhere reaches a form through its global pointer, while the ownership lies in the vector
 * behind MadeForms. The length of that vector ties the functions together: it tells how far down
 * FormCreationList the making has come. The project window is made first and alone, and
 * CreateForms later carries on from there. The links between forms are set anew after each form is
 * made and after forms are freed.
 */
#include "app/FormList.h"

#include "app/AddAnkenFrm.h"
#include "app/BackupAnkenFrm.h"
#include "app/BackupFolderFrm.h"
#include "app/BackupRewriteFrm.h"
#include "app/ChangeAnkenFrm.h"
#include "app/ManageFrm.h"
#include "app/MessageFrm.h"
#include "app/PassChangeFrm.h"
#include "app/RefAnkenFrm.h"
#include "app/ResistFrm.h"
#include "app/RestoreFrm.h"
#include "app/Wiring.h"
#include "foundation/FolderNameFrm.h"
#include "foundation/setFolderNameFrm.h"
#include "printing/ABCPrintFrm.h"
#include "analysis/ParetoChartFrm.h"
#include "analysis/SummaryFrm.h"
#include "exchange/ExportFrm.h"
#include "exchange/ImportForms.h"
#include "exchange/ImportTV12Frm.h"
#include "exchange/MakeGoodsPageFrm.h"
#include "imaging/ImageEditSettingFrm.h"
#include "imaging/ImageFrm.h"
#include "imaging/ImageSettingFrm.h"
#include "imaging/RemoveBackgroundFrm.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/ChangeRowSetFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/OptionFrm.h"
#include "mainwindow/ReflectSettingFrm.h"
#include "mainwindow/StockListSettingFrm.h"
#include "mainwindow/SearchFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "masters/GoodsMasterFrm.h"
#include "masters/GoodsMasterEditFrm.h"
#include "masters/GoodsMasterSettingFrm.h"
#include "masters/SmallMasterFrm.h"
#include "movements/CalendarFrm.h"
#include "movements/DeliveryFrm.h"
#include "movements/WarehousingFrm.h"
#include "printing/DocumentFrm.h"
#include "printing/DocumentDialogs.h"
#include "printing/PrintForms.h"
#include "printing/SeikyuPrintFrm.h"
#include "printing/StockListQRList.h"
#include "printing/InventoryQRList.h"
#include "printing/ABCQR.h"
#include "printing/ItemDisplayQR.h"
#include "movements/ShipDispItemEditFrm.h"
#include "movements/ShipmentListSettingFrm.h"
#include "movements/MapViewFrm.h"
#include "movements/AddSetFrm.h"
#include "movements/CellNumFrm.h"
#include "movements/DiagramFrm.h"
#include "movements/DivideNumFrm.h"
#include "movements/SetMethodFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/ReturnFrm.h"
#include "movements/SelectStockDataFrm.h"
#include "movements/WarehousingRefFrm.h"

#include <QWidget>

#include <memory>
#include <vector>

// Entry takes these globals by reference, like those defined beside their own forms.
TFolderNameForm* FolderNameForm = nullptr;
TsetFolderNameForm* setFolderNameForm = nullptr;
// Has no entry in the creation list, so nothing here makes, frees or clears it.
TProgressForm* ProgressForm = nullptr;

namespace Tavrel {

namespace {

// A form the list has made: owned here, reached by the program through its global.
struct MadeForm {
    // The forms are made without a parent, so this pointer is their only owner. A Qt parent would
    // delete the form as well.
    std::unique_ptr<QWidget> Form;
    // Each global has its own pointer type, so a closure remembers which one to set to null.
    std::function<void()> ClearGlobal;
};

// The forms made so far, in the order they were made.
std::vector<MadeForm>& MadeForms()
{
    // Built at first use. FreeForms has to empty it before the program ends: a form left here
    // would be destroyed with the statics, its global never cleared.
    static std::vector<MadeForm> made;
    return made;
}

// Makes the form, lets the program link it, then runs its creation handler, so that a
// form may rely on every form made before it.
template <class Form>
FormListEntry Entry(const char* className, Form*& global)
{
    // Nothing is made until Create runs; the closure keeps a reference to the global, which must
    // outlive the list. The form enters the vector before its links are set and its FormCreate
    // runs, so if either throws, the form is already counted and the rollback in CreateForms frees
    // it. If the constructor throws, nothing was added. A form without a FormCreate simply skips
    // that step.
    return {className, [&global] {
                auto form = std::make_unique<Form>();
                Form* const made = form.get();
                MadeForms().push_back({std::move(form), [&global] { global = nullptr; }});
                global = made;
                WireFormLinks();
                if constexpr (requires { made->FormCreate(made); })
                    made->FormCreate(made);
            }};
}

// Frees the forms made after the first `keep`, the last made first.
void FreeMadeForms(std::size_t keep)
{
    std::vector<MadeForm>& made = MadeForms();
    // With five forms made and `keep` at 1, this frees indexes 4, 3, 2 and 1 and leaves the
    // project window. A form may rely on those made before it, so the later ones have to go first.
    while (made.size() > keep) {
        // A form's own clean-up may still reach it through its global, so the global is
        // cleared once the form is gone.
        made.back().Form.reset();
        // The closure lives in the entry, so it has to run before pop_back destroys it.
        made.back().ClearGlobal();
        made.pop_back();
    }
    // Run once more now that the globals of the freed forms are null.
    WireFormLinks();
}

} // namespace

// The position of an entry matters: entry i makes the form at index i of MadeForms. The project
// window must stay first, because CreateProjectWindow takes the front entry, and a form whose
// FormCreate uses another form must come after it. A new form goes in at the place its needs
// allow.
const std::vector<FormListEntry>& FormCreationList()
{
    static const std::vector<FormListEntry> list{
        Entry("TManageForm", ManageForm),
        Entry("TMainForm", MainForm),
        Entry("TBackupFolderForm", BackupFolderForm),
        Entry("TCalendarForm", CalendarForm),
        Entry("TCompanyInfoForm", CompanyInfoForm),
        Entry("TDeliveryForm", DeliveryForm),
        Entry("TDocumentForm", DocumentForm),
        Entry("TGoodsMasterForm", GoodsMasterForm),
        Entry("TGoodsMasterEditForm", GoodsMasterEditForm),
        Entry("TGoodsMasterListSettingForm", GoodsMasterListSettingForm),
        Entry("TGoodsMasterDispItemEditForm", GoodsMasterDispItemEditForm),
        Entry("TGoodsMasterSortSettingForm", GoodsMasterSortSettingForm),
        Entry("TStockPlaceMasterForm", StockPlaceMasterForm),
        Entry("TChargePersonMasterForm", ChargePersonMasterForm),
        Entry("TDelivShipmentNameMasterForm", DelivShipmentNameMasterForm),
        Entry("TUnitMasterForm", UnitMasterForm),
        Entry("TSupplierMasterForm", SupplierMasterForm),
        Entry("TInventoryListPrintForm", InventoryListPrintForm),
        Entry("TItemDisplayPrintForm", ItemDisplayPrintForm),
        Entry("TPassChangeForm", PassChangeForm),
        Entry("TResistForm", ResistForm),
        Entry("TRestoreForm", RestoreForm),
        Entry("TSearchForm", SearchForm),
        Entry("TShipDispItemEditForm", ShipDispItemEditForm),
        Entry("TShipmentListSettingForm", ShipmentListSettingForm),
        Entry("TSummaryForm", SummaryForm),
        Entry("TParetoChartForm", ParetoChartForm),
        Entry("TABCPrintForm", ABCPrintForm),
        Entry("TStockFolderForm", StockFolderForm),
        Entry("TWarehousingForm", WarehousingForm),
        Entry("TStockListQRListForm", StockListQRListForm),
        Entry("TStockListPrintForm", StockListPrintForm),
        Entry("TInventoryQRListForm", InventoryQRListForm),
        Entry("TABCQR", ABCQR),
        Entry("TItemDisplayQRForm", ItemDisplayQRForm),
        Entry("TFolderNameForm", FolderNameForm),
        Entry("TAddAnkenForm", AddAnkenForm),
        Entry("TRefAnkenForm", RefAnkenForm),
        Entry("TChangeAnkenForm", ChangeAnkenForm),
        Entry("TsetFolderNameForm", setFolderNameForm),
        Entry("TMessageForm", MessageForm),
        Entry("TBackupAnkenForm", BackupAnkenForm),
        Entry("TBackupRewriteForm", BackupRewriteForm),
        Entry("TImageSettingForm", ImageSettingForm),
        Entry("TImageForm", ImageForm),
        Entry("TMapViewForm", MapViewForm),
        Entry("TSetMethodForm", SetMethodForm),
        Entry("TAddSetForm", AddSetForm),
        Entry("TCellNumForm", CellNumForm),
        Entry("TDiagramForm", DiagramForm),
        Entry("TDivideNumForm", DivideNumForm),
        Entry("TInportForm", InportForm),
        Entry("TDelivImportForm", DelivImportForm),
        Entry("TGoodsMasterInportForm", GoodsMasterInportForm),
        Entry("TExportForm", ExportForm),
        Entry("TDelivExportForm", DelivExportForm),
        Entry("TGoodsMasterExportForm", GoodsMasterExportForm),
        Entry("TChangeRowSetForm", ChangeRowSetForm),
        Entry("TAboutBox", AboutBox),
        Entry("TOptionForm", OptionForm),
        Entry("TReflectSettingForm", ReflectSettingForm),
        Entry("TDispItemEditForm", DispItemEditForm),
        Entry("TStockListSettingForm", StockListSettingForm),
        Entry("TImageEditSettingForm", ImageEditSettingForm),
        Entry("TremoveBackgroundForm", removeBackgroundForm),
        Entry("TCalendarDocForm", CalendarDocForm),
        Entry("TLabelModifyForm", LabelModifyForm),
        Entry("TSeikyuPrintForm", SeikyuPrintForm),
        Entry("TInventoryForm", InventoryForm),
        Entry("TReturnForm", ReturnForm),
        Entry("TWarehousingRefForm", WarehousingRefForm),
        Entry("TSelectStockDataForm", SelectStockDataForm),
        Entry("TMakeGoodsPageForm", MakeGoodsPageForm),
        Entry("TImportTV12Form", ImportTV12Form),
    };
    return list;
}

// Makes every form that does not exist yet, or leaves things as they were before the call.
void CreateForms()
{
    // The count of forms made is also the index of the next entry. With only the project window
    // made it is 1, so the loop starts at TMainForm; with all of them made the loop does nothing.
    const std::size_t before = MadeForms().size();
    const std::vector<FormListEntry>& list = FormCreationList();
    try {
        for (std::size_t i = before; i < list.size(); ++i)
            list[i].Create();
    } catch (...) {
        // Goes back to the state at entry, not to zero. If the FormCreate of entry 10 throws,
        // forms 10 down to 1 are freed and the project window stays, so the caller can still
        // report the failure with that window in place.
        FreeMadeForms(before);
        throw;
    }
}

// Does nothing once any form exists, so a second call cannot make a second project window.
void CreateProjectWindow()
{
    if (MadeForms().empty())
        FormCreationList().front().Create();
}

// False while only the project window exists, and again after FreeForms. Comparing the counts is
// enough because forms are added in list order, one for each entry.
bool FormsMade()
{
    return MadeForms().size() == FormCreationList().size();
}

// Frees the project window too, as the last one. With no forms made, only the links are set again.
void FreeForms()
{
    FreeMadeForms(0);
}

} // namespace Tavrel
