/*
 * Prints the document page by rebuilding the screen as report components. The click handler first
 * saves what is on the page, then picks paper and zoom, walks the child widgets of the page panel
 * and adds a frame, label or image for those it recognises. The grid follows cell by cell from its
 * own geometry. Screen coordinates carry over directly, less the band's offset, while font heights
 * are scaled by the zoom. The finished report goes either to a PDF file or to the preview.
 */
#include "printing/DocumentFrm.h"

#include "foundation/nsLib.h"
#include "platform/shell/FilePicker.h"
#include "controls/nsResizeCtrl.h"
#include "printing/PdfFileSave.h"
#include "printing/SeikyuPrintFrm.h"

#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBandLeft = 23;
constexpr int kBandTop = 23;

// Divides by the zoom so that the text comes back to about its screen size once the report is
// scaled: 12 pixels give -20 at zoom 60 and -17 at zoom 70. The face comes from the caller; of the
// screen font only size and boldness are kept.
TQRFont PrintFont(const QFont& font, const QString& face, double zoom)
{
    TQRFont f;
    f.Name = face;
    f.Height = -static_cast<int>(std::lround(font.pixelSize() * 100.0 / zoom));
    f.Bold = font.bold();
    return f;
}

// Takes page coordinates and shifts them to the band, so x = 23 lands at 0. The shape is made one
// unit smaller than the rectangle each way: a width of 51 gives a shape 50 wide.
void AddFrame(TQRBand* band, const QRect& r, TQRShapeType type = qrsRectangle)
{
    auto* shape = band->Add<TQRShape>();
    shape->Shape = type;
    shape->SetBounds(r.x() - kBandLeft, r.y() - kBandTop, r.width() - 1, r.height() - 1);
}

TQRLabel* AddLabel(TQRBand* band, const QRect& r, const TQRFont& font, TAlignment alignment, const QString& text)
{
    auto* label = band->Add<TQRLabel>();
    label->Font = font;
    label->AutoSize = false;
    label->Alignment = alignment;
    label->SetBounds(r.x() - kBandLeft, r.y() - kBandTop, r.width(), r.height());
    label->Caption = text;
    return label;
}

} // namespace

