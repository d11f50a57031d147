/*
 * Fills the inputs from a goods master record, keeps the tax in step with the price, runs the
 * photo slots and writes the result to the database. The caller sets IsEdit and EditData before
 * FormShow, which fills the inputs and then takes a snapshot of them; a later change is saved by
 * comparison with that snapshot. Price edits pass through the figure fields into figures_, which
 * proposes the tax. Both save buttons check the inputs, gather them into a record and close the
 * form only when the database took it.
 */
#include "masters/GoodsMasterEditFrm.h"

#include "controls/FigureField.h"
#include "controls/MemoEnterKey.h"
#include "foundation/KeyFilters.h"
#include "foundation/UnstorableTextBox.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "imaging/ImageFrm.h"
#include "imaging/PhotoSlots.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/MediaType.h"
#include "model/imaging/Thumbnail.h"
#include "model/masters/GoodsMasterView.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/TabStops.h"
#include "platform/vcl/Trim.h"
#include "platform/vcl/VirtualKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTextCursor>

using namespace Qt::StringLiterals;

TGoodsMasterEditForm* GoodsMasterEditForm = nullptr;

namespace {

// How long a new movie may take to start before its intake counts as failed.
constexpr int kIntakeWaitMs = 10000;

// Red goes into the lowest byte: Rgb(255, 255, 176) gives 0xB0FFFF.
constexpr TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

} // namespace

TGoodsMasterEditForm::TGoodsMasterEditForm(QWidget* parent) : TForm(parent)
{
    // The controls come first: BuildPriceInputs copies the edit pointers, which are null until the
    // controls exist.
    BuildControls();
    BuildPriceInputs();
}

// Defined here, where FigureField is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TGoodsMasterEditForm::~TGoodsMasterEditForm() = default;

// ---- showing

