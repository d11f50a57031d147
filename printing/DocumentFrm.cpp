#include "printing/DocumentFrm.h"

#include "controls/nsResizeCtrl.h"
#include "foundation/InputQueryEX.h"
#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/StockData.h"
#include "model/StrToHan.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/TabStops.h"
#include "platform/vcl/VirtualKeys.h"
#include "model/printing/DocumentAmounts.h"
#include "printing/CompanyInfoFrm.h"
#include "printing/DocumentDialogs.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

TDocumentForm* DocumentForm = nullptr;

namespace {

// A number as the grid keeps it: at most two decimals, truncated; none gives "".
UnicodeString PlainNumber(const nsDouble& value) { return value.ToStr(2, vtTruncate, true); }

// A digit of a typed amount, full-width ones too: the yen mark and the closing "-" around it
// are taken off before the amount is read.
bool IsDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'\uFF10' && c <= u'\uFF19'); }

// Light cyan: the current cell while the grid has the focus (white otherwise).
constexpr TColor kFocusedCellColor = 0xFFFF80;

} // namespace

TDocumentForm::TDocumentForm(QWidget* parent) : TForm(parent)
{
    BuildControls();
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
}

TDocumentForm::~TDocumentForm() = default;

std::vector<TWinLabel*> TDocumentForm::PageLabels() const { return pageLabels_; }

void TDocumentForm::FormShow(QObject* /*Sender*/)
{
    moveFrame_ = std::make_unique<nsResizeCtrl>(PagePanel);
    moveFrame_->SetMoveOnly();
    moveFrame_->Hide();
    system_ = Tavrel::ReadDocumentSystemSettings();
    figures_.SetSettings(system_);
    move(system_.Left, system_.Top);
    const int widths[] = {40, 215, 40, 68, 68};
    for (int c = 0; c < Tavrel::kDocumentColumns; ++c)
        Grid->SetColWidths(c, widths[c]);
    Grid->resize(Grid->width(), Grid->DefaultRowHeight() * Grid->RowCount());
    Grid->SetLeftCol(0);
    Grid->SetTopRow(1);
    LoadReportLabels(Tavrel::ReadDocumentKind());
    sortColumn_ = 0;
    sortDirections_ = {-1, 1, 1};
    LoadReportHist();
    ColourKindButtons();
    if (SalesData && StockData)
        PresetShipmentRow();
}

void TDocumentForm::PresetShipmentRow()
{
    shownSection_.clear(); // a document of its own, not the one shown before
    shownStored_.reset();
    int year = 0, month = 0, day = 0;
    if (SalesData->GetSalesDay(&year, &month, &day)) {
        YearEdit->SetText(QString::asprintf("%i", year));
        MonthEdit->SetText(QString::asprintf("%i", month));
        DayEdit->SetText(QString::asprintf("%i", day));
    }
    NameEdit->SetText(SalesData->ShipmentName);
    Grid->SetCells(0, 1, u"１"_s);
    Grid->SetCells(1, 1, StockData->商品名);
    // The line is worked out as if its unit price had just been typed.
    ShowFigures(figures_.PresetLine(0, SalesData->ShipmentCount, SalesData->SalesPrice), 1);
}

void TDocumentForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    moveFrame_.reset(); // a pending logo move is dropped
    const Tavrel::DocumentSystemSettings shown = system_;
    system_.Top = y();
    system_.Left = x();
    system_.Width = width();
    system_.Height = height();
    Tavrel::WriteDocumentSystemSettings(shown, system_);
}

// ---- the kind's labels ------------------------------------------------------------

