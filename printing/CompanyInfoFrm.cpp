/*
 * Shows the company data held in the shared RateInf and writes it back when the user registers it.
 * The constructor builds the fields and ties the buttons to their handlers. Each showing reloads
 * the fields through FormShow, so edits dropped by Cancel do not come back. RateInf is written in
 * ResistBtnClick alone; ZipToAddressBtnClick changes nothing but the text on screen.
 */
#include "printing/CompanyInfoFrm.h"

#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/StrToHan.h"
#include "model/ZipList.h"
#include "model/printing/PrintSettings.h"
#include "platform/vcl/Place.h"

using namespace Qt::StringLiterals;

TCompanyInfoForm* CompanyInfoForm = nullptr;

TCompanyInfoForm::TCompanyInfoForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"CompanyInfoForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetCaption(u"自社情報"_s);
    SetClientSize(480, 338);
    OnShow = [this](QObject* s) { FormShow(s); };
    int top = 12;
    // Places one captioned field, then moves top down 27 pixels for the next. What sits beside a
    // field must therefore subtract again: the zip row starts at 66, top becomes 93, and the
    // button at top - 27 lands on 66.
    auto row = [this, &top](const QString& caption, int maxLength, int width = 330) {
        auto* label = vcl::Place<TLabel>(this, {10, top + 3, 118, 16}, caption);
        label->SetAutoSize(false);
        label->SetAlignment(taRightJustify);
        auto* edit = vcl::Place<TEdit>(this, {134, top, width, 22});
        edit->SetMaxLength(maxLength);
        top += 27;
        return edit;
    };
    CompanyNameEdit = row(u"自社名(屋号)"_s, 256);
    RepresentEdit = row(u"担当者名"_s, 128);
    ZipNumberEdit = row(u"郵便番号"_s, 32, 90);
    ZipToAddressBtn = vcl::Place<TButton>(this, {232, top - 27, 150, 22}, u"郵便番号→住所変換"_s);
    AddressEdit1 = row(u"住所１"_s, 256);
    AddressEdit2 = row(u"住所２"_s, 256);
    TELEdit = row(u"電話番号"_s, 64, 160);
    FAXEdit = row(u"FAX"_s, 64, 160);
    TransferEdit1 = row(u"振込先１"_s, 256);
    TransferEdit2 = row(u"振込先２"_s, 256);
    // Two characters at most, so a typed rate can be 8 or 10 but not 7.5.
    TaxEdit = row(u"消費税率"_s, 2, 30);
    TaxNoteLabel = vcl::Place<TLabel>(this, {170, top - 24, 260, 16}, u"%  (※非課税の場合は 0 と入力)"_s);
    for (TEdit* e : {ZipNumberEdit, TELEdit, FAXEdit, TaxEdit})
        e->SetImeMode(imDisable);
    TaxEdit->OnKeyPress = [](QObject*, char16_t& k) { k = Tavrel::checkNumberKey(k); };
    // The hyphen bypasses the filter so that a code can be typed as 123-4567; the address lookup
    // drops it.
    ZipNumberEdit->OnKeyPress = [](QObject*, char16_t& k) {
        if (k != u'-')
            k = Tavrel::checkPostCodeKey(k);
    };
    ResistBtn = vcl::Place<TButton>(this, {260, top + 6, 100, 30}, u"登録"_s);
    CancelBtn = vcl::Place<TButton>(this, {366, top + 6, 100, 30}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    ResistBtn->OnClick = [this](QObject* s) { ResistBtnClick(s); };
    CancelBtn->OnClick = [this](QObject*) { SetModalResult(mrCancel); };
    ZipToAddressBtn->OnClick = [this](QObject* s) { ZipToAddressBtnClick(s); };
}

void TCompanyInfoForm::FormShow(QObject* /*Sender*/)
{
    CompanyNameEdit->SetText(RateInf.COMPANY_COMPANYNAME);
    RepresentEdit->SetText(RateInf.COMPANY_REPRESENT);
    ZipNumberEdit->SetText(RateInf.COMPANY_ZIPNUMBER);
    AddressEdit1->SetText(RateInf.COMPANY_ADDRESS1);
    AddressEdit2->SetText(RateInf.COMPANY_ADDRESS2);
    TELEdit->SetText(RateInf.COMPANY_TELEPHONE);
    FAXEdit->SetText(RateInf.COMPANY_FAXNUMBER);
    TransferEdit1->SetText(RateInf.COMPANY_TRANSFER1);
    TransferEdit2->SetText(RateInf.COMPANY_TRANSFER2);
    // At most two decimals, cut rather than rounded; an unset rate shows as an empty field.
    TaxEdit->SetText(RateInf.COMPANY_TAXRATIO.ToStr(2, vtTruncate, true));
}

// Texts are stored exactly as typed; only the tax rate is turned into a number.
void TCompanyInfoForm::ResistBtnClick(QObject* /*Sender*/)
{
    // The item tags' last row read under the name it may have shown, before the name changes.
    Tavrel::MarkItemDisplayRow6Title(RateInf.COMPANY_COMPANYNAME);
    RateInf.COMPANY_COMPANYNAME = CompanyNameEdit->Text();
    RateInf.COMPANY_REPRESENT = RepresentEdit->Text();
    RateInf.COMPANY_ZIPNUMBER = ZipNumberEdit->Text();
    RateInf.COMPANY_ADDRESS1 = AddressEdit1->Text();
    RateInf.COMPANY_ADDRESS2 = AddressEdit2->Text();
    RateInf.COMPANY_TELEPHONE = TELEdit->Text();
    RateInf.COMPANY_FAXNUMBER = FAXEdit->Text();
    RateInf.COMPANY_TRANSFER1 = TransferEdit1->Text();
    RateInf.COMPANY_TRANSFER2 = TransferEdit2->Text();
    RateInf.COMPANY_TAXRATIO = Tavrel::TypedNumber(TaxEdit->Text());
    Tavrel::SetTVCondtion();
    SetModalResult(mrOk);
}

// Only the ASCII digits left after StrToHan count: 123-4567 becomes 1234567 and is looked up,
// while 123-456 leaves six digits and stops with a message, the address unchanged. A lookup
// replaces the whole first address line but not the second.
void TCompanyInfoForm::ZipToAddressBtnClick(QObject* /*Sender*/)
{
    const QString typed = Tavrel::StrToHan(ZipNumberEdit->Text().trimmed());
    QString digits;
    for (const QChar c : typed)
        if (c >= u'0' && c <= u'9')
            digits += c;
    if (digits.size() != 7) {
        nsLib::ErrMsgBox(this, u"郵便番号の桁数が７桁ではありません。\n処理を中止します。");
        return;
    }
    UnicodeString prefecture, city, town;
    // An unknown code leaves the three parts empty, and so the address line.
    static_cast<void>(Tavrel::GetAdressFromZipCode(digits, prefecture, city, town));
    AddressEdit1->SetText(prefecture + city + town);
}
