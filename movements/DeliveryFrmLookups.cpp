// Small commands around the destination inputs: the zip-code look-up and form, the map and
// mail of the address, the sales-day buttons and the bill of a history row.
#include "controls/XnsGrid.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/ZipList.h"
#include "movements/CalendarFrm.h"
#include "movements/DeliveryFrm.h"
#include "movements/MapViewFrm.h"
#include "movements/MovementTexts.h"
#include "platform/mail/nsSendMail.h"
#include "platform/vcl/NarrowText.h"
#include "printing/DocumentFrm.h"

#include <QScopedValueRollback>

namespace {

constexpr int kZipDigits = 7;

// Whether the text reads whole as a whole number.
bool IsWholeNumber(const UnicodeString& text)
{
    bool ok = false;
    static_cast<void>(text.toLongLong(&ok));
    return ok;
}

} // namespace

void TDeliveryForm::ModifyInputZipStr()
{
    const UnicodeString zip = ZipNumberEdit->Text().trimmed();
    if (zip.size() == kZipDigits && IsWholeNumber(zip))
        ZipNumberEdit->SetText(zip.left(3) + u'-' + zip.mid(3));
}

void TDeliveryForm::ZipNumberEditExit(QObject* Sender)
{
    ModifyInputZipStr();
    GoodsTurnEditExit(Sender);
}

void TDeliveryForm::ZipToAddressBtnClick(QObject*)
{
    UnicodeString zip = ZipNumberEdit->Text().trimmed();
    zip.remove(u'-');
    if (zip.size() != kZipDigits) {
        nsLib::ErrMsgBox(this, u"郵便番号の桁数が７桁ではありません。\n処理を中止します。");
        return;
    }
    if (!IsWholeNumber(zip)) {
        nsLib::ErrMsgBox(this, u"郵便番号に不要な文字が入力されています。\n処理を中止します。");
        return;
    }
    UnicodeString prefecture;
    UnicodeString city;
    UnicodeString town;
    // A code the table does not know leaves the three parts empty, and so the address.
    static_cast<void>(Tavrel::GetAdressFromZipCode(zip, prefecture, city, town));
    AddressEdit->SetText(prefecture + city + town);
    ModifyInputZipStr();
}

void TDeliveryForm::MapBtnClick(QObject*)
{
    const UnicodeString address = AddressEdit->Text().trimmed();
    if (address.isEmpty()) {
        nsLib::ErrMsgBox(this, u"住所が入力されていません。\n処理を中止します。");
        return;
    }
    if (MapViewForm)
        MapViewForm->ShowMap(address);
}

void TDeliveryForm::MailBtnClick(QObject*)
{
    TMailData mail;
    mail.ToAddress = ToNarrowString(MailEdit->Text().trimmed());
    mail.SendMode = 1;
    // Only the compose window opens: what becomes of the mail is the person's.
    static_cast<void>(nsSendMail(mail));
}

void TDeliveryForm::SalesDayRefBtnClick(QObject*)
{
    TCalendarForm* calendar = Tavrel::GetCalendarForm();
    calendar->TargetEdit = SalesDayEdit;
    calendar->ShowModal();
}

void TDeliveryForm::StepSalesDay(int days)
{
    const UnicodeString text = SalesDayEdit->Text().trimmed();
    if (text.isEmpty())
        return;
    const QDate date = Tavrel::ConvertMovementDate(text);
    if (date.isValid())
        SalesDayEdit->SetText(Tavrel::MovementDateText(date.addDays(days)));
}

void TDeliveryForm::NextSalesDayBtnClick(QObject*)
{
    StepSalesDay(1);
}

void TDeliveryForm::PrevSalesDayBtnClick(QObject*)
{
    StepSalesDay(-1);
}

void TDeliveryForm::BillMenuClick(QObject*)
{
    const ClsWSHistory* merged = CurrentHistoryRow();
    if (!merged)
        return;
    ClsStockData* stock = Stock.GetStockDataFromGoodsTurn(merged->GoodsTurn);
    if (!stock) {
        nsLib::ErrMsgBox(this, u"請求書・納品書作成に伴う品番[%s]の在庫情報の取得に失敗しました。", GoodsTurn);
        return;
    }
    if (!DocumentForm)
        return;
    // The editor is handed records of lists that a later refresh may free: only while it shows.
    const QScopedValueRollback sales(DocumentForm->SalesData, merged->SalesData);
    const QScopedValueRollback stockRow(DocumentForm->StockData, stock);
    DocumentForm->ShowModal();
}