void TGoodsMasterEditForm::FormShow(QObject* /*Sender*/)
{
    // The titles are read again at each showing. The same column numbers name the inputs in the
    // messages of CheckRequired, so a label and its message agree.
    GoodsIDLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(0));
    TradeNameLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(1));
    ProductsLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(2));
    URLLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(3));
    NoteLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(4));
    StockingFeeLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(5));
    StockingTaxLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(6));
    PlannedPriceLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(7));
    for (int i = 0; i < 4; ++i)
        ExStrLbls[static_cast<std::size_t>(i)]->SetCaption(Tavrel::GoodsMasterColumnTitle(8 + i));
    StockPlaceLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(12));
    SupplierNameLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(13));
    ChargePersonLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(14));
    UnitLbl->SetCaption(Tavrel::GoodsMasterColumnTitle(15));

    // The name is a member pointer, so one lambda serves masters of different record types. The
    // text is put back after the clearing, so a refill changes the choices and not the input.
    const auto fill = [](TComboBox* box, const auto& master, auto name) {
        const UnicodeString kept = box->Text();
        box->ClearItems();
        for (const auto& entry : master)
            box->AddItem(entry.*name);
        box->SetText(kept);
    };
    fill(UnitEdit, UnitNameMaster, &typUnitNameMaster::単位);
    fill(ChargePersonEdit, ChargePersonMaster, &typChargePersonMaster::担当者);
    fill(SupplierNameEdit, SupplierMaster, &typSupplierMaster::仕入先);
    fill(StockPlaceEdit, StockPlaceMaster, &typStockPlaceMaster::保管場所);

    SaveAndReflectBtn->SetVisible(IsEdit);
    // Frees the record of the previous add. The caller must have copied it by now, and EditData
    // must not still point to it when a change is to be shown.
    addedData_.reset();
    // IsEdit without a record counts as an add, here and in OKBtnClick.
    const bool edit = IsEdit && EditData;
    const typGoodsMasterData shown = edit ? *EditData : typGoodsMasterData{};
    if (!edit)
        EditData = nullptr;
    SetCaption(edit ? u"商品マスタ編集"_s : u"商品マスタ追加"_s);
    // The goods ID names the row that a change writes, so it can be typed only for an add.
    GoodsIDEdit->SetReadOnly(edit);
    GoodsIDEdit->SetColor(edit ? Rgb(217, 217, 217) : clWindow);
    GoodsIDEdit->SetText(shown.GoodsID);
    TradeNameEdit->SetText(shown.TradeName);
    ProductsMemo->SetText(shown.PrdExplan);
    URLEdit->SetText(shown.URL);
    NoteEdit->SetText(shown.Note);
    // The prices stand as stored (the tax given at another rate, more decimals than shown) until
    // the person changes one; new stock starts empty and follows today's rules.
    const nsDouble storedPrices[] = {shown.StockingFee, shown.StockingTax, shown.PlannedPrice};
    for (std::size_t i = 0; i < prices_.size(); ++i) {
        // The form is reused between showings: without the reset, an add would still treat the
        // price of the record shown before as a stored one.
        PriceInput& input = prices_[i];
        input.shown.reset();
        if (edit) {
            input.shown = storedPrices[i];
            input.shownText = Tavrel::GoodsMasterPriceText(storedPrices[i]);
        }
        input.field->Show(storedPrices[i], Tavrel::GoodsMasterPriceText(storedPrices[i]));
    }
    // figures_ starts from the same fee and tax as the fields, with the other four figures unset.
    // Left out, the figures of the record shown before would steer the next tax proposal.
    if (edit)
        figures_.ShowStored({shown.StockingFee, shown.StockingTax, {}, {}, {}, {}});
    else
        figures_.StartNew({});
    const UnicodeString typGoodsMasterData::*exStrs[] = {&typGoodsMasterData::ExStr1, &typGoodsMasterData::ExStr2,
                                                         &typGoodsMasterData::ExStr3, &typGoodsMasterData::ExStr4};
    for (std::size_t i = 0; i < 4; ++i)
        ExStrEdits[i]->SetText(shown.*exStrs[i]);
    StockPlaceEdit->SetText(shown.StockPlace);
    SupplierNameEdit->SetText(shown.SupplierName);
    ChargePersonEdit->SetText(shown.ChargePerson);
    UnitEdit->SetText(shown.Unit);
    // Pale yellow marks a change, pale red an add.
    InputPanel->SetColor(edit ? Rgb(255, 255, 176) : Rgb(255, 221, 221));
    const UnicodeString refs[] = {shown.Photo1, shown.Photo2, shown.Photo3};
    // An add passes empty references, which clears what the slots showed last time.
    for (int slot = 0; slot < 3; ++slot)
        FillSlot(slot, edit ? refs[slot] : UnicodeString());
    // Taken last, once the texts, prices and photo references are in place, and read back from the
    // inputs rather than copied from EditData. What RecordFromInputs does to a text then happens
    // on both sides of the comparison: a stored trade name "ABC " is "ABC" in the snapshot and in
    // the save, and does not count as changed.
    shownInputs_ = RecordFromInputs();
    (edit ? static_cast<QWidget*>(TradeNameEdit) : GoodsIDEdit)->setFocus();
}

void TGoodsMasterEditForm::FillSlot(int slot, const UnicodeString& ref)
{
    const auto i = static_cast<std::size_t>(slot);
    // The reference is kept before the file is looked at, so a missing file does not lose it at
    // the next save.
    PhotoPaths[i] = ref;
    PhotoSlots->ClearPicture(slot);
    if (ref.isEmpty()) {
        PhotoSlots->CloseMovie(slot);
        PhotoSlots->UnsetLabels[i]->SetVisible(true);
        return;
    }
    const UnicodeString full = Tavrel::GetImageFullPath(ref);
    PhotoSlots->UnsetLabels[i]->SetVisible(false);
    // The kind is told by the file extension alone; whatever is not a movie is shown through its
    // thumbnail.
    if (Tavrel::GetMediaType(Tavrel::ExtractFileExt(full)) == Tavrel::mtMovie) {
        // A missing movie keeps its reference without a picture; the other slots still fill.
        if (full.isEmpty() || !QFile::exists(full)) {
            PhotoSlots->CloseMovie(slot);
            return;
        }
        PhotoSlots->PlayMovie(slot, full);
        return;
    }
    // The slot may still be playing a movie from before, which has to end before a still picture
    // takes its place.
    PhotoSlots->CloseMovie(slot);
    PhotoSlots->ShowThumbnail(slot, full);
}

