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
#include "analysis/SummaryFrm.h"
#include "imaging/ImageEditSettingFrm.h"
#include "imaging/ImageFrm.h"
#include "imaging/ImageSettingFrm.h"
#include "imaging/RemoveBackgroundFrm.h"
#include "mainwindow/MainFrm.h"
#include "masters/GoodsMasterFrm.h"
#include "mainwindow/SearchFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "movements/CalendarFrm.h"
#include "movements/DeliveryFrm.h"
#include "movements/WarehousingFrm.h"
#include "printing/DocumentFrm.h"
#include "printing/PrintForms.h"
#include "movements/ShipDispItemEditFrm.h"
#include "movements/ShipmentListSettingFrm.h"

#include <QWidget>

#include <memory>
#include <vector>

TFolderNameForm* FolderNameForm = nullptr;
TsetFolderNameForm* setFolderNameForm = nullptr;
TProgressForm* ProgressForm = nullptr;

namespace Tavrel {

namespace {

// A form the list has made: owned here, reached by the program through its global.
struct MadeForm {
    std::unique_ptr<QWidget> Form;
    std::function<void()> ClearGlobal;
};

// The forms made so far, in the order they were made.
std::vector<MadeForm>& MadeForms()
{
    static std::vector<MadeForm> made;
    return made;
}

// Makes the form, lets the program link it, then runs its creation handler, so that a
// form may rely on every form made before it.
template <class Form>
FormListEntry Entry(const char* className, Form*& global)
{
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

} // namespace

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
        Entry("TInventoryListPrintForm", InventoryListPrintForm),
        Entry("TItemDisplayPrintForm", ItemDisplayPrintForm),
        Entry("TPassChangeForm", PassChangeForm),
        Entry("TResistForm", ResistForm),
        Entry("TRestoreForm", RestoreForm),
        Entry("TSearchForm", SearchForm),
        Entry("TShipDispItemEditForm", ShipDispItemEditForm),
        Entry("TShipmentListSettingForm", ShipmentListSettingForm),
        Entry("TSummaryForm", SummaryForm),
        Entry("TStockFolderForm", StockFolderForm),
        Entry("TWarehousingForm", WarehousingForm),
        Entry("TStockListPrintForm", StockListPrintForm),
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
        Entry("TImageEditSettingForm", ImageEditSettingForm),
        Entry("TremoveBackgroundForm", removeBackgroundForm),
    };
    return list;
}

void CreateForms()
{
    try {
        for (const FormListEntry& entry : FormCreationList())
            entry.Create();
    } catch (...) {
        FreeForms();
        throw;
    }
}

void FreeForms()
{
    std::vector<MadeForm>& made = MadeForms();
    while (!made.empty()) {
        // A form's own clean-up may still reach it through its global, so the global is
        // cleared once the form is gone.
        made.back().Form.reset();
        made.back().ClearGlobal();
        made.pop_back();
    }
    WireFormLinks();
}

} // namespace Tavrel
