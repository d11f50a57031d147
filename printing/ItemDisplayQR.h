#pragma once
// The item tag report: an A4 sheet of label columns and rows, one label per copy of each
// stock row of the main window's list, each with a title, four captioned values, the
// barcode of its code and a free text line. The sizes are millimetres of the item tag
// setting; every label is also handed to the page recorder for the PDF file. The form is
// never shown.
#include "model/printing/PrintSettings.h"
#include "platform/report/QRepPDF.h"
#include "platform/report/QuickRep.h"
#include "platform/vcl/Forms.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class ClsStockData;
class TBarImage;

class TItemDisplayQRForm : public TForm {
    Q_OBJECT
public:
    // The most labels one preparation lays out: each label holds its own barcode picture
    // and printables on every page, so a larger range is refused before it is prepared.
    static constexpr long long kMaxLabels = 10000;

    explicit TItemDisplayQRForm(QWidget* parent = nullptr);
    ~TItemDisplayQRForm() override;

    void FormCreate(QObject* Sender);
    void ItemDisplayQuickRepBeforePrint();
    void ItemDisplayQuickRepNeedData(bool& moreData);
    void ItemDisplayQuickRepStartPage();
    void ItemDisplayQuickRepEndPage();
    void ItemDisplayQuickRepAfterPrint();

    // The labels the range of the setting gives, counted up to `limit` (the count stops
    // there): the test before a preparation.
    long long CountLabels(long long limit) const;
    // The rows a setting prints (its range, its row choice) whose code its barcode type
    // cannot show: all counted, the goods numbers of the first `keep` kept, in list order.
    struct Unencodable {
        long long count = 0;
        QStringList first;
    };
    Unencodable UnencodableCodes(const typItemDisplayPrintSetting& setting, int keep);
    // The labels one stock row gives under the setting's count type.
    static long long CopiesOf(const ClsStockData* stock, bool onePerItem);

    std::unique_ptr<TQuickRep> ItemDisplayQuickRep;
    TQRBand* PrintBand = nullptr;
    std::array<TQRShape*, 7> H_1{}; // H_1_1 ... H_1_7
    TQRShape* V_1 = nullptr;
    TQRLabel* TitleLabel_1 = nullptr;
    TQRLabel* L_1_1 = nullptr;
    TQRLabel* L_1_2 = nullptr;
    TQRLabel* L_1_3 = nullptr;
    TQRLabel* L_1_4 = nullptr;
    TQRLabel* L_1_5 = nullptr;
    TQRLabel* T_1_1 = nullptr;
    TQRLabel* T_1_2 = nullptr;
    TQRLabel* T_1_3 = nullptr;
    TQRLabel* T_1_4 = nullptr;
    TQRImage* Bar_1 = nullptr;
    // The barcode's human-readable line, under its bars.
    TQRLabel* BarText_1 = nullptr;
    TBarImage* BarImage = nullptr;

    nsQRepPDF QRepPDF;

    // The label state of a preparation: the rows of the list printed, and CurRow and LastRow
    // places among them.
    std::vector<int> PrintedRows;
    int CurRow = 0;
    int LastRow = -1;
    long long CopyCnt = 0;
    long long LabelCnt = 0;

private:
    // The rows of the list the labels are printed for: every row, or the selected ones.
    static std::vector<int> Range(bool selectionOnly);
    static const ClsStockData* StockOfRow(int row);
    // The goods number or goods ID the label's fourth row and barcode show.
    static UnicodeString CodeOf(const ClsStockData& stock, int row4Data);
    void LayOut();
    struct Bars {
        QImage picture; // null when the type cannot show the code
        UnicodeString text; // the human-readable line
    };
    const Bars& BarPicture(const UnicodeString& code);
    Bars DrawBarPicture(const UnicodeString& code);
    int PixelsX(double mm) const;
    int PixelsY(double mm) const;

    // The pictures drawn for the codes of one barcode type: the PDF road prepares twice,
    // and a code printed on several labels is drawn once.
    std::unordered_map<QString, Bars> barPictures_;
    int barPicturesType_ = -1;
    int barPicturesHeight_ = -1;
};

extern TItemDisplayQRForm* ItemDisplayQRForm;
