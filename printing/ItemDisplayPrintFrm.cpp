/*
 * Runs the dialog that prints item tags with barcodes. Showing it loads the stored settings into a
 * global record and from there into the controls. A print first takes the controls back into that
 * record and stores it; the checks on sheet layout, label count and barcodes then work from the
 * record, not from the controls. Only when they pass is the report prepared for the preview or a
 * PDF file.
 */
#include "printing/ItemDisplayPrintFrm.h"

#include "foundation/nsLib.h"
#include "model/StrToHan.h"
#include "model/printing/PrintSettings.h"
#include "platform/report/QuickRep.h"
#include "platform/shell/FilePicker.h"
#include "printing/ItemDisplayQR.h"
#include "printing/PdfFileSave.h"

#include <QFontMetrics>
#include <QScopeGuard>

#include <optional>

using namespace Qt::StringLiterals;

TItemDisplayPrintForm* ItemDisplayPrintForm = nullptr;

namespace {

std::optional<int> IntOf(const QString& text)
{
    return Tavrel::TypedWholeNumber(text);
}

// The number the text starts with ("7mm" is 7), 0 when it starts with none.
double LeadingNumber(const QString& text)
{
    return Tavrel::TypedNumber(text);
}

} // namespace

TItemDisplayPrintForm::TItemDisplayPrintForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ItemDisplayPrintForm"_s);
    SetCaption(u"現品票印刷"_s);
    BuildControls();
}

TItemDisplayPrintForm::~TItemDisplayPrintForm() = default;

void TItemDisplayPrintForm::FormShow(QObject* /*Sender*/) { DispData(); }

void TItemDisplayPrintForm::DispData()
{
    // A reference to the global record, not a copy: loading here changes what the other methods
    // and the checks before a print see.
    typItemDisplayPrintSetting& s = ItemDisplayPrintSetting;
    static_cast<void>(Tavrel::ItemDisplayPrintItems(&s)); // always true
    (s.PrintRange ? SelDataRBtn : AllDataRBtn)->SetChecked(true);
    (s.PrintNumType ? OnePrintRBtn : StockNumPrintRBtn)->SetChecked(true);
    RowNumEdit->SetText(QString::asprintf("%i", s.RowNum));
    ColNumEdit->SetText(QString::asprintf("%i", s.ColNum));
    TopMarginEdit->SetText(QString::asprintf("%.2f", s.TopMargin));
    LeftMarginEdit->SetText(QString::asprintf("%.2f", s.LeftMargin));
    LabelWidthEdit->SetText(QString::asprintf("%.2f", s.LabelWidth));
    LabelHeightEdit->SetText(QString::asprintf("%.2f", s.LabelHeight));
    LabelToLabelWidthEdit->SetText(QString::asprintf("%.2f", s.LabelToLabelWidth));
    LabelToLabelHeightEdit->SetText(QString::asprintf("%.2f", s.LabelToLabelHeight));
    Title1Edit->SetText(s.LabelTitle);
    Title2Edit->SetText(s.Row2Title);
    Title3Edit->SetText(s.Row3Title);
    Title4Edit->SetText(s.Row4Title);
    Title5Edit->SetText(s.Row5Title);
    Title6Edit->SetText(s.Row6Title);
    (s.Row3Data == 1 ? Keihi1RBtn : s.Row3Data == 0 ? NoteRBtn : Keihi2RBtn)->SetChecked(true);
    (s.Row4Data == 0 ? GoodsTurnRBtn : GoodsIDRBtn)->SetChecked(true);
    // A stored type that is not in the table leaves the box's selection as it is.
    for (size_t i = 0; i < kBarTypes.size(); ++i)
        if (kBarTypes[i] == s.BarType)
            BarTypeCBox->SetItemIndex(static_cast<int>(i));
    // Kept as loaded, so that a later save has the earlier state to compare with.
    shown_ = s;
    ShowUnencodable();
}