void TDocumentForm::LoadReportLabels(int kind)
{
    BillBtn->SetDown(kind == 0);
    DeliveredBtn->SetDown(kind == 1);
    EstimateBtn->SetDown(kind == 2);
    figures_.SetTaxRatio(RateInf.COMPANY_TAXRATIO);
    imagePaths_ = {};
    QStringList names;
    for (const TWinLabel* label : pageLabels_)
        names << label->objectName();
    const Tavrel::DocumentLabelSettings s = Tavrel::ReadDocumentLabels(kind, names, logoDesign_);
    LogoPanel->move(s.LogoPosition);
    (s.PaperSize == 1 ? B5RBtn : A4RBtn)->SetChecked(true);
    for (int c = 0; c < Tavrel::kDocumentColumns; ++c)
        Grid->SetCells(c, 0, s.Columns[c]);
    // A label the kind does not store shows its design text, the title the kind's own.
    for (size_t i = 0; i < pageLabels_.size(); ++i)
        pageLabels_[i]->SetCaption(designTexts_[i]);
    BillLabel->SetCaption(Tavrel::DocumentKindTitle(kind));
    for (const auto& [name, text] : s.Texts)
        if (auto* label = PagePanel->findChild<TWinLabel*>(name, Qt::FindDirectChildrenOnly))
            label->SetCaption(text);
    // Another kind's title stored with this kind was left there by switching kinds, not chosen.
    for (int other = 0; other <= 2; ++other)
        if (other != kind && BillLabel->Caption() == Tavrel::DocumentKindTitle(other))
            BillLabel->SetCaption(Tavrel::DocumentKindTitle(kind));
    // The shop's own data is the project's on every kind, never a stored or sample text.
    SetMyCompanyInfo();
    ShowImage(StampImage1, s.StampImage1);
    ShowImage(StampImage2, s.StampImage2);
    ShowImage(LogoImage, s.LogoImage);
    shownKind_ = kind;
    shownLabels_ = PageSettings();
}

void TDocumentForm::ShowImage(TDocumentImage* box, const UnicodeString& path)
{
    QImage shown(box->size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    if (!path.isEmpty()) {
        // A file gone or unreadable leaves the framed box empty; its path stays stored.
        const QImage bitmap(path);
        if (!bitmap.isNull()) {
            const int w = box->width() * 60 / 100 - 1;
            const int h = box->height() * 60 / 100 - 1;
            painter.drawImage(QRect((box->width() - w) / 2, (box->height() - h) / 2, w, h), bitmap);
        }
        imagePaths_[box == StampImage1 ? 0 : box == StampImage2 ? 1 : 2] = path;
    }
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, box->width() - 1, box->height() - 1);
    painter.end();
    box->Picture().Bitmap() = shown;
    box->PictureChanged();
}

const UnicodeString& TDocumentForm::ImagePath(const TDocumentImage* box) const
{
    return imagePaths_[box == StampImage1 ? 0 : box == StampImage2 ? 1 : 2];
}

void TDocumentForm::SaveBillLabels()
{
    // The kind the page shows, whatever kind another copy chose since.
    const Tavrel::DocumentLabelSettings now = PageSettings();
    Tavrel::WriteDocumentLabels(shownKind_, shownLabels_, now);
    shownLabels_ = now;
}

Tavrel::DocumentLabelSettings TDocumentForm::PageSettings() const
{
    Tavrel::DocumentLabelSettings s;
    s.PaperSize = B5RBtn->Checked() ? 1 : 0;
    for (int c = 0; c < Tavrel::kDocumentColumns; ++c)
        s.Columns[c] = Grid->GetCells(c, 0);
    for (const TWinLabel* label : pageLabels_)
        s.Texts.emplace_back(label->objectName(), label->Caption());
    s.StampImage1 = imagePaths_[0];
    s.StampImage2 = imagePaths_[1];
    s.LogoImage = imagePaths_[2];
    s.LogoPosition = LogoPanel->pos();
    return s;
}

void TDocumentForm::ColourKindButtons()
{
    for (TSpeedButton* b : {BillBtn, DeliveredBtn, EstimateBtn}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, b->Down() ? Qt::blue : Qt::black);
        b->setPalette(p);
    }
}

void TDocumentForm::KindBtnClick(QObject* Sender)
{
    EndLogoMove();
    const int kind = Sender == DeliveredBtn ? 1 : Sender == EstimateBtn ? 2 : 0;
    Tavrel::WriteDocumentKind(kind);
    LoadReportLabels(kind);
    ColourKindButtons();
}

void TDocumentForm::SetMyCompanyInfo()
{
    CompanyNameLabel->SetCaption(RateInf.COMPANY_COMPANYNAME);
    PersonLabel->SetCaption(RateInf.COMPANY_REPRESENT);
    ZipCodeLabel->SetCaption(RateInf.COMPANY_ZIPNUMBER);
    AddressLabel1->SetCaption(RateInf.COMPANY_ADDRESS1);
    AddressLabel2->SetCaption(RateInf.COMPANY_ADDRESS2);
    TELLabel->SetCaption(RateInf.COMPANY_TELEPHONE);
    FAXLabel->SetCaption(RateInf.COMPANY_FAXNUMBER);
    TransferLabel1->SetCaption(RateInf.COMPANY_TRANSFER1);
    TransferLabel2->SetCaption(RateInf.COMPANY_TRANSFER2);
}

