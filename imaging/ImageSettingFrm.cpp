#include "imaging/ImageSettingFrm.h"

using namespace Qt::StringLiterals;

TImageSettingForm* ImageSettingForm = nullptr;

TImageSettingForm::TImageSettingForm(QWidget* parent)
    : TPendingForm(u"ImageSettingForm"_s, u"商品画像/動画設定"_s, parent)
{
}
