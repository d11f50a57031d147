/*
 * Turns libHaru's status numbers into one line of text. The overload taking a document reads its
 * last error and detail and passes them to the overload taking the numbers, which searches a
 * constant table from front to back and puts the numbers in brackets behind the words found.
 * Neither clears the document's error, so asking twice gives the same text.
 */
#include "platform/report/HaruErrors.h"

#include <hpdf_error.h>

#include <iterator>

namespace report {

namespace {

// One row of the table; the text is a plain ASCII literal, read as Latin-1 below.
struct Words {
    HPDF_STATUS error;
    const char* text;
};

// The errors a save or a report's drawing can meet, as libHaru's documentation words them.
constexpr Words kWords[] = {
    {HPDF_FAILD_TO_ALLOC_MEM, "memory allocation failed"},
    {HPDF_FILE_IO_ERROR, "file I/O error"},
    {HPDF_FILE_OPEN_ERROR, "cannot open a file"},
    {HPDF_INVALID_DOCUMENT, "the document is not valid"},
    {HPDF_INVALID_DOCUMENT_STATE, "the document is in a state that does not allow this"},
    {HPDF_INVALID_ENCODING_NAME, "unknown encoding name"},
    {HPDF_INVALID_FONT_NAME, "unknown font name"},
    {HPDF_INVALID_FONT, "the font is not valid"},
    {HPDF_INVALID_IMAGE, "the image is not valid"},
    {HPDF_INVALID_JPEG_DATA, "the JPEG data is not valid"},
    {HPDF_INVALID_PNG_IMAGE, "the PNG image is not valid"},
    {HPDF_LIBPNG_ERROR, "libpng failed"},
    {HPDF_INVALID_PAGE, "the page is not valid"},
    {HPDF_INVALID_PARAMETER, "a parameter is not valid"},
    {HPDF_INVALID_STREAM, "the stream is not valid"},
    {HPDF_PAGE_FONT_NOT_FOUND, "no font is set on the page"},
    {HPDF_PAGE_INVALID_FONT, "the page's font is not valid"},
    {HPDF_PAGE_INVALID_FONT_SIZE, "the font size is out of range"},
    {HPDF_PAGE_INVALID_SIZE, "the page size is out of range"},
    {HPDF_PAGE_OUT_OF_RANGE, "the page is out of range"},
    {HPDF_REAL_OUT_OF_RANGE, "a number is out of range"},
    {HPDF_STRING_OUT_OF_RANGE, "a text is too long"},
    {HPDF_TTF_CANNOT_EMBEDDING_FONT, "the TrueType font does not allow embedding"},
    {HPDF_TTF_INVALID_CMAP, "the TrueType font's character map is not valid"},
    {HPDF_TTF_INVALID_FOMAT, "the TrueType font file is not valid"},
    {HPDF_TTF_MISSING_TABLE, "the TrueType font lacks a table it needs"},
    {HPDF_UNSUPPORTED_FONT_TYPE, "the font type is not supported"},
    {HPDF_UNSUPPORTED_JPEG_FORMAT, "the JPEG format is not supported"},
    {HPDF_ZLIB_ERROR, "zlib compression failed"},
    {HPDF_EXCEED_GSTATE_LIMIT, "too many graphics states saved"},
};

} // namespace

QString HaruErrorText(HPDF_STATUS error, HPDF_STATUS detail)
{
    // The error is padded to four hexadecimal digits, the detail stays decimal: 0x1016 and 5 give
    // "libHaru error 0x1016, detail 5", and an error of 0x51 would read 0x0051.
    const QString numbers = QStringLiteral("libHaru error 0x%1, detail %2").arg(error, 4, 16, QLatin1Char('0')).arg(detail);
    for (const Words& words : kWords)
        if (words.error == error)
            return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(words.text), numbers);
    return numbers;
}

QString HaruErrorText(HPDF_Doc doc)
{
    // A null document gets words of its own, because an empty result means that there is no error.
    if (!doc)
        return QStringLiteral("no PDF document");
    const HPDF_STATUS error = HPDF_GetError(doc);
    return error == HPDF_OK ? QString() : HaruErrorText(error, HPDF_GetErrorDetail(doc));
}

} // namespace report