void TGoodsMasterEditForm::FormClose()
{
    // The form and its slots outlive a showing, so movies started by FillSlot or by an intake are
    // ended here.
    for (int slot = 0; slot < Tavrel::TPhotoSlots::kCount; ++slot)
        PhotoSlots->CloseMovie(slot);
}

// ---- the image dialog's answers

void TGoodsMasterEditForm::PhotographIntake(int slot, const UnicodeString& ref)
{
    if (!Tavrel::TPhotoSlots::IsSlot(slot))
        return;
    const UnicodeString full = Tavrel::GetImageFullPath(ref);
    const int type = Tavrel::GetMediaType(Tavrel::ExtractFileExt(ref));
    if (type == Tavrel::mtImage) {
        // Read before the slot is touched: when the file gives no picture, the slot goes on
        // showing what it had and its reference is not replaced.
        const QImage picture = Tavrel::ReadSlotPicture(full);
        if (picture.isNull()) {
            nsLib::ErrMsgBox(this, u"写真の取り込みに失敗しました");
            return;
        }
        PhotoSlots->CloseMovie(slot);
        PhotoSlots->ShowPicture(slot, picture);
        PhotoSlots->Keep(slot, ref);
        return;
    }
    // Any type other than an image is taken in as a movie. It has to start within the waiting time
    // and yield a thumbnail before Keep is called; on a failure the slot's player is closed and
    // the new reference is not kept.
    const bool playing = PhotoSlots->PlayMovieTakenIn(slot, full, kIntakeWaitMs);
    // The thumbnail comes from the movie's first frame, not from the screen.
    if (PhotoSlots->Players[static_cast<std::size_t>(slot)]->Failed() || !playing ||
        !Tavrel::MakeSmallImageFullPath(Tavrel::GetSmallImageFullPath(full), full)) {
        PhotoSlots->CloseMovie(slot);
        nsLib::ErrMsgBox(this, u"動画の取り込みに失敗しました");
        return;
    }
    PhotoSlots->Keep(slot, ref);
}

void TGoodsMasterEditForm::PhotographRelease(int slot)
{
    PhotoSlots->Release(slot);
}

// ---- photo clicks and menu

void TGoodsMasterEditForm::PhotoImageClick(int slot)
{
    // The dialog answers through the two lambdas, which bring the slot number back with them. Both
    // hold this, so the form must live as long as they can be called.
    PhotoSlots->ShowDialog(
        slot, this, true, [this](int s, const UnicodeString& ref) { PhotographIntake(s, ref); },
        [this](int s) { PhotographRelease(s); });
}

void TGoodsMasterEditForm::PhotoImageMouseDown(int slot, const QPoint& globalPos)
{
    if (!Tavrel::TPhotoSlots::IsSlot(slot))
        return;
    // The slot is noted before the menu is prepared, because PhotoPopupMenuPopup and later the
    // chosen menu action read it from there.
    PhotoSlots->PopupSlot = slot;
    PhotoPopupMenuPopup();
    PhotoPopupMenu->popup(globalPos);
}

int TGoodsMasterEditForm::PopupSlot() const
{
    return PhotoSlots->PopupSlot;
}

