/*
 * Creates the radio groups the print dialogs share and their yes/no answers.
 */
#include "printing/ListPrintPanel.h"

using namespace Qt::StringLiterals;

namespace Tavrel {

TRadioGroup* PlaceRadioGroup(QWidget* parent, const vcl::TBounds& bounds, const QString& caption,
                             const QStringList& items, int columns)
{
    auto* group = vcl::Place<TRadioGroup>(parent, bounds, caption);
    group->SetItems(items);
    group->SetColumns(columns);
    return group;
}

QStringList YesNoItems()
{
    // Yes must stay at index 0, which ListPrintOptions.h reads as true.
    return {u"はい"_s, u"いいえ"_s};
}

} // namespace Tavrel
