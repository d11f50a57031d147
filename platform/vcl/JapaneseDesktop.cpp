#include "platform/vcl/JapaneseDesktop.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <utility>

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

QString DrawnFace(const QString& family)
{
    // The font database is read once, by the first font made after the application.
    static const std::vector<std::pair<QString, QString>> drawn = [] {
        std::vector<std::pair<QString, QString>> faces;
        const QStringList installed = QFontDatabase::families();
        for (const FontSubstitute& entry : FontSubstitutes()) {
            const auto face = std::find_if(entry.faces.cbegin(), entry.faces.cend(), [&](const QString& name) {
                return installed.contains(name, Qt::CaseInsensitive);
            });
            if (face != entry.faces.cend())
                faces.emplace_back(entry.family, *face);
        }
        return faces;
    }();
    const auto found =
        std::find_if(drawn.cbegin(), drawn.cend(), [&](const auto& windowsFace) { return windowsFace.first == family; });
    return found == drawn.cend() ? family : found->second;
}

QFont FormDefaultFont()
{
    QFont font(DrawnFace(u"ＭＳ Ｐゴシック"_s));
    font.setPixelSize(12);
    return font;
}

namespace {

// Qt names file types ("Folder", "Drive") under the icon provider's name, while its Japanese
// translation still holds them under the file dialog's, where they stood before.
class FileTypeNames : public QTranslator {
public:
    FileTypeNames(QObject* parent, const QTranslator& qtbase) : QTranslator(parent), qtbase_(qtbase) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        const QString named = qtbase_.translate("QFileDialog", sourceText, disambiguation, n);
        return named.isEmpty() ? qtbase_.translate("QFileDialog", sourceText, nullptr, n) : named;
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator& qtbase_;
};

} // namespace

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
    // Installed last, it is asked first; it goes with the translation it reads from.
    QCoreApplication::installTranslator(new FileTypeNames(translator, *translator));
    return translator;
}

void ReadMachineLanguageAsJapanese()
{
    static const bool read = [] {
        // LC_ALL outranks every other variable Qt reads the language from.
        const bool wasSet = qEnvironmentVariableIsSet("LC_ALL");
        const QByteArray was = qgetenv("LC_ALL");
        qputenv("LC_ALL", "ja_JP.UTF-8");
        static_cast<void>(QLocale::system());
        if (wasSet)
            qputenv("LC_ALL", was);
        else
            qunsetenv("LC_ALL");
        return true;
    }();
    static_cast<void>(read);
}

} // namespace vcl