void TGoodsMasterEditForm::PhotoPopupMenuPopup()
{
    const bool picture = PhotoSlots->HasPicture(PopupSlot());
    // Copying and viewing need a picture. The setting entry is left alone, since it is the way to
    // fill an empty slot.
    ImagePathCopyMenu->setEnabled(picture);
    ViewImageMenu->setEnabled(picture);
}

void TGoodsMasterEditForm::StockImageSettingMenuClick()
{
    PhotoImageClick(PopupSlot());
}

void TGoodsMasterEditForm::ImagePathCopyMenuClick()
{
    PhotoSlots->CopyPath(PopupSlot());
}

void TGoodsMasterEditForm::ViewImageMenuClick()
{
    // Checked again although the menu disables the entry, so the handler does not depend on the
    // menu's state. ImageForm is a global pointer that may be null.
    if (!ImageForm || !PhotoSlots->HasPicture(PopupSlot()))
        return;
    Tavrel::ShowSlotPicture(*ImageForm->Image, PhotoSlots->FullPicture(PopupSlot()));
    ImageForm->ShowModal();
}

// ---- numbers

void TGoodsMasterEditForm::BuildPriceInputs()
{
    // The order fixes the indexes used elsewhere: 0 is the fee, 1 the tax and 2 the planned price.
    // StockingFeeEditChange and RecordFromInputs rely on it.
    TEdit* const edits[] = {StockingFeeEdit, StockingTaxEdit, PlannedPriceEdit};
    for (std::size_t i = 0; i < prices_.size(); ++i) {
        PriceInput& input = prices_[i];
        input.edit = edits[i];
        Tavrel::FigureField::Changed changed;
        // The planned price gets no callback, as the tax does not depend on it. The edit pointer
        // is copied into the lambda because the lambda outlives this loop.
        if (input.edit != PlannedPriceEdit)
            changed = [this, edit = input.edit](const nsDouble&) { StockingFeeEditChange(edit); };
        input.field = std::make_unique<Tavrel::FigureField>(input.edit, std::move(changed));
    }
}

void TGoodsMasterEditForm::StockingFeeEditChange(QObject* Sender)
{
    const PriceInput* input = PriceOf(Sender);
    if (!input)
        return;
    figures_.SetRules(Tavrel::PurchaseFigures::Rules::Of(RateInf)); // the options may have changed
    // The figures are told which of the two was changed: a fee leads to a proposed tax, while a
    // typed tax is entered as the tax itself.
    figures_.Set(input->edit == StockingFeeEdit ? Tavrel::PurchaseFigures::Fee : Tavrel::PurchaseFigures::Tax,
                 input->field->Value());
    // A new price proposes today's tax; the stored price brings back the stored tax.
    PriceInput& tax = prices_[1];
    const nsDouble value = figures_.Value(Tavrel::PurchaseFigures::Tax);
    // The tax box is rewritten only when its value differs, so a tax being typed keeps its text as
    // long as the figures agree with it.
    if (value.value != tax.field->Value().value)
        ShowPrice(tax, value);
}

TGoodsMasterEditForm::PriceInput* TGoodsMasterEditForm::PriceOf(const QObject* edit)
{
    // A control that is not one of the prices gives null, and the callers then leave the figures
    // and the text alone.
    for (PriceInput& input : prices_) {
        if (input.edit == edit)
            return &input;
    }
    return nullptr;
}

UnicodeString TGoodsMasterEditForm::PriceText(const PriceInput& input, const nsDouble& value) const
{
    // A stored price is written as the showing wrote it, its stored decimals standing behind.
    if (input.shown && input.shown->value == value.value)
        return input.shownText;
    // Any other price whole, with at least two decimals (a tax proposed at more reads as it is).
    const int decimals = input.edit == StockingTaxEdit ? std::max(2, static_cast<int>(RateInf.RATEACCURACY01)) : 2;
    // With RATEACCURACY01 at 3 a tax is written with at least three decimals; at 0 it still gets
    // two. The fee and the planned price stay at two.
    return nsDouble::SetConmma(Tavrel::FigureEditingText(value, decimals));
}

