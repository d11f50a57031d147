/*
 * Runs a command-line tool for each question about a PDF and parses what it prints, or loads the
 * picture it leaves in a temporary folder. Nothing is kept between calls, so each one starts the
 * tool again. A failed run raises nothing: it shows as an empty list, an empty text or a null
 * image, which a test should check for. Pages count from 0 here but from 1 in the tools.
 */
#include "tests/support/PdfProbe.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace testing_support {

namespace {

// Gives empty text when the program does not start, runs over 60 seconds or ends with a nonzero
// code, so a caller cannot tell these from a run that printed nothing.
QString StandardOutputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

std::vector<QSizeF> PdfPageSizes(const QString& pdf)
{
    std::vector<QSizeF> sizes;
    // Without a page range pdfinfo prints the size of the first page only; a last page past the
    // end is cut to the real count.
    const QString info = StandardOutputOf(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("100000"), pdf});
    static const QRegularExpression line(QStringLiteral(R"(Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+) pts)"));
    for (auto it = line.globalMatch(info); it.hasNext();) {
        const auto match = it.next();
        sizes.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return sizes;
}

std::vector<PdfWord> PdfWords(const QString& pdf)
{
    std::vector<PdfWord> words;
    const QString html = StandardOutputOf(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Matches page starts and words in one pass, in the order of the output, so that a word
    // belongs to the page start seen last.
    static const QRegularExpression token(
        QStringLiteral(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // The first page tag raises this to 0.
    int page = -1;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(0).startsWith(u"<page")) {
            ++page;
            continue;
        }
        const double x0 = match.captured(1).toDouble();
        const double y0 = match.captured(2).toDouble();
        QString text = match.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        // The tool gives two corners while QRectF takes a width and height: xMin 72 and xMax 100
        // make a width of 28.
        words.push_back({page, text, QRectF(x0, y0, match.captured(3).toDouble() - x0, match.captured(4).toDouble() - y0)});
    }
    return words;
}

// Reads the words of the whole file and keeps one page's; a page that does not exist gives empty
// text.
QString PdfPageText(const QString& pdf, int page)
{
    QStringList texts;
    for (const PdfWord& word : PdfWords(pdf))
        if (word.page == page)
            texts << word.text;
    return texts.join(u' ');
}

QStringList PdfFontNames(const QString& pdf)
{
    QStringList names;
    const QStringList lines = StandardOutputOf(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    // The first two lines are the column heads and a rule of dashes. After a failed run there are
    // no lines and the loop is not entered.
    for (qsizetype i = 2; i < lines.size(); ++i)
        names << lines[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
    return names;
}

std::vector<PdfFont> PdfFonts(const QString& pdf)
{
    std::vector<PdfFont> fonts;
    const QStringList lines = StandardOutputOf(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // name, type (may hold blanks), encoding, then emb sub uni and the object's number.
        const QStringList fields = lines[i].split(u' ', Qt::SkipEmptyParts);
        // With five fields or fewer, the index counted from the end would fall on the name or
        // before it.
        if (fields.size() < 6)
            continue;
        // Counted from the end, because a type such as "CID TrueType" shifts the columns: with an
        // encoding, three flags and a two-part object number that line has 9 fields, and emb is 4.
        const qsizetype emb = fields.size() - 5;
        fonts.push_back({fields[0], fields[emb] == u"yes", fields[emb + 1] == u"yes", fields[emb + 2] == u"yes"});
    }
    return fonts;
}

QImage PdfPageImage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    const QString number = QString::number(page + 1);
    // With -singlefile the output is named exactly stem.png, without a page number, which the load
    // below relies on. The result is not checked, as a failed run leaves no file and so a null
    // image.
    StandardOutputOf(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                                     QString::number(dpi), QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                     pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

QImage GhostscriptPageImage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("page.png"));
    const QString number = QString::number(page + 1);
    // Without -dBATCH and -dNOPAUSE Ghostscript would wait for input after the page instead of
    // ending.
    StandardOutputOf(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                               QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=png16m"),
                               QStringLiteral("-dTextAlphaBits=4"), QStringLiteral("-dGraphicsAlphaBits=4"),
                               QStringLiteral("-r") + QString::number(dpi), QStringLiteral("-dFirstPage=") + number,
                               QStringLiteral("-dLastPage=") + number, QStringLiteral("-sOutputFile=") + out, pdf});
    // The pixels are loaded here, before the temporary folder is removed on return.
    return QImage(out);
}

} // namespace testing_support
