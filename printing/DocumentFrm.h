#pragma once
// The document editor (bills, delivery notes, estimates): a page drawn at the size it prints,
// with fixed labels kept per document kind, the date, number, customer, subject and amount
// fields, a 14-line item grid and the subtotal, tax and total boxes, which follow the typing;
// the history of saved documents on the left, the commands on top. A caller may preset its
// first item line from a shipment row and its stock row before showing it; both null otherwise.
#include "controls/BorderEdit.h"
#include "controls/WinLabel.h"
#include "controls/XnsGrid.h"
#include "foundation/nsNumber.h"
#include "model/printing/DocumentAmounts.h"
#include "model/printing/DocumentStore.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Image.h"

#include <QDate>

#include <optional>
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"

#include <QMenu>
#include <QTreeWidget>

#include <array>
#include <memory>
#include <optional>

class ClsSalesData;
class ClsStockData;
class nsResizeCtrl;

// A line or box of the page: a rectangle outline, or a filled bar when it is under 3 pixels high.
class TDocumentShape : public QWidget {
    Q_OBJECT
public:
    explicit TDocumentShape(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An image box of the page (stamp or logo): clicks and its menu go to the editor.
class TDocumentImage : public TImage {
    Q_OBJECT
public:
    using TImage::TImage;
    TNotifyEvent OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TDocumentForm : public TForm {
    Q_OBJECT
public:
    explicit TDocumentForm(QWidget* parent = nullptr);
    ~TDocumentForm() override;

    ClsSalesData* SalesData = nullptr;
    ClsStockData* StockData = nullptr;

    // Tool bar.
    TSpeedButton* BillBtn = nullptr;
    TSpeedButton* DeliveredBtn = nullptr;
    TSpeedButton* EstimateBtn = nullptr;
    TButton* PrintBtn = nullptr;
    TButton* PdfBtn = nullptr;
    TButton* NewBtn = nullptr;
    TButton* SaveBtn = nullptr;
    TButton* CompanyInfoBtn = nullptr;
    TLabel* PaperLabel = nullptr;
    TRadioButton* A4RBtn = nullptr;
    TRadioButton* B5RBtn = nullptr;
    TButton* CloseBtn = nullptr;

    // History.
    QTreeWidget* HistListView = nullptr;
    QMenu* HistMenu = nullptr;
    QAction* CopyMenu = nullptr;
    QAction* DeleteMenu = nullptr;

    // The page.
    QWidget* PagePanel = nullptr;
    TWinLabel* BillLabel = nullptr;
    TEdit* YearEdit = nullptr;
    TWinLabel* YearLabel = nullptr;
    TEdit* MonthEdit = nullptr;
    TWinLabel* MonthLabel = nullptr;
    TEdit* DayEdit = nullptr;
    TWinLabel* DayLabel = nullptr;
    TWinLabel* NumberLabel = nullptr;
    TEdit* NoEdit = nullptr;
    TEdit* NameEdit = nullptr;
    TWinLabel* HonorificTitleLabel = nullptr;
    TWinLabel* RequestLabel = nullptr;
    TWinLabel* CompanyNameLabel = nullptr;
    TWinLabel* PersonLabel = nullptr;
    TWinLabel* ZipCodeLabel = nullptr;
    TWinLabel* AddressLabel1 = nullptr;
    TWinLabel* AddressLabel2 = nullptr;
    TWinLabel* TELLabel = nullptr;
    TWinLabel* FAXLabel = nullptr;
    TWinLabel* TitleLabel = nullptr;
    TEdit* ItemEdit = nullptr;
    TDocumentImage* StampImage1 = nullptr;
    TDocumentImage* StampImage2 = nullptr;
    TWinLabel* ChargedAmountLabel = nullptr;
    TEdit* MoneyEdit = nullptr;
    TWinLabel* UnitLabel = nullptr;
    XnsGrid* Grid = nullptr;
    TWinLabel* SubTotalLabel = nullptr;
    TBorderEdit* SubtotalEdit = nullptr;
    TWinLabel* TaxLabel = nullptr;
    TBorderEdit* TaxEdit = nullptr;
    TWinLabel* TotalLabel = nullptr;
    TBorderEdit* TotalEdit = nullptr;
    TWinLabel* NoteLabel = nullptr;
    TWinLabel* TransferLabel1 = nullptr;
    TWinLabel* TransferLabel2 = nullptr;
    QWidget* LogoPanel = nullptr;
    TDocumentImage* LogoImage = nullptr;

    QMenu* StampMenu = nullptr;
    QMenu* LogoMenu = nullptr;

    // Storage (the kind's labels, the documents). Shows the settings of `kind` (0 bill,
    // 1 delivery note, 2 estimate): the kind the shared setting names at the opening and after
    // a switch, the kind the page shows when it is read again after a change of its own.
    void LoadReportLabels(int kind);
    // Writes what the person changed of the kind's labels, titles, images, logo place and
    // paper since the page showed them: what another copy stored of the others stays.
    void SaveBillLabels();
    // The kind's settings as the page shows them.
    Tavrel::DocumentLabelSettings PageSettings() const;
    UnicodeString SaveReport();
    // Saves the document, asking first when that would replace another saved document than
    // the one on the page; nothing when the person says no.
    std::optional<UnicodeString> SaveReportAsked();
    bool LoadReport(const UnicodeString& section);
    bool LoadReport(bool blank, const UnicodeString& date, const UnicodeString& customer, const UnicodeString& subject);
    void LoadReportHist();

    // The page and its amounts.
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void SetMyCompanyInfo();
    void GridDispCellStr(QObject* Sender, int ARow, int ACol, UnicodeString& DispStr);
    // The editor stands right in the number columns, as their figures do.
    void GridStartEdit(QObject* Sender, int ARow, int ACol, UnicodeString& EditStr, TImeMode& imode);
    void GridAfterEdit(QObject* Sender, int ARow, int ACol, UnicodeString& Text);
    void GridSetEditText(QObject* Sender, int ACol, int ARow, const UnicodeString& Value);
    // The current cell stands out while the grid has the focus.
    void GridEnter(QObject* Sender);
    void GridExit(QObject* Sender);
    void GridMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void GridKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void MoneyEditEnter(QObject* Sender);
    void MoneyEditExit(QObject* Sender);
    void KindBtnClick(QObject* Sender);
    void PageLabelClick(QObject* Sender);
    void DateEditDblClick(QObject* Sender);
    void StampImageClick(TDocumentImage* box);
    void LogoImageClick();
    void ClearImage(TDocumentImage* box);
    void StartLogoMove();
    // Ends a logo move when one is on: the frame hidden and the labels saved.
    void EndLogoMove();

    // Printing.
    void PrintBtnClick(QObject* Sender);

    // History and commands.
    void HistListViewClick(QTreeWidgetItem* item);
    void HistListViewColumnClick(int column);
    void CopyMenuClick(QObject* Sender);
    void DeleteMenuClick(QObject* Sender);
    void NewBtnClick(QObject* Sender);
    void SaveBtnClick(QObject* Sender);
    void CompanyInfoBtnClick(QObject* Sender);

    // The record of a history item.
    const Tavrel::DocumentHistoryRecord* HistRecord(const QTreeWidgetItem* item) const;
    int HistSortColumn() const { return sortColumn_; }
    const std::array<int, 3>& HistSortDirections() const { return sortDirections_; }
    const UnicodeString& ImagePath(const TDocumentImage* box) const;
    const nsDouble& TaxRatio() const { return figures_.TaxRatio(); }
    const nsResizeCtrl* MoveFrame() const { return moveFrame_.get(); }

    // The page's labels by their stored names, in page order.
    std::vector<TWinLabel*> PageLabels() const;

private:
    void BuildControls();
    void BuildPage();
    void BuildHistory();
    TWinLabel* PlaceLabel(const char16_t* name, const vcl::TBounds& bounds, int fontPixels, const UnicodeString& text,
                          const UnicodeString& hint, bool fixedPitch = false);
    TEdit* PlaceField(const char16_t* name, const vcl::TBounds& bounds, int fontPixels, int maxLength, bool bold = false);
    TBorderEdit* PlaceTotal(const char16_t* name, const vcl::TBounds& bounds);
    TDocumentShape* PlaceShape(const vcl::TBounds& bounds);
    void ConnectFieldKeys(TEdit* edit);
    void FieldKeyDown(QWidget* field, Word& Key);
    UnicodeString FormatValue(int value, const nsDouble& number) const;
    // The person's text in a subtotal, tax or total box.
    void TotalBoxChanged(TBorderEdit* box);
    // Leaving a subtotal, tax or total box the person typed into.
    void TotalBoxExit(TBorderEdit* box);
    // Shows the figures a change set anew (Tavrel::DocumentFigures::Changed) on the grid's
    // item row and in the boxes.
    void ShowFigures(unsigned changed, int row);
    void ShowImage(TDocumentImage* box, const UnicodeString& path);
    void ColourKindButtons();
    Tavrel::DocumentSheet Sheet();
    void ShowSheet(const Tavrel::DocumentSheet& sheet);
    void FillHistItems();
    void SelectHistSection(const UnicodeString& section);
    void PresetShipmentRow();
    UnicodeString PickBitmap(const UnicodeString& current);

    std::unique_ptr<nsResizeCtrl> moveFrame_;
    std::vector<Tavrel::DocumentHistoryRecord> history_;
    std::vector<TWinLabel*> pageLabels_;
    std::vector<UnicodeString> designTexts_; // by the index of pageLabels_
    std::array<QString, 3> imagePaths_; // stamp 1, stamp 2, logo
    QPoint logoDesign_{384, 620};
    // The page's figures: the grid and the boxes show them, the person's changes go to them.
    Tavrel::DocumentFigures figures_;
    Tavrel::DocumentSystemSettings system_;
    // The kind the page shows and its settings as the page showed them when it read them or
    // last saved them.
    int shownKind_ = 0;
    Tavrel::DocumentLabelSettings shownLabels_;
    int sortColumn_ = 0;
    std::array<int, 3> sortDirections_{-1, 1, 1};
    TDocumentImage* menuImage_ = nullptr;
    bool computing_ = false;
    // The saved document the page shows (opened or saved last); empty for a new page.
    UnicodeString shownSection_;
    // What that section held when it was opened or saved here: another window or copy that
    // saved over it since is asked about before this page overwrites it.
    std::optional<Tavrel::DocumentSheet> shownStored_;
    QDate shownStoredDay_;
    void NoteShownStored(const UnicodeString& section);
};

extern TDocumentForm* DocumentForm;
