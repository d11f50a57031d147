#include "printing/DocumentFrm.h"

using namespace Qt::StringLiterals;

TDocumentForm* DocumentForm = nullptr;

TDocumentForm::TDocumentForm(QWidget* parent) : TPendingForm(u"DocumentForm"_s, u"文書作成"_s, parent) {}