void TGoodsMasterEditForm::ShowPrice(PriceInput& input, const nsDouble& value)
{
    // Value and text are handed over separately, so a shortened text does not shorten the value
    // that the save reads from the field.
    input.field->Show(value, PriceText(input, value));
}

void TGoodsMasterEditForm::MoneyEditEnter(TEdit* edit)
{
    // Without separators, with every decimal the value has: entering changes no price.
    if (PriceInput* input = PriceOf(edit)) {
        const nsDouble value = input->field->Value();
        input->field->Show(value, Tavrel::FigureEditingText(value, 2));
    }
    // Selected after the rewrite, so that typing replaces the new text. An edit that is not a
    // price is selected too.
    edit->SelectAll();
}

void TGoodsMasterEditForm::DecimalPointModificationMoneyExit(TEdit* edit)
{
    // A typed price is cut to two decimals, a change the tax follows; a price not touched, or
    // typed as stored, stands whole.
    if (PriceInput* input = PriceOf(edit)) {
        // The cut goes through the display text and back: the value is written by
        // GoodsMasterPriceText and that text is read again as a number, so the kept value is the
        // one the person sees. Passing input->shown lets Leave recognise the stored price and
        // spare it the cut.
        input->field->Leave(
            input->shown, [](const nsDouble& value) { return nsDouble(Tavrel::GoodsMasterPriceText(value)); },
            [this, input](const nsDouble& value) { return PriceText(*input, value); });
    }
}

// ---- keys

void TGoodsMasterEditForm::GoodsTurnEditKeyDown(QObject* Sender, Word& Key, TShiftState /*Shift*/)
{
    auto* const input = qobject_cast<QWidget*>(Sender);
    if (!input)
        return;
    if (Key == VK_RETURN) {
        // Enter is used up even when no next control takes the focus, so the input does not handle
        // it as well.
        static_cast<void>(vcl::FocusNextTabStop(*this, true));
        Key = 0;
        return;
    }
    if (Key != VK_UP)
        return;
    // With its list open, a combo box needs Up to walk through the candidates.
    if (const auto* box = qobject_cast<const QComboBox*>(input); box && box->view()->isVisible())
        return;
    // The key is cleared only when the focus moved; otherwise the input handles Up itself.
    if (vcl::FocusTabStopAbove(*this, *input))
        Key = 0;
}

void TGoodsMasterEditForm::ShipmentDitailEditKeyDown(QObject* /*Sender*/, Word& Key, TShiftState Shift)
{
    // Enter is settled first; the rest deals with Up and Tab.
    if (Tavrel::MoveOnFromMemoByEnter(*this, *ProductsMemo, Key, Shift))
        return;
    bool forward = true;
    if (Key == VK_UP) {
        // Blocks are paragraphs, not screen lines: in a long first paragraph that wraps, Up leaves
        // the memo from its wrapped lines too.
        if (ProductsMemo->textCursor().blockNumber() != 0)
            return;
        forward = false;
    } else if (Key == VK_TAB) {
        // Tab with Shift or Ctrl is left to the usual handling; only the plain key moves forward
        // here.
        if (Shift & (ssShift | ssCtrl))
            return;
    } else {
        return;
    }
    // Cleared so that the memo neither inserts the tab nor moves its cursor.
    Key = 0;
    static_cast<void>(vcl::FocusNextTabStop(*this, forward));
}

void TGoodsMasterEditForm::ShipmentDitailEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    Tavrel::DropEnterThatLeftMemo(*ProductsMemo, Key);
}

// ---- saving

