#pragma once
// The information box of a result that comes with a list the person may want to keep (the
// rows an import left out): the text as given, the list behind the details button, where it
// can be selected and copied.
#include "platform/vcl/UnicodeString.h"

#include <QStringView>

class QWidget;

namespace nsLib {

int InfListMsgBox(QWidget* owner, QStringView text, const UnicodeString& list);

} // namespace nsLib
