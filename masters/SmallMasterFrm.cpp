/*
 * Runs five master dialogs through one form class, with a constant SmallMasterKind supplying each
 * dialog's texts, option, read and write functions and refresh choice. FormShow reads the table
 * into shown_ and gives each list item the index of its row; adding, editing, deleting and moving
 * then change the list box alone. OkBtnClick hands Write both shown_ and the list, whose row
 * indexes tell kept, renamed and moved rows from new ones. After a successful write it stores the
 * option, if the dialog has one, and refreshes the candidate lists of other forms.
 */
#include "masters/SmallMasterFrm.h"

#include "foundation/InputQueryEX.h"
#include "foundation/UnstorableTextBox.h"
#include "foundation/dao/CodePagePassage.h"
#include "foundation/nsLib.h"
#include "masters/MastersLinks.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/masters/SmallMasters.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Place.h"

using namespace Qt::StringLiterals;

TStockPlaceMasterForm* StockPlaceMasterForm = nullptr;
TChargePersonMasterForm* ChargePersonMasterForm = nullptr;
TDelivShipmentNameMasterForm* DelivShipmentNameMasterForm = nullptr;
TUnitMasterForm* UnitMasterForm = nullptr;
TSupplierMasterForm* SupplierMasterForm = nullptr;

namespace {

// The role under which an item keeps the index of the shown row it stands for.
constexpr int kShownRowRole = Qt::UserRole;

// The only kind that writes its option at once through SetTVCondtion and refreshes the
// storage-place lists instead of the other candidate lists.
const SmallMasterKind kStockPlace{
    u"StockPlaceMasterForm", u"保管場所マスタ管理", u" 保管場所 ", u"保管場所追加", u"保管場所", u"保管場所追加",
    u"保管場所編集", u"保管場所", u"保管場所編集", u"保管場所マスタを更新します、よろしいですか。",
    u"先頭の内容を入庫時設定", &RateStru::ISSTOCKPLACESETTING, true,
    Tavrel::GetStockPlaceMasterData, Tavrel::SetStockPlaceMasterData, true};

// A null check caption and a null option belong together: without the caption no check box is
// made, and the code that uses the option runs only when there is one. The next two kinds rely on
// this as well.
const SmallMasterKind kChargePerson{
    u"ChargePersonMasterForm", u"担当者マスタ管理", u" 担当者一覧 ", u"担当者追加", u"担当者", u"担当者追加",
    u"担当者編集", u"担当者", u"担当者編集", u"担当者マスタを更新します、よろしいですか。", nullptr, nullptr, false,
    Tavrel::GetChargePersonMasterData, Tavrel::SetChargePersonMasterData, false};

const SmallMasterKind kShipmentName{
    u"DelivShipmentNameMasterForm", u"出庫先マスタ管理", u" 出庫先一覧 ", u"出庫先追加", u"出庫先", u"出庫先追加",
    u"出庫先編集", u"出庫先", u"出庫先編集", u"出庫先マスタを更新します、よろしいですか。", nullptr, nullptr, false,
    Tavrel::GetShipmentNameMasterData, Tavrel::SetShipmentNameMasterData, false};

const SmallMasterKind kUnit{
    u"UnitMasterForm", u"単位マスタ管理", u" 単位一覧 ", u"単位追加", u"単位", u"単位追加", u"単位編集", u"単位",
    u"単位編集", u"単位マスタを更新します、よろしいですか。", nullptr, nullptr, false,
    Tavrel::GetUnitNameMasterData, Tavrel::SetUnitNameMasterData, false};

// Has a check box, but its option is not written at once: saving changes it in RateInf without
// calling SetTVCondtion.
const SmallMasterKind kSupplier{
    u"SupplierMasterForm", u"仕入先マスタ管理", u" 仕入先一覧 ", u"新しい仕入先を入力", u"仕入先", u"仕入先追加",
    u"仕入先編集", u"仕入先", u"仕入先編集", u"仕入先マスタを更新します、よろしいですか。",
    u"先頭の内容を入庫/在庫追加時設定", &RateStru::ISSUPPLIERMASTERSETTING, false,
    Tavrel::GetSupplierMasterData, Tavrel::SetSupplierMasterData, false};

} // namespace

