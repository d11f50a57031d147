#pragma once
// The item tag print dialog: which stock rows, how many labels per row, the barcode type,
// the tag-form sheet in millimetres and the label texts; previews and prints the tag report
// or writes it as a PDF file. Every choice is stored per project at each print request.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/StdCtrls.h"

#include "controls/BarcodeSymbology.h"
#include "model/printing/PrintSettings.h"

#include <QImage>

#include <array>

class TItemDisplayPrintForm : public TForm {
    Q_OBJECT
public:
    // The barcode types by list position.
    static constexpr std::array<TBarTypes, 10> kBarTypes{cbarCODE128, cbarCODE39, cbarCODE93, cbarCTF, cbarIATA,
                                                         cbarITF,     cbarJAN,    cbarMATRIX, cbarNW7, cbarUPC};

    explicit TItemDisplayPrintForm(QWidget* parent = nullptr);
    ~TItemDisplayPrintForm() override;

    TImage* Image1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TRadioButton* AllDataRBtn = nullptr;
    TRadioButton* SelDataRBtn = nullptr;
    TGroupBox* GroupBox5 = nullptr;
    TRadioButton* StockNumPrintRBtn = nullptr;
    TRadioButton* OnePrintRBtn = nullptr;
    TGroupBox* GroupBox6 = nullptr;
    TComboBox* BarTypeCBox = nullptr;
    TLabel* UnencodableLabel = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TLabel* PaperLabel = nullptr;
    TEdit* ColNumEdit = nullptr;
    TEdit* RowNumEdit = nullptr;
    TEdit* TopMarginEdit = nullptr;
    TEdit* LeftMarginEdit = nullptr;
    TEdit* LabelWidthEdit = nullptr;
    TEdit* LabelHeightEdit = nullptr;
    TEdit* LabelToLabelWidthEdit = nullptr;
    TEdit* LabelToLabelHeightEdit = nullptr;
    TGroupBox* GroupBox4 = nullptr;
    TEdit* Title1Edit = nullptr;
    TEdit* Title2Edit = nullptr;
    TGroupBox* GroupBoxof3 = nullptr;
    TEdit* Title3Edit = nullptr;
    TRadioButton* NoteRBtn = nullptr;
    TRadioButton* Keihi1RBtn = nullptr;
    TRadioButton* Keihi2RBtn = nullptr;
    TGroupBox* GroupBoxof4 = nullptr;
    TEdit* Title4Edit = nullptr;
    TRadioButton* GoodsTurnRBtn = nullptr;
    TRadioButton* GoodsIDRBtn = nullptr;
    TEdit* Title5Edit = nullptr;
    TEdit* Title6Edit = nullptr;
    TButton* StockListPDFBtn = nullptr;
    TButton* StockListPrintBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    void DispData();
    void SaveExcelOutitems();
    void StockListPrintBtnClick(QObject* Sender);
    bool SetControlEnabled(bool enabled);
    void CancelBtnClick(QObject* Sender);
    // Says under the barcode type how many of the rows to print it cannot show, and the
    // first of them; empty when it shows every one.
    void ShowUnencodable();

    // The picture of Image1: the tag-form sheet with its measures A to F, and one label
    // with its rows.
    static QImage LayoutPicture();

private:
    void BuildControls();
    // False, after its box, when the sheet has no row or no column to place a label in or the
    // range gives more labels than one preparation takes.
    bool CanPrepare();
    // True when every row to print gets its barcode, or the person agrees, asked, to print
    // the tags of the rows the chosen type cannot show without bars.
    bool AcceptTagsWithoutBars();
    // The dialog's choices into a setting, nothing stored.
    void TakeChoices(typItemDisplayPrintSetting& s) const;

    // The settings as the dialog read them or last saved them.
    typItemDisplayPrintSetting shown_;
};

extern TItemDisplayPrintForm* ItemDisplayPrintForm;