bool TGoodsMasterEditForm::CheckRequired()
{
    // Tested trimmed because the record stores the ID trimmed: an ID of blanks alone would be
    // saved empty.
    if (GoodsIDEdit->Text().trimmed().isEmpty()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", Tavrel::GoodsMasterColumnTitle(0));
        GoodsIDEdit->setFocus();
        return false;
    }
    if (TradeNameEdit->Text().isEmpty()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", Tavrel::GoodsMasterColumnTitle(1));
        TradeNameEdit->setFocus();
        return false;
    }
    // Every text the save stores: the store holds CP932 only.
    const auto title = Tavrel::GoodsMasterColumnTitle;
    // RefuseUnstorableText answers true when it refused a text, hence the negation. Each entry
    // gives the input, its title and its text. A text input added to RecordFromInputs needs an
    // entry here as well.
    return !Tavrel::RefuseUnstorableText(
        this, {{GoodsIDEdit, title(0), GoodsIDEdit->Text()},
               {TradeNameEdit, title(1), TradeNameEdit->Text()},
               {ProductsMemo, title(2), ProductsMemo->Text()},
               {URLEdit, title(3), URLEdit->Text()},
               {NoteEdit, title(4), NoteEdit->Text()},
               {ExStrEdits[0], title(8), ExStrEdits[0]->Text()},
               {ExStrEdits[1], title(9), ExStrEdits[1]->Text()},
               {ExStrEdits[2], title(10), ExStrEdits[2]->Text()},
               {ExStrEdits[3], title(11), ExStrEdits[3]->Text()},
               {StockPlaceEdit, title(12), StockPlaceEdit->Text()},
               {SupplierNameEdit, title(13), SupplierNameEdit->Text()},
               {ChargePersonEdit, title(14), ChargePersonEdit->Text()},
               {UnitEdit, title(15), UnitEdit->Text()}});
}

// Serves both the snapshot of FormShow and the save, so the two are read in the same way. A new
// input has to be added here and filled before the snapshot, or its edits never reach the row.
typGoodsMasterData TGoodsMasterEditForm::RecordFromInputs() const
{
    typGoodsMasterData record;
    record.GoodsID = GoodsIDEdit->Text().trimmed();
    record.TradeName = TradeNameEdit->Text().trimmed();
    record.PrdExplan = ProductsMemo->Text();
    record.URL = URLEdit->Text();
    record.Note = NoteEdit->Text();
    // Prices come from the fields' values and not from the texts, so decimals that are not
    // displayed are kept.
    record.StockingFee = prices_[0].field->Value();
    record.StockingTax = prices_[1].field->Value();
    record.PlannedPrice = prices_[2].field->Value();
    record.Photo1 = PhotoPaths[0];
    record.Photo2 = PhotoPaths[1];
    record.Photo3 = PhotoPaths[2];
    record.ExStr1 = ExStrEdits[0]->Text();
    record.ExStr2 = ExStrEdits[1]->Text();
    record.ExStr3 = ExStrEdits[2]->Text();
    record.ExStr4 = ExStrEdits[3]->Text();
    record.StockPlace = StockPlaceEdit->Text();
    record.SupplierName = SupplierNameEdit->Text();
    record.ChargePerson = ChargePersonEdit->Text();
    record.Unit = UnitEdit->Text();
    return record;
}

void TGoodsMasterEditForm::OKBtnClick(QObject* /*Sender*/)
{
    if (!CheckRequired())
        return;
    typGoodsMasterData record = RecordFromInputs();
    if (IsEdit && EditData) {
        // On a failure the modal result stays unset, so the form remains open with the inputs as
        // typed.
        if (!SaveChange(record, false))
            return;
        // The caller's record changes only once the database holds the values.
        *EditData = record;
        SetModalResult(mrOk);
        return;
    }
    // Whether the goods ID is taken is decided inside the insert's transaction: another copy
    // may add it while this form is open, or at the very moment of this save.
    const vcl::FailureWatch watch;
    // Only Added goes on below. After Exists or Failed the form stays open, and the person can
    // correct the input or try again.
    switch (Tavrel::AddGoodsMaster(record)) {
    case Tavrel::GoodsMasterAdd::Added:
        break;
    case Tavrel::GoodsMasterAdd::Exists:
        nsLib::ErrMsgBox(this, u"商品マスタには、%s[%s]が既に存在します。", Tavrel::GoodsMasterColumnTitle(0),
                         record.GoodsID);
        return;
    case Tavrel::GoodsMasterAdd::Failed:
        EditData = nullptr;
        nsLib::FailureMsgBox(this, u"商品マスタの追加に失敗しました。", watch.Reason());
        return;
    }
    // The local record ends with this handler, so a copy is kept for the caller. It lives until
    // the next FormShow or the end of the form.
    addedData_ = std::make_unique<typGoodsMasterData>(record);
    EditData = addedData_.get();
    SetModalResult(mrOk);
}

