#pragma once
// The report behind the document editor's printing: one title band onto which the editor
// copies its page, printable by printable, before every print; the same page is previewed,
// printed, or recorded for the PDF writer. The form is never shown.
#include "platform/report/QRepPDF.h"
#include "platform/report/QuickRep.h"
#include "platform/vcl/Forms.h"

#include <memory>

class TSeikyuPrintForm : public TForm {
    Q_OBJECT
public:
    explicit TSeikyuPrintForm(QWidget* parent = nullptr);
    ~TSeikyuPrintForm() override;

    // Frees every printable of the band and clears the recorded pages; true.
    bool clearReportComponent();
    void SeikyuRepBeforePrint();
    void SeikyuRepStartPage();
    void SeikyuRepNeedData(bool& moreData);
    void SeikyuRepEndPage();

    std::unique_ptr<TQuickRep> SeikyuRep;
    TQRBand* PrintBand = nullptr;
    nsQRepPDF QRepPDF;

private:
    int pageIndex_ = -1;
    int rowCount_ = 0;
};

extern TSeikyuPrintForm* SeikyuPrintForm;
