#include "app/RestoreFrm.h"

using namespace Qt::StringLiterals;

TRestoreForm* RestoreForm = nullptr;

TRestoreForm::TRestoreForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"RestoreForm"_s);
    SetClientSize(480, 320);
}