void TItemDisplayPrintForm::SaveExcelOutitems()
{
    // The global record must be up to date before the save and before CanPrepare and
    // AcceptTagsWithoutBars, which read it.
    TakeChoices(ItemDisplayPrintSetting);
    static_cast<void>(Tavrel::SaveItemDisplayPrintItems(ItemDisplayPrintSetting, shown_)); // always true
}

// Writes into the record it is given, so it serves both the real save and the trial copy of
// ShowUnencodable. The record should come filled, because the barcode type is left untouched when
// none is selected.
void TItemDisplayPrintForm::TakeChoices(typItemDisplayPrintSetting& s) const
{
    s.PrintRange = SelDataRBtn->Checked();
    s.PrintNumType = OnePrintRBtn->Checked();
    // The fallbacks of 6 rows and 2 columns apply only when the text gives no whole number. A
    // number below 1 is kept here and turned down later by CanPrepare.
    s.RowNum = IntOf(RowNumEdit->Text()).value_or(6);
    s.ColNum = IntOf(ColNumEdit->Text()).value_or(2);
    s.TopMargin = LeadingNumber(TopMarginEdit->Text());
    s.LeftMargin = LeadingNumber(LeftMarginEdit->Text());
    s.LabelWidth = LeadingNumber(LabelWidthEdit->Text());
    s.LabelHeight = LeadingNumber(LabelHeightEdit->Text());
    s.LabelToLabelWidth = LeadingNumber(LabelToLabelWidthEdit->Text());
    s.LabelToLabelHeight = LeadingNumber(LabelToLabelHeightEdit->Text());
    s.LabelTitle = Title1Edit->Text().trimmed();
    s.Row2Title = Title2Edit->Text().trimmed();
    s.Row3Title = Title3Edit->Text().trimmed();
    s.Row4Title = Title4Edit->Text().trimmed();
    s.Row5Title = Title5Edit->Text().trimmed();
    Tavrel::TakeItemDisplayRow6Title(&s, Title6Edit->Text().trimmed());
    // The same coding as in DispData: 0 for the note, 1 and 2 for the other two buttons.
    s.Row3Data = NoteRBtn->Checked() ? 0 : Keihi1RBtn->Checked() ? 1 : 2;
    s.Row4Data = GoodsTurnRBtn->Checked() ? 0 : 1;
    const int position = BarTypeCBox->ItemIndex();
    if (position >= 0 && position < static_cast<int>(kBarTypes.size()))
        s.BarType = static_cast<std::uint8_t>(kBarTypes[static_cast<size_t>(position)]);
}

bool TItemDisplayPrintForm::CanPrepare()
{
    // A sheet of no row or no column has no place for a label: its places are counted by
    // dividing by both.
    if (ItemDisplayPrintSetting.RowNum < 1 || ItemDisplayPrintSetting.ColNum < 1) {
        nsLib::ErrMsgBox(this, u"行数と列数は１以上を設定してください。");
        return false;
    }
    // Counting to one past the limit is enough to tell that there are too many; exactly kMaxLabels
    // still passes.
    if (ItemDisplayQRForm->CountLabels(TItemDisplayQRForm::kMaxLabels + 1) > TItemDisplayQRForm::kMaxLabels) {
        nsLib::ErrMsgBox(this, u"現品票の印刷対象データが多すぎます。\n検索条件等を利用して、印刷対象を減らして下さい。");
        return false;
    }
    return true;
}

