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
#include "imaging/ImageFrm.h"
#include "imaging/ImageSettingFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/SearchFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "movements/CalendarFrm.h"
#include "movements/DeliveryFrm.h"
#include "movements/WarehousingFrm.h"
#include "printing/DocumentFrm.h"
#include "printing/PrintForms.h"
#include "movements/ShipDispItemEditFrm.h"
#include "movements/ShipmentListSettingFrm.h"

TFolderNameForm* FolderNameForm = nullptr;
TsetFolderNameForm* setFolderNameForm = nullptr;
TProgressForm* ProgressForm = nullptr;

namespace Tavrel {

namespace {

// Makes the form, lets the program link it, then runs its creation handler, so that a
// form may rely on every form made before it.
template <class Form>
FormListEntry Entry(const char* className, Form*& pointer)
{
    return {className,
            [&pointer] {
                pointer = new Form();
                WireFormLinks();
                if constexpr (requires { pointer->FormCreate(pointer); })
                    pointer->FormCreate(pointer);
            },
            [&pointer] {
                delete pointer;
                pointer = nullptr;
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
    };
    return list;
}

void CreateForms()
{
    for (const FormListEntry& entry : FormCreationList())
        entry.Create();
}

void FreeForms()
{
    const auto& list = FormCreationList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        it->Free();
    WireFormLinks();
}

} // namespace Tavrel
