#include "exchange/ImportForms.h"

using namespace Qt::StringLiterals;

TInportForm* InportForm = nullptr;
TDelivImportForm* DelivImportForm = nullptr;

TInportForm::TInportForm(QWidget* parent) : TPendingForm(u"InportForm"_s, u"在庫データ取り込み"_s, parent)
{
    OnShow = [this](QObject* s) { FormShow(s); };
}

void TInportForm::FormShow(QObject* /*Sender*/)
{
    SetCaption(IsPasteMode ? u"Excelから貼り付け"_s : u"在庫データ取り込み"_s);
}

TDelivImportForm::TDelivImportForm(QWidget* parent)
    : TPendingForm(u"DelivImportForm"_s, u"出庫データ取り込み"_s, parent)
{
}