void TDocumentForm::PrintBtnClick(QObject* Sender)
{
    EndLogoMove();
    SaveBillLabels();
    // Printing saves the document first, without the date check of the save button; a person
    // who will not replace another saved document prints the page unsaved.
    static_cast<void>(SaveReportAsked());
    LoadReportHist();
    const Tavrel::DocumentLabelSettings stored = Tavrel::ReadDocumentLabels(shownKind_, {}, logoDesign_);

    TSeikyuPrintForm& form = *SeikyuPrintForm;
    // Each click adds a new set of components to the band, so this has to come before the first of
    // them.
    static_cast<void>(form.clearReportComponent()); // always true
    TQuickRep& rep = *form.SeikyuRep;
    TQRBand* band = form.PrintBand;
    if (B5RBtn->Checked()) {
        rep.Zoom = 70;
        rep.Page.PaperSize = B5;
        band->Height = 627;
    } else {
        rep.Zoom = 60;
        rep.Page.PaperSize = A4;
        band->Height = 630;
    }
    const double zoom = rep.Zoom;
    const QString face = u"ＭＳ Ｐゴシック"_s;

    for (QObject* child : PagePanel->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // The move frame is a child of the panel as well, but no part of the printed page.
        if (!widget || widget == static_cast<QWidget*>(moveFrame_.get()))
            continue;
        const QRect r = widget->geometry();
        if (qobject_cast<TDocumentShape*>(widget)) {
            // A shape one or two pixels high is printed as a line, since a rectangle needs room
            // for two edges.
            if (r.height() < 3)
                AddFrame(band, {r.x(), r.y(), r.width(), 2}, qrsHorLine);
            else
                AddFrame(band, r);
        } else if (auto* label = dynamic_cast<TWinLabel*>(widget)) {
            const QString labelFace = label == BillLabel ? u"ＭＳ ゴシック"_s : face;
            AddLabel(band, r, PrintFont(label->Font().Qt, labelFace, zoom), label->Alignment(), label->Caption());
        } else if (auto* edit = qobject_cast<TEdit*>(widget)) {
            const TAlignment alignment = edit == NoEdit || edit == MoneyEdit ? taRightJustify : taLeftJustify;
            AddLabel(band, r, PrintFont(edit->font(), face, zoom), alignment, edit->Text());
        } else if (auto* box = dynamic_cast<TBorderEdit*>(widget)) {
            AddFrame(band, r);
            const TQRFont font = PrintFont(box->Font().Qt, face, zoom);
            const int fh = std::abs(font.Height) * 60 / 100;
            const int room = r.height() - 2;
            const QRect text = room <= fh ? QRect(r.x() + 4, r.y(), r.width() - 8, r.height())
                                          : QRect(r.x() + 4, r.y() + (room - fh) / 2, r.width() - 8, fh);
            AddLabel(band, text, font, taRightJustify, box->GetText());
        } else if (widget == StampImage1 || widget == StampImage2 || widget == LogoPanel) {
            // The pictures are loaded anew from the stored paths, not taken from the widgets. With
            // an empty or unreadable path the image stays blank, yet a stamp still gets its frame.
            const QString path = widget == StampImage1   ? stored.StampImage1
                                 : widget == StampImage2 ? stored.StampImage2
                                                         : stored.LogoImage;
            auto* image = band->Add<TQRImage>();
            image->SetBounds(r.x() - kBandLeft, r.y() - kBandTop, r.width(), r.height());
            if (!path.isEmpty() && QFileInfo(path).isReadable())
                image->Picture = QImage(path);
            if (widget != LogoPanel)
                AddFrame(band, r);
        }
    }

    const QRect grid = Grid->geometry();
    const TQRFont gridFont = PrintFont(Grid->font(), face, zoom);
    // Brings the report font height back to screen pixels for centring: at zoom 60 a height of 20
    // gives 12, and in a cell 22 high the room is 20, so the text starts (20 - 12) / 2 = 4 below
    // the cell's top.
    const int fh = std::abs(gridFont.Height) * static_cast<int>(zoom) / 100;
    // Row 0 holds the headings, so the loop runs up to and including kDocumentItemRows.
    for (int row = 0; row <= Tavrel::kDocumentItemRows; ++row) {
        for (int col = 0; col < Tavrel::kDocumentColumns; ++col) {
            const TRect cell = Grid->CellRect(col, row);
            const bool lastCol = col == Tavrel::kDocumentColumns - 1;
            const bool lastRow = row == Tavrel::kDocumentItemRows;
            // The added 1 makes up for the one AddFrame takes off: an inner cell 50 wide gets a
            // shape of 50, a cell of the last column one of 49.
            const QRect frame(grid.x() + cell.Left, grid.y() + cell.Top, cell.Width() - (lastCol ? 1 : 0) + 1,
                              cell.Height() - (lastRow ? 1 : 0) + 1);
            AddFrame(band, frame);
            const int room = cell.Height() - 2;
            const int top = grid.y() + cell.Top;
            const QRect text = room <= fh ? QRect(grid.x() + cell.Left + 1, top + 1, cell.Width() - 4, room)
                                          : QRect(grid.x() + cell.Left + 1, top + (room - fh) / 2, cell.Width() - 4, fh);
            // Mind the argument order: GetCells takes the column first, GetDispCellStr the row
            // first.
            if (row == 0)
                AddLabel(band, text, gridFont, taCenter, Grid->GetCells(col, 0));
            else if (col >= 2)
                AddLabel(band, text, gridFont, taRightJustify, Grid->GetDispCellStr(row, col));
            else
                AddLabel(band, text, gridFont, col == 0 ? taRightJustify : taLeftJustify, Grid->GetCells(col, row));
        }
    }

    if (Sender == PdfBtn) {
        shell::SaveFilePickRequest request;
        request.owner = this;
        request.filter = u"PDFファイル(*.pdf)|*.pdf"_s;
        request.defaultExtension = u"pdf"_s;
        // The file is asked for before the report is prepared, so cancelling costs no preparation.
        const std::optional<QString> file = shell::PickSaveFile(request);
        if (!file)
            return;
        rep.Prepare();
        static_cast<void>(Tavrel::SavePdfFile(this, form.QRepPDF, *file)); // a failure has told its box
        return;
    }
    rep.Prepare();
    report::PreviewModal(rep);
}