// The kind is held by reference and has to outlive the form, which the file's constants do.
TSmallMasterForm::TSmallMasterForm(const SmallMasterKind& kind, QWidget* parent) : TForm(parent), kind_(kind)
{
    setObjectName(QString::fromUtf16(kind.ObjectName));
    SetCaption(QString::fromUtf16(kind.Caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    GroupBox = vcl::Place<TGroupBox>(this, {8, 6, 272, 330});
    GroupBox->SetCaption(QString::fromUtf16(kind.GroupCaption));
    UpBtn = vcl::Place<TButton>(GroupBox, {10, 20, 80, 28}, u"上へ"_s);
    UpBtn->OnClick = [this](QObject* s) { UpBtnClick(s); };
    DownBtn = vcl::Place<TButton>(GroupBox, {96, 20, 80, 28}, u"下へ"_s);
    DownBtn->OnClick = [this](QObject* s) { DownBtnClick(s); };
    EditBtn = vcl::Place<TButton>(GroupBox, {182, 20, 80, 28}, u"編集"_s);
    EditBtn->OnClick = [this](QObject* s) { EditBtnClick(s); };
    ListBox = vcl::Place<TListBox>(GroupBox, {10, 54, 252, 232});
    ListBox->setObjectName(u"ListBox"_s);
    AddBtn = vcl::Place<TButton>(GroupBox, {10, 292, 80, 28}, u"追加"_s);
    AddBtn->OnClick = [this](QObject* s) { AddBtnClick(s); };
    DeleteBtn = vcl::Place<TButton>(GroupBox, {96, 292, 80, 28}, u"削除"_s);
    DeleteBtn->OnClick = [this](QObject* s) { DeleteBtnClick(s); };
    // The check box pushes the buttons down: without it they sit at 344 and the client height is
    // 382, with it at 370 and 408.
    int top = 344;
    if (kind.CheckCaption) {
        SettingChkBox = vcl::Place<TCheckBox>(this, {12, top, 268, 20}, QString::fromUtf16(kind.CheckCaption));
        SettingChkBox->setObjectName(u"SettingChkBox"_s);
        top += 26;
    }
    OkBtn = vcl::Place<TButton>(this, {94, top, 90, 30}, u"保存"_s);
    // Neither this button nor the cancel button has a ModalResult; their handlers set it, so a
    // refused or failed save leaves the dialog open.
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {190, top, 90, 30}, u"キャンセル"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
    SetClientSize(288, top + 38);
    OnShow = [this](QObject* s) { FormShow(s); };
}

std::vector<UnicodeString> TSmallMasterForm::Items() const
{
    std::vector<UnicodeString> items;
    for (int i = 0; i < ListBox->ItemCount(); ++i)
        items.push_back(ListBox->Item(i));
    return items;
}

void TSmallMasterForm::FormShow(QObject* /*Sender*/)
{
    // Member access binds tighter than the pointer-to-member operator, so this reads the field of
    // RateInf that kind_.Option points to.
    if (SettingChkBox)
        SettingChkBox->SetChecked(RateInf.*kind_.Option);
    ListBox->ClearItems();
    // The list shows the table as it stands now, not as it stood when the project was opened:
    // another copy may have changed it since.
    const vcl::FailureWatch watch;
    shown_.clear();
    const bool read = kind_.Read(shown_);
    // A list that could not be read cannot be saved: its save would not know what it changed.
    OkBtn->SetEnabled(read);
    if (!read) {
        // Drops whatever the failed read may have put in, so the empty list and shown_ agree.
        shown_.clear();
        nsLib::FailureMsgBox(this, u"マスタの読み込みに失敗しました。", watch.Reason());
        return;
    }
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        // The index refers to shown_, which therefore must keep its order and size until the next
        // FormShow. It is stored as qulonglong to match the toULongLong in OkBtnClick.
        const int index = ListBox->AddItem(shown_[i].Name);
        ListBox->item(index)->setData(kShownRowRole, static_cast<qulonglong>(i));
    }
}

void TSmallMasterForm::AddBtnClick(QObject* /*Sender*/)
{
    UnicodeString name;
    if (Tavrel::InputQueryEX(name, QString::fromUtf16(kind_.AddMessage), QString::fromUtf16(kind_.AddLabel),
                             QString::fromUtf16(kind_.AddCaption), Tavrel::itText, 32, false) != mrOk ||
        name.isEmpty())
        return;
    // The new item gets no row index, and OkBtnClick passes it on as std::nullopt, a name without
    // a row in the table.
    ListBox->AddItem(name);
}

void TSmallMasterForm::EditBtnClick(QObject* /*Sender*/)
{
    const int index = ListBox->ItemIndex();
    if (index < 0)
        return;
    UnicodeString name = ListBox->Item(index);
    if (Tavrel::InputQueryEX(name, QString::fromUtf16(kind_.EditMessage), QString::fromUtf16(kind_.EditLabel),
                             QString::fromUtf16(kind_.EditCaption), Tavrel::itText, 32, false) != mrOk ||
        name.isEmpty())
        return;
    // Only the text changes. The row index stays on the item, so the save sees a new name for the
    // same row and not a deletion with an addition.
    ListBox->item(index)->setText(name);
}

void TSmallMasterForm::DeleteBtnClick(QObject* /*Sender*/)
{
    const int index = ListBox->ItemIndex();
    // takeItem hands the item over to the caller, so it has to be deleted here. Its row remains in
    // shown_ with no item pointing to it, which is how the save can tell that it is gone.
    if (index >= 0)
        delete ListBox->takeItem(index);
}

// Swaps the contents of two items and leaves the item objects in place. Both indexes must be
// valid, since nothing is checked here; the two callers see to that. Moving B up in A (row 0), B
// (row 1) gives B (row 1), A (row 0): the text and the row index have to travel together, or the
// save would take the move for two renames.
void TSmallMasterForm::SwapItems(int a, int b)
{
    // The items trade places with the rows they stand for.
    QListWidgetItem* first = ListBox->item(a);
    QListWidgetItem* second = ListBox->item(b);
    const UnicodeString firstText = first->text();
    const QVariant firstRow = first->data(kShownRowRole);
    first->setText(second->text());
    first->setData(kShownRowRole, second->data(kShownRowRole));
    second->setText(firstText);
    second->setData(kShownRowRole, firstRow);
    // The moved item stays selected.
    ListBox->SetItemIndex(b);
}

void TSmallMasterForm::UpBtnClick(QObject* /*Sender*/)
{
    const int index = ListBox->ItemIndex();
    // Also covers an empty selection, whose index is -1.
    if (index > 0)
        SwapItems(index, index - 1);
}

void TSmallMasterForm::DownBtnClick(QObject* /*Sender*/)
{
    const int index = ListBox->ItemIndex();
    // The first test is needed: with nothing selected, -1 + 1 is 0 and would pass the second one
    // in any list that is not empty.
    if (index >= 0 && index + 1 < ListBox->ItemCount())
        SwapItems(index, index + 1);
}

void TSmallMasterForm::OkBtnClick(QObject* /*Sender*/)
{
    // Each name as the store will hold it (CP932), checked before the question.
    std::vector<Tavrel::StoredTextField> names;
    // Every name is reported under the list box and the edit label, as the items have no controls
    // of their own.
    for (const UnicodeString& name : Items())
        names.push_back({ListBox, QString::fromUtf16(kind_.EditLabel), name});
    if (Tavrel::RefuseUnstorableText(this, names))
        return;
    // An answer of 0 is yes; any other returns to the dialog with nothing saved.
    if (nsLib::YesNoMsgBox(this, QString::fromUtf16(kind_.SaveQuestion)) != 0)
        return;
    // Held as stored: with the look-alikes the store keeps ("〜" as "～").
    std::vector<SmallMasterItem> items;
    // With A, B, C shown, deleting B, moving C to the top and adding D gives C (2), A (0), D
    // (none). Row 1 is missing, so B was deleted.
    for (int i = 0; i < ListBox->ItemCount(); ++i) {
        const QVariant row = ListBox->item(i)->data(kShownRowRole);
        items.push_back({row.isValid() ? std::optional<std::size_t>(row.toULongLong()) : std::nullopt,
                         Tavrel::TakeLookAlikes(ListBox->Item(i))});
    }
    const vcl::FailureWatch watch;
    if (!kind_.Write(shown_, items)) {
        // The table kept its rows: so do the vector and the candidate lists.
        nsLib::FailureMsgBox(this, u"マスタの保存に失敗しました。", watch.Reason());
        return;
    }
    if (SettingChkBox) {
        // Set only after the table has been written, so a failed save leaves the option as it was
        // too.
        RateInf.*kind_.Option = SettingChkBox->Checked();
        if (kind_.OptionSavedAtOnce)
            Tavrel::SetTVCondtion();
    }
    const Tavrel::MastersLinks& links = Tavrel::GetMastersLinks();
    // Both links have the same type, so this binds to the one chosen without copying it. A link
    // may be unset, and calling an empty std::function would throw.
    const auto& refresh = kind_.RefreshesStockPlaces ? links.RefreshStockPlaceLists : links.RefreshMasterLists;
    if (refresh)
        refresh();
    SetModalResult(mrOk);
}

void TSmallMasterForm::CancelBtnClick(QObject* /*Sender*/)
{
    // Nothing has to be undone: the edits live in the list box, and the next FormShow reads the
    // table again.
    SetModalResult(mrCancel);
}

// The subclasses add nothing but their kind; behaviour that differs between the dialogs is
// selected by its fields.
TStockPlaceMasterForm::TStockPlaceMasterForm(QWidget* parent) : TSmallMasterForm(kStockPlace, parent) {}
TChargePersonMasterForm::TChargePersonMasterForm(QWidget* parent) : TSmallMasterForm(kChargePerson, parent) {}
TDelivShipmentNameMasterForm::TDelivShipmentNameMasterForm(QWidget* parent) : TSmallMasterForm(kShipmentName, parent) {}
TUnitMasterForm::TUnitMasterForm(QWidget* parent) : TSmallMasterForm(kUnit, parent) {}
TSupplierMasterForm::TSupplierMasterForm(QWidget* parent) : TSmallMasterForm(kSupplier, parent) {}
