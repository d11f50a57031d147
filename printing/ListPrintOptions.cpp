#include "printing/ListPrintOptions.h"

#include "foundation/nsFontNames.h"
#include "platform/vcl/NarrowText.h"

namespace Tavrel {

QStringList PrintFontFaces()
{
    QStringList faces{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝")};
    tagFontNames names;
    GetJapaneseFontNames(&names, false);
    for (const AnsiString& name : names.names) {
        const QString face = ToWideString(name);
        if (!face.startsWith(u'@') && !faces.contains(face))
            faces << face;
    }
    FreeFONTNAMES(&names);
    return faces;
}

} // namespace Tavrel