void TGoodsMasterEditForm::SaveAndReflectBtnClick(QObject* /*Sender*/)
{
    if (!IsEdit || !EditData || !CheckRequired())
        return;
    // YesNoMsgBox gives 0 for yes; with any other answer nothing is written.
    if (nsLib::YesNoMsgBox(this, u"商品マスタと同時に在庫情報も更新してもよろしいですか。\n"
                                 u"商品マスタの商品IDに一致する在庫情報が更新されます。\n写真は更新されません。") != 0)
        return;
    typGoodsMasterData record = RecordFromInputs();
    // The reflect flag is the difference from a plain save: the stock rows are written together
    // with the master row.
    if (!SaveChange(record, true))
        return;
    *EditData = record;
    SetModalResult(mrOk);
}

bool TGoodsMasterEditForm::SaveChange(typGoodsMasterData& record, bool reflect)
{
    // The fields the person left alone keep what the row holds now: another copy may have
    // changed them since the window was shown. The record becomes the row as written. The
    // reflect into the stock rows rides on the same transaction: when it fails, the master
    // stays as it was too.
    const vcl::FailureWatch watch;
    // The update works on a copy, so after a failure the caller's record still holds the inputs,
    // and the message below can name its goods ID.
    typGoodsMasterData written = record;
    // Starts as Failed, so a transaction that never runs the lambda ends in the general failure
    // message.
    auto change = Tavrel::GoodsMasterChange::Failed;
    bool reflectFailed = false;
    const bool stored = Tavrel::WriteInTransaction(DB, [&] {
        change = Tavrel::UpdateChangedGoodsMaster(shownInputs_, written);
        // Returning false makes WriteInTransaction give up the write. When the row is gone or the
        // update failed, the stock rows are not touched.
        if (change != Tavrel::GoodsMasterChange::Written)
            return false;
        // The stock rows get the record as written, including values merged from the row, and not
        // the inputs alone. Without reflect the second call is skipped and the flag stays false.
        reflectFailed = reflect && !Tavrel::UpdateStockInfFromGoodsMaster(&written);
        return !reflectFailed;
    });
    if (stored) {
        record = written;
        return true;
    }
    // Asked before the switch, because change is Written in this case too and would lead to the
    // message about the master.
    if (reflectFailed) {
        nsLib::FailureMsgBox(this, u"在庫情報の更新に失敗しました。", watch.Reason());
        return false;
    }
    switch (change) {
    case Tavrel::GoodsMasterChange::Written:
        break; // the commit failed
    case Tavrel::GoodsMasterChange::Gone:
        nsLib::ErrMsgBox(this, u"指定の%s[%s]の商品マスタは他のTavrelによって削除されました。",
                         Tavrel::GoodsMasterColumnTitle(0), vcl::Trim(record.GoodsID));
        return false;
    case Tavrel::GoodsMasterChange::Failed:
        break;
    }
    // Reached when the update failed, when the transaction did not run, or when the update
    // succeeded but the commit did not. The watch was set up before the transaction, so it can
    // give the reason for any of them.
    nsLib::FailureMsgBox(this, u"商品マスタの更新に失敗しました。", watch.Reason());
    return false;
}
