#include "printing/SeikyuPrintFrm.h"

using namespace Qt::StringLiterals;

TSeikyuPrintForm* SeikyuPrintForm = nullptr;

TSeikyuPrintForm::TSeikyuPrintForm(QWidget* parent) : TForm(parent), SeikyuRep(std::make_unique<TQuickRep>())
{
    setObjectName(u"SeikyuPrintForm"_s);
    SetCaption(u"請求書印刷フォーム"_s);
    TQRPage& page = SeikyuRep->Page;
    page.PaperSize = A4;
    page.Orientation = poPortrait;
    page.TopMargin = page.BottomMargin = page.LeftMargin = page.RightMargin = 10.00125;
    SeikyuRep->Zoom = 60;
    PrintBand = SeikyuRep->AddBand(rbTitle, 630);
    SeikyuRep->OnBeforePrint = [this] { SeikyuRepBeforePrint(); };
    SeikyuRep->OnStartPage = [this] { SeikyuRepStartPage(); };
    SeikyuRep->OnNeedData = [this](bool& more) { SeikyuRepNeedData(more); };
    SeikyuRep->OnEndPage = [this] { SeikyuRepEndPage(); };
    // One drawing for paper and file: the preview shows, and the printer gets, the recorded
    // page as the PDF writer draws it.
    SeikyuRep->OnPaintPage = [this](QPainter& painter, int index, const QRectF& target) {
        QRepPDF.PaintPage(painter, index, target);
    };
}

TSeikyuPrintForm::~TSeikyuPrintForm() = default;

bool TSeikyuPrintForm::clearReportComponent()
{
    PrintBand->ClearPrintables();
    static_cast<void>(QRepPDF.Clear()); // always true
    return true;
}

void TSeikyuPrintForm::SeikyuRepBeforePrint()
{
    pageIndex_ = -1;
    static_cast<void>(QRepPDF.Clear()); // a new preparation records its page anew
    QRepPDF.SetPaperSize(SeikyuRep->Page.PaperSize, SeikyuRep->Page.Orientation, 0, 0);
    QRepPDF.SetOrgSize(SeikyuRep->Width(), SeikyuRep->Height());
    QRepPDF.SetZoom(SeikyuRep->Zoom);
}

void TSeikyuPrintForm::SeikyuRepStartPage()
{
    rowCount_ = 0;
    if (pageIndex_ == -1)
        pageIndex_ = 0;
    // The report has no detail rows: its one band is recorded as the page starts.
    bool more = false;
    SeikyuRepNeedData(more);
}

void TSeikyuPrintForm::SeikyuRepNeedData(bool& moreData)
{
    moreData = false;
    if (rowCount_ > 0)
        return;
    for (const auto& printable : PrintBand->Printables())
        static_cast<void>(QRepPDF.AddQRepPDFData(pageIndex_, printable.get(), PrintBand, rowCount_, 0, 0)); // all recordable
    ++rowCount_;
}

void TSeikyuPrintForm::SeikyuRepEndPage()
{
    rowCount_ = 0;
    ++pageIndex_;
}
