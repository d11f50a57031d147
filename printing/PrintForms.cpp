#include "printing/PrintForms.h"

using namespace Qt::StringLiterals;

TInventoryListPrintForm* InventoryListPrintForm = nullptr;
TItemDisplayPrintForm* ItemDisplayPrintForm = nullptr;

TInventoryListPrintForm::TInventoryListPrintForm(QWidget* parent)
    : TPendingForm(u"InventoryListPrintForm"_s, u"棚卸一覧印刷"_s, parent)
{
}

TItemDisplayPrintForm::TItemDisplayPrintForm(QWidget* parent)
    : TPendingForm(u"ItemDisplayPrintForm"_s, u"商品札印刷"_s, parent)
{
}