// ---- documents ------------------------------------------------------------------

Tavrel::DocumentSheet TDocumentForm::Sheet()
{
    Tavrel::DocumentSheet s;
    s.Year = YearEdit->Text();
    s.Month = MonthEdit->Text();
    s.Day = DayEdit->Text();
    s.No = NoEdit->Text();
    s.Name = NameEdit->Text();
    s.Item = ItemEdit->Text();
    s.Money = MoneyEdit->Text();
    s.Subtotal = SubtotalEdit->GetText();
    s.Tax = TaxEdit->GetText();
    s.Total = TotalEdit->GetText();
    for (int r = 0; r < Tavrel::kDocumentItemRows; ++r)
        for (int c = 0; c < Tavrel::kDocumentColumns; ++c)
            s.Rows[r][c] = Grid->GetCells(c, r + 1);
    return s;
}

void TDocumentForm::ShowSheet(const Tavrel::DocumentSheet& s)
{
    const QScopedValueRollback computing(computing_, true); // stored totals are shown as stored
    YearEdit->SetText(s.Year);
    MonthEdit->SetText(s.Month);
    DayEdit->SetText(s.Day);
    NoEdit->SetText(s.No);
    NameEdit->SetText(s.Name);
    ItemEdit->SetText(s.Item);
    MoneyEdit->SetText(s.Money);
    SubtotalEdit->SetText(s.Subtotal);
    TaxEdit->SetText(s.Tax);
    TotalEdit->SetText(s.Total);
    Tavrel::DocumentFigures::Lines lines;
    for (int r = 0; r < Tavrel::kDocumentItemRows; ++r) {
        for (int c = 0; c < Tavrel::kDocumentColumns; ++c)
            Grid->SetCells(c, r + 1, s.Rows[r][c]);
        const auto& cells = s.Rows[r];
        lines[r] = {nsDouble(cells[2]), nsDouble(cells[3]), nsDouble(cells[4])};
    }
    figures_.Load(lines, nsDouble(s.Subtotal), nsDouble(s.Tax), nsDouble(s.Total));
    Grid->GridReDraw();
}

UnicodeString TDocumentForm::SaveReport()
{
    const Tavrel::DocumentSheet sheet = Sheet();
    const UnicodeString section = Tavrel::SaveDocument(sheet);
    // A document opened from its name of before, with its quotes written as they are, now has
    // a name of its own: the old entry goes (a refusal leaves it listed twice, nothing lost).
    if (shownSection_ != section && shownSection_ == Tavrel::DocumentLegacySectionOf(sheet))
        static_cast<void>(Tavrel::EraseDocument(shownSection_));
    NoteShownStored(section);
    return section;
}

void TDocumentForm::NoteShownStored(const UnicodeString& section)
{
    shownSection_ = section;
    shownStoredDay_ = vcl::Date();
    shownStored_ = Tavrel::LoadDocument(section, shownStoredDay_);
}

std::optional<UnicodeString> TDocumentForm::SaveReportAsked()
{
    const Tavrel::DocumentSheet sheet = Sheet();
    const UnicodeString section = Tavrel::DocumentSectionOf(sheet);
    // Another document of that name, or this one as another window saved it since it was
    // shown here: either is overwritten only when the person says so.
    const bool savedElsewhere = section == shownSection_ && shownStored_ &&
                                Tavrel::LoadDocument(section, shownStoredDay_) != *shownStored_;
    if ((section != shownSection_ || savedElsewhere) && Tavrel::DocumentExists(section) &&
        nsLib::YesNoExcMsgBox(this, u"日付[%s/%s/%s] 客先名[%s] 件名[%s]の文書はすでに保存されています。\n上書きしてもよろしいですか",
                              sheet.Year, sheet.Month, sheet.Day, sheet.Name, sheet.Item) != 0)
        return std::nullopt;
    return SaveReport();
}

bool TDocumentForm::LoadReport(const UnicodeString& section)
{
    ShowSheet(Tavrel::LoadDocument(section, vcl::Date()));
    NoteShownStored(section);
    return true;
}

