#include "masters/GoodsMasterFrm.h"

using namespace Qt::StringLiterals;

TGoodsMasterForm* GoodsMasterForm = nullptr;

TGoodsMasterForm::TGoodsMasterForm(QWidget* parent) : TPendingForm(u"GoodsMasterForm"_s, u"商品マスタ管理"_s, parent)
{
}
