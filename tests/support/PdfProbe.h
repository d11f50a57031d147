#pragma once
// Reads a PDF file through poppler's tools, the way a person's viewer would see it: page
// sizes (pdfinfo), words with their boxes (pdftotext -bbox), font names (pdffonts) and
// rendered pages (pdftoppm).
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace testing_support {

struct PdfWord {
    int page = 0; // from 0
    QString text;
    QRectF box; // points, origin top left
};

// The size in points of every page; empty when the file cannot be read.
std::vector<QSizeF> PdfPageSizes(const QString& pdf);
// Every word of every page with its box.
std::vector<PdfWord> PdfWords(const QString& pdf);
// The words of one page joined by blanks, in reading order.
QString PdfPageText(const QString& pdf, int page);
// The font names the file uses ("TVRLAA+IPAGothic", ...).
QStringList PdfFontNames(const QString& pdf);
// One font of the file as pdffonts lists it.
struct PdfFont {
    QString name;
    bool embedded = false;
    bool subset = false;
    bool unicodeMap = false;
};
std::vector<PdfFont> PdfFonts(const QString& pdf);
// One page (from 0) rendered at the resolution, in dots per inch.
QImage PdfPageImage(const QString& pdf, int page, int dpi);
// The same page rendered by Ghostscript, the other viewer family, with smoothed text.
QImage GhostscriptPageImage(const QString& pdf, int page, int dpi);

} // namespace testing_support
