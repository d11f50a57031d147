#pragma once
// The goods master edit form: adds one goods master record or changes one, with three photo
// or movie slots filled through the image dialog.
#include "model/PurchaseFigures.h"
#include "model/masters/GoodsMaster.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <array>
#include <memory>
#include <optional>

class QMenu;
class QAction;
class TPanel;
namespace Tavrel {
class FigureField;
class TPhotoSlots;
}

class TGoodsMasterEditForm : public TForm {
    Q_OBJECT
public:
    explicit TGoodsMasterEditForm(QWidget* parent = nullptr);
    ~TGoodsMasterEditForm() override;

    // Set by the caller: false to add, true to change EditData.
    bool IsEdit = false;
    // Edit: the record to change, replaced by the saved values only after a successful save.
    // Add: null on entry; after a successful save the new record (owned by addedData_ until
    // the caller copies it), else null.
    typGoodsMasterData* EditData = nullptr;

    TLabel* GoodsIDLbl = nullptr;
    TEdit* GoodsIDEdit = nullptr;
    TLabel* TradeNameLbl = nullptr;
    TEdit* TradeNameEdit = nullptr;
    TLabel* ProductsLbl = nullptr;
    TMemo* ProductsMemo = nullptr;
    TLabel* URLLbl = nullptr;
    TEdit* URLEdit = nullptr;
    TLabel* NoteLbl = nullptr;
    TEdit* NoteEdit = nullptr;
    TLabel* StockingFeeLbl = nullptr;
    TEdit* StockingFeeEdit = nullptr;
    TLabel* StockingTaxLbl = nullptr;
    TEdit* StockingTaxEdit = nullptr;
    TLabel* PlannedPriceLbl = nullptr;
    TEdit* PlannedPriceEdit = nullptr;
    std::array<TLabel*, 4> ExStrLbls{};
    std::array<TEdit*, 4> ExStrEdits{};
    TLabel* StockPlaceLbl = nullptr;
    TComboBox* StockPlaceEdit = nullptr;
    TLabel* SupplierNameLbl = nullptr;
    TComboBox* SupplierNameEdit = nullptr;
    TLabel* ChargePersonLbl = nullptr;
    TComboBox* ChargePersonEdit = nullptr;
    TLabel* UnitLbl = nullptr;
    TComboBox* UnitEdit = nullptr;
    TPanel* InputPanel = nullptr;
    // The stored-file references of the three slots, and the slots that show them.
    std::array<UnicodeString, 3> PhotoPaths;
    Tavrel::TPhotoSlots* PhotoSlots = nullptr;
    QMenu* PhotoPopupMenu = nullptr;
    QAction* StockImageSettingMenu = nullptr;
    QAction* ImagePathCopyMenu = nullptr;
    QAction* ViewImageMenu = nullptr;
    TButton* OKBtn = nullptr;
    TButton* SaveAndReflectBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void PhotographIntake(int slot, const UnicodeString& ref);
    void PhotographRelease(int slot);

    void FormShow(QObject* Sender);
    void FormClose();
    void OKBtnClick(QObject* Sender);
    void SaveAndReflectBtnClick(QObject* Sender);
    // The person changed the value of the price (or of the tax): the tax follows by the rules of
    // the purchase figures.
    void StockingFeeEditChange(QObject* Sender);
    void PhotoImageClick(int slot);
    void PhotoImageMouseDown(int slot, const QPoint& globalPos);
    void PhotoPopupMenuPopup();
    void StockImageSettingMenuClick();
    void ImagePathCopyMenuClick();
    void ViewImageMenuClick();
    void MoneyEditEnter(TEdit* edit);
    // Up in a one-line input or number field: to the previous control unless that one lies
    // lower on the screen or the input's candidate list is open.
    void GoodsTurnEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    // The description: Up on its first line, Tab, and Enter at its very start or on an empty
    // last line move the focus; any other Enter breaks the line.
    void ShipmentDitailEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    // The Enter whose key moved the focus on adds no line.
    void ShipmentDitailEditKeyPress(QObject* Sender, char16_t& Key);
    void DecimalPointModificationMoneyExit(TEdit* edit);

    // The slot of the photo menu last opened.
    int PopupSlot() const;

private:
    void BuildControls();
    void FillSlot(int slot, const UnicodeString& ref);
    // Whether the two required inputs are there; reports the first missing one.
    bool CheckRequired();
    typGoodsMasterData RecordFromInputs() const;
    // The change of the edited row saved, and with `reflect` written into the stock rows of its
    // goods ID in the same transaction: false, after its box, when they were not.
    bool SaveChange(typGoodsMasterData& record, bool reflect);
    // The inputs as the showing filled them: a save writes only the fields changed since.
    typGoodsMasterData shownInputs_;

    std::unique_ptr<typGoodsMasterData> addedData_;

    // The three prices: each one's figure field, and the value and text the showing gave it.
    struct PriceInput {
        TEdit* edit = nullptr;
        std::unique_ptr<Tavrel::FigureField> field;
        std::optional<nsDouble> shown;
        UnicodeString shownText;
    };
    std::array<PriceInput, 3> prices_; // 仕入, 仕入税, 予定価格
    Tavrel::PurchaseFigures figures_;
    void BuildPriceInputs();
    PriceInput* PriceOf(const QObject* edit);
    UnicodeString PriceText(const PriceInput& input, const nsDouble& value) const;
    void ShowPrice(PriceInput& input, const nsDouble& value);
};

extern TGoodsMasterEditForm* GoodsMasterEditForm;