bool TDocumentForm::LoadReport(bool blank, const UnicodeString& date, const UnicodeString& customer,
                               const UnicodeString& subject)
{
    if (blank) {
        Tavrel::DocumentSheet s;
        const QDate today = vcl::Date();
        s.Year = QString::number(today.year());
        s.Month = QString::number(today.month());
        s.Day = QString::number(today.day());
        ShowSheet(s);
        shownSection_.clear();
        shownStored_.reset();
        return true;
    }
    return LoadReport(Tavrel::DocumentSectionName(date, customer, subject));
}

// ---- amounts ----------------------------------------------------------------------

UnicodeString TDocumentForm::FormatValue(int value, const nsDouble& number) const
{
    const UnicodeString text = number.ToStr(system_.RateAccuracy[value], static_cast<TValuateType>(system_.RateTyp[value]), true);
    return nsDouble::SetConmma(text);
}

void TDocumentForm::GridDispCellStr(QObject* /*Sender*/, int ARow, int ACol, UnicodeString& DispStr)
{
    if (ARow < 1 || ACol < 2)
        return;
    DispStr = DispStr.isEmpty() ? UnicodeString() : FormatValue(ACol - 2, nsDouble(DispStr));
}

void TDocumentForm::GridStartEdit(QObject* /*Sender*/, int /*ARow*/, int ACol, UnicodeString& /*EditStr*/,
                                  TImeMode& /*imode*/)
{
    // One editor serves every column: each start sets its side again.
    Grid->InplaceEditor()->SetAlignment(ACol >= 2 ? taRightJustify : taLeftJustify);
}

void TDocumentForm::GridAfterEdit(QObject* /*Sender*/, int ARow, int ACol, UnicodeString& Text)
{
    if (ARow < 1 || ACol < 2)
        return;
    const auto column = static_cast<Tavrel::DocumentFigures::Column>(ACol);
    const unsigned changed = figures_.ChangeCell(ARow - 1, column, Tavrel::TypedNumber(Text));
    // The cell keeps its value as a plain number, typed again or not.
    const Tavrel::DocumentFigures::Line& line = figures_.LineAt(ARow - 1);
    Text = PlainNumber(column == Tavrel::DocumentFigures::fcQuantity    ? line.Quantity
                       : column == Tavrel::DocumentFigures::fcUnitPrice ? line.UnitPrice
                                                                        : line.Amount);
    Grid->SetCells(ACol, ARow, Text);
    ShowFigures(changed, ARow);
}

void TDocumentForm::GridSetEditText(QObject* /*Sender*/, int ACol, int ARow, const UnicodeString& Value)
{
    // A cell the grid writes outside its editor (a cut, Backspace) is an edit of its own; the
    // editor's keystrokes are judged once, when it closes.
    if (Grid->EditorMode())
        return;
    UnicodeString text = Value;
    GridAfterEdit(Grid, ARow, ACol, text);
}

void TDocumentForm::TotalBoxChanged(TBorderEdit* box)
{
    const nsDouble value = Tavrel::TypedNumber(box->GetText());
    ShowFigures(box == SubtotalEdit ? figures_.ChangeSubtotal(value)
                : box == TaxEdit    ? figures_.ChangeTax(value)
                                    : figures_.ChangeTotal(value),
                0);
}

void TDocumentForm::TotalBoxExit(TBorderEdit* box)
{
    // A figure typed into a box is written as the page writes its figures, rounded by the box's
    // setting with separators; when that shows another value, the later stages follow the
    // value shown, as they do for a worked-out one.
    if (!box->Edit()->isModified())
        return;
    box->Edit()->setModified(false);
    const bool subtotal = box == SubtotalEdit;
    const bool tax = box == TaxEdit;
    const nsDouble held = subtotal ? figures_.Subtotal() : tax ? figures_.Tax() : figures_.Total();
    const UnicodeString text = FormatValue(subtotal ? Tavrel::dvAmount : tax ? Tavrel::dvTax : Tavrel::dvTotal, held);
    {
        const QScopedValueRollback computing(computing_, true);
        box->SetText(text);
    }
    const nsDouble shown(text);
    if (shown.value == held.value) // unset is a value of its own
        return;
    ShowFigures(subtotal ? figures_.ChangeSubtotal(shown) : tax ? figures_.ChangeTax(shown) : figures_.ChangeTotal(shown), 0);
}

