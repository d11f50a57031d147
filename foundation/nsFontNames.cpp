#include "foundation/nsFontNames.h"

#include "platform/vcl/NarrowText.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

int fillFontNames(tagFontNames* list, QFontDatabase::WritingSystem system, bool all)
{
    if (list == nullptr)
        return 0;
    FreeFONTNAMES(list);
    for (const QString& family : QFontDatabase::families(system)) {
        if (all || QFontDatabase::isFixedPitch(family))
            list->names.push_back(ToNarrowString(family));
    }
    list->nCount = static_cast<int>(list->names.size());
    return 0;
}

} // namespace

int GetJapaneseFontNames(tagFontNames* list, bool all)
{
    return fillFontNames(list, QFontDatabase::Japanese, all);
}

int GetFontNames(tagFontNames* list, bool all)
{
    return fillFontNames(list, QFontDatabase::Latin, all);
}

void FreeFONTNAMES(tagFontNames* list)
{
    if (list == nullptr)
        return;
    list->names.clear();
    list->names.shrink_to_fit();
    list->nCount = 0;
}
