#include "platform/vcl/JapaneseDesktop.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace vcl {

const std::vector<FontSubstitute>& FontSubstitutes()
{
    // Chosen by measuring the forms' own captions against their controls (docs/platform.md).
    // The fixed-pitch faces keep half an em per narrow character, as the Windows Gothic
    // faces do, so dates and amounts fit the columns and fields sized for them.
    static const std::vector<FontSubstitute> list{
        {u"ＭＳ ゴシック"_s, {u"IPAGothic"_s, u"VL Gothic"_s, u"TakaoGothic"_s}},
        {u"ＭＳ Ｐゴシック"_s, {u"IPAGothic"_s, u"VL Gothic"_s, u"TakaoGothic"_s}},
        {u"ＭＳ 明朝"_s, {u"IPAMincho"_s, u"TakaoMincho"_s}},
        {u"ＭＳ Ｐ明朝"_s, {u"IPAPMincho"_s, u"IPAMincho"_s, u"TakaoPMincho"_s}},
    };
    return list;
}

void InstallFontSubstitutes()
{
    for (const FontSubstitute& entry : FontSubstitutes())
        if (QFont::substitutes(entry.family) != entry.faces) {
            QFont::removeSubstitutions(entry.family);
            QFont::insertSubstitutions(entry.family, entry.faces);
        }
}

QFont FormDefaultFont()
{
    QFont font(u"ＭＳ Ｐゴシック"_s);
    font.setPixelSize(12);
    return font;
}

QTranslator* InstallJapaneseLanguage(QCoreApplication& application)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    auto* translator = new QTranslator(&application);
    if (!translator->load(japanese, u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace vcl