void TDocumentForm::ShowFigures(unsigned changed, int row)
{
    using F = Tavrel::DocumentFigures;
    const QScopedValueRollback computing(computing_, true);
    if ((changed & F::chLine) && row >= 1) {
        const F::Line& line = figures_.LineAt(row - 1);
        Grid->SetCells(F::fcQuantity, row, PlainNumber(line.Quantity));
        Grid->SetCells(F::fcUnitPrice, row, PlainNumber(line.UnitPrice));
        Grid->SetCells(F::fcAmount, row, PlainNumber(line.Amount));
    }
    if (changed & F::chSubtotal)
        SubtotalEdit->SetText(FormatValue(Tavrel::dvAmount, figures_.Subtotal()));
    if (changed & F::chTax)
        TaxEdit->SetText(FormatValue(Tavrel::dvTax, figures_.Tax()));
    if (changed & F::chTotal) {
        const UnicodeString total = FormatValue(Tavrel::dvTotal, figures_.Total());
        TotalEdit->SetText(total);
        // The yen mark: CP932 writes it as the byte the Japanese code page shows as ¥.
        MoneyEdit->SetText(total.isEmpty() ? total : u"¥"_s + total + u'-');
    }
    if (changed)
        Grid->GridReDraw();
}

void TDocumentForm::GridEnter(QObject* /*Sender*/) { Grid->SetActiveCellColor(kFocusedCellColor); }

void TDocumentForm::GridExit(QObject* /*Sender*/) { Grid->SetActiveCellColor(clWhite); }

void TDocumentForm::MoneyEditEnter(QObject* /*Sender*/)
{
    QString text = MoneyEdit->Text().trimmed();
    if (!text.isEmpty()) {
        if (!IsDigit(text.front()))
            text.remove(0, 1);
        if (!text.isEmpty() && !IsDigit(text.back()))
            text.chop(1);
        text = PlainNumber(Tavrel::TypedNumber(text));
    }
    MoneyEdit->SetText(text);
    MoneyEdit->SelectAll();
}

void TDocumentForm::MoneyEditExit(QObject* /*Sender*/)
{
    const nsDouble value = Tavrel::TypedNumber(MoneyEdit->Text());
    const UnicodeString text = nsDouble::SetConmma(PlainNumber(value));
    MoneyEdit->SetText(text.isEmpty() ? text : u"¥"_s + text + u'-');
}

// ---- keys and clicks --------------------------------------------------------------

void TDocumentForm::ConnectFieldKeys(TEdit* edit)
{
    edit->OnKeyDown = [this, edit](QObject*, Word& key, TShiftState) { FieldKeyDown(edit, key); };
    edit->OnKeyPress = [this, edit](QObject*, char16_t& key) {
        if (edit == YearEdit || edit == MonthEdit || edit == DayEdit)
            key = Tavrel::checkNumberKey(key);
        else if (key == u'\r')
            key = 0;
    };
}

void TDocumentForm::FieldKeyDown(QWidget* field, Word& Key)
{
    if (Key == VK_RETURN) {
        static_cast<void>(vcl::FocusNextTabStop(*this, true));
        Key = 0;
    } else if (Key == VK_UP && vcl::FocusTabStopAbove(*this, *field)) {
        Key = 0;
    }
}

void TDocumentForm::GridKeyDown(QObject* /*Sender*/, Word& Key, TShiftState Shift)
{
    if (Grid->EditorMode())
        return;
    const int col = Grid->Col();
    const int row = Grid->Row();
    const int lastCol = Tavrel::kDocumentColumns - 1;
    const int lastRow = Tavrel::kDocumentItemRows;
    switch (Key) {
    case VK_RETURN:
    case VK_RIGHT:
        if (col < lastCol)
            Grid->SetCol(col + 1);
        else if (row < lastRow) {
            Grid->SetRow(row + 1);
            Grid->SetCol(0);
        }
        Key = 0;
        break;
    case VK_LEFT:
        if (col > 0)
            Grid->SetCol(col - 1);
        else if (row > 1) {
            Grid->SetRow(row - 1);
            Grid->SetCol(lastCol);
        }
        Key = 0;
        break;
    case VK_UP:
        if (row == 1) {
            MoneyEdit->setFocus();
            Key = 0;
        }
        break;
    case VK_DOWN:
        if (row == lastRow) {
            SubtotalEdit->setFocus();
            Key = 0;
        }
        break;
    case VK_BACK:
    case VK_DELETE:
        if (col >= 2) {
            UnicodeString empty;
            GridAfterEdit(Grid, row, col, empty);
        }
        Key = 0;
        break;

    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
        // Ctrl and Shift alone are the start of a combination, not a key of it.
        break;
    default:
        if ((Shift & ssCtrl) && (Shift & ssShift)) {
            Grid->StartEditorMode(false);
            Key = 0;
        }
        break;
    }
}

