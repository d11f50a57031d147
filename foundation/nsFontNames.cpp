#include "foundation/nsFontNames.h"

#include "platform/vcl/NarrowText.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace {

// Fixed pitch as the print layouts need it: every Latin character as wide as the
// next. Japanese monospaced faces put wide kana and kanji beside narrow Latin
// characters, so font databases do not always call them monospaced.
bool IsFixedPitchFace(const QString& family)
{
    if (QFontDatabase::isFixedPitch(family))
        return true;
    QFont font(family);
    font.setPixelSize(32);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(u'W');
    for (const char16_t c : {u'i', u'l', u'm', u'1', u'.', u' '}) {
        if (metrics.horizontalAdvance(c) != width)
            return false;
    }
    return width > 0;
}

int FillFontNames(tagFontNames* list, QFontDatabase::WritingSystem system, bool all)
{
    if (list == nullptr)
        return 0;
    FreeFONTNAMES(list);
    for (const QString& family : QFontDatabase::families(system)) {
        if (all || IsFixedPitchFace(family))
            list->names.push_back(ToNarrowString(family));
    }
    list->nCount = static_cast<int>(list->names.size());
    return 0;
}

} // namespace

int GetJapaneseFontNames(tagFontNames* list, bool all)
{
    return FillFontNames(list, QFontDatabase::Japanese, all);
}

int GetFontNames(tagFontNames* list, bool all)
{
    return FillFontNames(list, QFontDatabase::Latin, all);
}

void FreeFONTNAMES(tagFontNames* list)
{
    if (list == nullptr)
        return;
    list->names.clear();
    list->names.shrink_to_fit();
    list->nCount = 0;
}
