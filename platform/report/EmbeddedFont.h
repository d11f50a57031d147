#pragma once
// The Japanese faces written into every PDF. The report font names ("MS-Gothic", "MS-PGothic",
// "MS-Mincyo", "MS-PMincyo") stand for the IPA faces that stand in for them on screen; each is
// embedded as a TrueType font through libHaru's UTF-8 encoder, so that every viewer shows the
// same face, with only the glyphs the document uses and a map back to Unicode for copying and
// searching the text.
#include <QString>

#include <hpdf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace report {

// The TrueType file of the face that stands in for a report font name (a style suffix such as
// ",Bold" is ignored; an unknown name stands for "MS-PGothic"); empty when it is not installed.
QString EmbeddedFaceFile(const std::string& reportFontName);

// The folders the face files are looked for in, each ending in "/": where Debian installs them.
// Tests put a folder of their own there. Hands back the folders in place before.
std::vector<QString> SetFaceFolders(std::vector<QString> folders);

// The faces of one document. Each is loaded at its first use; the glyphs and the Unicode map
// written are those of the characters noted for it.
class EmbeddedFonts {
public:
    explicit EmbeddedFonts(HPDF_Doc doc);
    ~EmbeddedFonts();
    EmbeddedFonts(const EmbeddedFonts&) = delete;
    EmbeddedFonts& operator=(const EmbeddedFonts&) = delete;

    // The font for a report font name; null when its face is missing or libHaru refused it.
    HPDF_Font Font(const std::string& reportFontName);
    // Records the characters of a text drawn in the font.
    void Note(HPDF_Font font, const QString& text);

    struct Face;

private:
    HPDF_Doc doc_;
    std::map<QString, std::unique_ptr<Face>> faces_; // by file
    std::map<std::string, HPDF_Font> byName_;
    std::unordered_map<HPDF_Font, Face*> byFont_;
};

} // namespace report