void TDocumentForm::GridMouseDown(QObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int X, int Y)
{
    int col = 0, row = 0;
    Grid->MouseToCell(X, Y, col, row);
    if (row != 0 || col < 0 || col >= Tavrel::kDocumentColumns)
        return;
    UnicodeString title = Grid->GetCells(col, 0);
    if (Tavrel::InputQueryEX(title, u"項目名(デフォルトに戻す場合は空欄にする)"_s, u"項目名"_s, u"項目名の変更"_s,
                             Tavrel::itText, 32, true) != mrOk)
        return;
    title = title.trimmed();
    Grid->SetCells(col, 0, title.isEmpty() ? Tavrel::GridColumnNames()[col] : title);
    SaveBillLabels();
}

void TDocumentForm::PageLabelClick(QObject* Sender)
{
    if (moveFrame_ && moveFrame_->Control()) {
        EndLogoMove();
        return;
    }
    auto* label = dynamic_cast<TWinLabel*>(Sender);
    if (!label || label == YearLabel || label == MonthLabel || label == DayLabel || label == NoteLabel)
        return;
    LabelModifyForm->LabelValEdit->SetText(label->Caption());
    if (LabelModifyForm->ShowModal() != mrOk)
        return;
    label->SetCaption(LabelModifyForm->LabelValEdit->Text());
    SaveBillLabels();
}

void TDocumentForm::DateEditDblClick(QObject* /*Sender*/)
{
    EndLogoMove();
    CalendarDocForm->ShowModal();
}

// ---- images -----------------------------------------------------------------------

UnicodeString TDocumentForm::PickBitmap(const UnicodeString& current)
{
    shell::FilePickRequest request;
    request.owner = this;
    request.filter = u"ビットマップ (*.bmp)|*.bmp"_s;
    request.initialFolder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    return shell::PickFile(request).value_or(QString());
}

void TDocumentForm::StampImageClick(TDocumentImage* box)
{
    if (!box)
        return;
    const UnicodeString path = PickBitmap(ImagePath(box));
    if (path.isEmpty())
        return;
    TBitmap bitmap;
    bitmap.LoadFromFile(path); // a file that is no picture ends here with the library's error
    if (bitmap.Width() > 65 || bitmap.Height() > 75) {
        nsLib::ErrMsgBox(this, u"横６５ピクセル、縦７５ピクセルを超える画像ファイル[%s]は設定できません。", path);
        return;
    }
    imagePaths_[box == StampImage1 ? 0 : 1] = path;
    SaveBillLabels();
    // The kind this page shows, whatever kind another copy chose since.
    LoadReportLabels(shownKind_);
}

void TDocumentForm::LogoImageClick()
{
    if (moveFrame_ && moveFrame_->Control()) {
        EndLogoMove();
        return;
    }
    const UnicodeString path = PickBitmap(imagePaths_[2]);
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    const QImage bitmap = reader.format() == "bmp" ? reader.read() : QImage();
    if (bitmap.isNull()) {
        nsLib::ErrMsgBox(this, u"画像ファイル[%s]はビットマップ形式ではありません。", path);
        return;
    }
    if (bitmap.width() > 115 || bitmap.height() > 55) {
        nsLib::ErrMsgBox(this, u"横１１５ピクセル、縦５５ピクセルを超える画像ファイル[%s]は設定できません。", path);
        return;
    }
    imagePaths_[2] = path;
    SaveBillLabels();
    // The kind this page shows, whatever kind another copy chose since.
    LoadReportLabels(shownKind_);
}

void TDocumentForm::ClearImage(TDocumentImage* box)
{
    if (!box)
        return;
    imagePaths_[box == StampImage1 ? 0 : box == StampImage2 ? 1 : 2].clear();
    SaveBillLabels();
    // The kind this page shows, whatever kind another copy chose since.
    LoadReportLabels(shownKind_);
}

void TDocumentForm::StartLogoMove()
{
    if (moveFrame_)
        moveFrame_->SetControl(LogoPanel);
}

void TDocumentForm::EndLogoMove()
{
    if (!moveFrame_ || !moveFrame_->Control())
        return;
    moveFrame_->SetControl(nullptr);
    SaveBillLabels();
}