namespace {

// The most goods numbers a note names; the rest appear only as a count.
constexpr int kNamedCodes = 3;

// How many rows the type cannot show, then the goods numbers of the first of them and how many
// more there are; empty when it shows every one. Given the metrics of a box, each line fits its
// width: fewer goods numbers are named, and the first alone is cut short where it must be.
QString UnencodableNote(const TItemDisplayQRForm::Unencodable& found, const QFontMetrics* box = nullptr, int width = 0)
{
    if (found.count == 0 || found.first.isEmpty())
        return {};
    // Without a box everything fits, so the message box gets all the names found.
    const auto fits = [&](const QString& line) { return !box || box->horizontalAdvance(line) <= width; };
    const auto more = [&](qsizetype named) {
        // With 5 rows found and 3 named, this adds that there are 2 more.
        return found.count > named ? u" ほか%1件"_s.arg(found.count - named) : QString();
    };
    qsizetype named = found.first.size();
    // Each name dropped raises the count of the rest, so the whole line is measured again: going
    // from 3 names to 2 out of 5 turns 2 more into 3 more. At least one name stays, however narrow
    // the box.
    while (named > 1 && !fits(found.first.mid(0, named).join(u"、"_s) + more(named)))
        --named;
    QString names = found.first.mid(0, named).join(u"、"_s);
    QString head = u"%1件はこの種類で表せません"_s.arg(found.count);
    if (box) {
        // The room for the count is set aside first, so a long goods number is cut and the count
        // after it stays readable.
        names = box->elidedText(names, Qt::ElideRight, width - box->horizontalAdvance(more(named)));
        head = box->elidedText(head, Qt::ElideRight, width);
    }
    return head + u'\n' + names + more(named);
}

} // namespace

void TItemDisplayPrintForm::ShowUnencodable()
{
    // Works on a copy, so showing the note does not change the global settings. Starting from the
    // global values also gives TakeChoices a barcode type to keep.
    typItemDisplayPrintSetting choices = ItemDisplayPrintSetting;
    TakeChoices(choices);
    // An empty barcode box reads as a print that failed: which rows get one is said here.
    const QFontMetrics metrics(UnencodableLabel->font());
    UnencodableLabel->SetCaption(
        UnencodableNote(ItemDisplayQRForm->UnencodableCodes(choices, kNamedCodes), &metrics, UnencodableLabel->width()));
}

// Asks only when some row cannot be shown as a barcode; an answer of 0 from the box counts as
// consent. It looks at the stored choices, so they must have been taken from the controls before.
bool TItemDisplayPrintForm::AcceptTagsWithoutBars()
{
    const QString note = UnencodableNote(ItemDisplayQRForm->UnencodableCodes(ItemDisplayPrintSetting, kNamedCodes));
    return note.isEmpty() ||
           nsLib::YesNoExcMsgBox(this, u"%s\n\nこれらの現品票はバーコードなしで印刷します。よろしいですか？", note) == 0;
}

void TItemDisplayPrintForm::StockListPrintBtnClick(QObject* Sender)
{
    // Comes first because the checks below read the record it fills. The choices therefore stay
    // stored even when a check or the user then stops the print.
    SaveExcelOutitems();
    SetControlEnabled(false);
    // Enabled again however the road ends; an error passes on to the exception box.
    const auto enableAgain = qScopeGuard([this] { SetControlEnabled(true); });
    if (!CanPrepare() || !AcceptTagsWithoutBars())
        return;
    TItemDisplayQRForm* report = ItemDisplayQRForm;
    TQuickRep& rep = *report->ItemDisplayQuickRep;
    if (Sender == StockListPrintBtn) {
        rep.Prepare();
        report::PreviewModal(rep);
        return;
    }
    rep.Prepare();
    shell::SaveFilePickRequest request;
    request.owner = this;
    request.filter = u"PDFファイル(*.pdf)|*.pdf"_s;
    request.defaultExtension = u"pdf"_s;
    const std::optional<QString> file = shell::PickSaveFile(request);
    if (!file)
        return;
    rep.Prepare();
    static_cast<void>(Tavrel::SavePdfFile(this, report->QRepPDF, *file)); // a failure has told its box
}

// Searches all levels below the form, so controls inside group boxes are reached one by one;
// widgets of other kinds are not touched. The result is true in every case.
bool TItemDisplayPrintForm::SetControlEnabled(bool enabled)
{
    for (QWidget* child : findChildren<QWidget*>()) {
        if (qobject_cast<TLabel*>(child) || qobject_cast<TRadioButton*>(child) || qobject_cast<TComboBox*>(child) ||
            qobject_cast<TEdit*>(child) || qobject_cast<TButton*>(child))
            child->setEnabled(enabled);
    }
    return true;
}

void TItemDisplayPrintForm::CancelBtnClick(QObject* /*Sender*/) { Close(); }
