#pragma once
// What makes a Linux desktop look like the Japanese Windows desktop the forms were laid
// out on: the Windows font families mapped to Debian faces of about the same width, the
// form default font, and Qt's own dialogs and the calendar speaking Japanese.
#include <QFont>
#include <QString>
#include <QStringList>

#include <vector>

class QCoreApplication;
class QTranslator;

namespace vcl {

// One Windows family the forms name and the installed faces that stand for it, best first.
struct FontSubstitute {
    QString family;
    QStringList faces;
};

const std::vector<FontSubstitute>& FontSubstitutes();

// Registers every substitute with Qt's font matching, once; fonts and grids that name a
// Windows family then draw with its stand-in.
void InstallFontSubstitutes();

// The face a font naming `family` is made with: for a Windows family, the first of its
// stand-ins the font database has; any other family (or one without an installed stand-in)
// as it is. Qt, asked for a family its database lacks, sorts every installed font for it once
// per script before it turns to the substitutes; asked for the face, it does not.
QString DrawnFace(const QString& family);

// The form default: "ＭＳ Ｐゴシック" at 9 points (12 pixels at the forms' 96 dots per inch), made
// with its drawn face.
QFont FormDefaultFont();

// Loads Qt's Japanese translation into the application (whatever the user's locale: the
// program's own texts are Japanese) and makes Japanese the default locale. Returns the
// translator, owned by the application object; null when the translation is not installed.
// The names of file types Qt's file dialogs show, which that translation holds only under the
// file dialog's own name, are answered from there.
QTranslator* InstallJapaneseLanguage(QCoreApplication& application);

// Makes Qt take the machine's language as Japanese: Qt's file dialogs write dates in it, not in
// the default locale. Called before the application object is made, for Qt reads the
// machine's language once, while the object is made; the environment is left as it was, so that
// the C library and the programs the program starts keep the person's own language. It changes
// the environment for a moment, which no other thread may read meanwhile: the program calls it
// before it starts one; a later call does nothing.
void ReadMachineLanguageAsJapanese();

} // namespace vcl
