#include "imaging/ImageFrm.h"

using namespace Qt::StringLiterals;

TImageForm* ImageForm = nullptr;

TImageForm::TImageForm(QWidget* parent) : TPendingForm(u"ImageForm"_s, u"画像表示"_s, parent)
{
    Image = new TImage(this);
    Image->setObjectName(u"Image"_s);
    Image->setGeometry(0, 0, 0, 0);
    Image->SetAutoSize(true);
    Image->setVisible(false);
}
