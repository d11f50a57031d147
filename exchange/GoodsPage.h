#pragma once
// The text of a product page: an HTML template read in its own encoding, its placeholders
// %%名前%% filled with one stock item's values, and the page written back in that encoding.
#include "platform/vcl/UnicodeString.h"

#include <QByteArray>

class ClsStockData;

namespace Tavrel {

// How a template's bytes are read and its page's bytes written.
enum class PageEncoding {
    Cp932,      // no byte order mark and not UTF-8 holding non-ASCII bytes
    Utf8,       // no mark, valid UTF-8 with non-ASCII bytes
    Utf8Bom,    // EF BB BF
    Utf16LeBom, // FF FE
    Utf16BeBom, // FE FF
};

struct PageText {
    UnicodeString Text;
    PageEncoding Encoding = PageEncoding::Cp932;
};

// The template's text as lines joined with CR LF, a CR LF after the last one (line ends
// of any kind in the file), and the encoding its page is written in.
PageText DecodeTemplate(const QByteArray& bytes);
// The page's bytes in that encoding, with the template's byte order mark; a character
// CP932 lacks becomes "?" in a CP932 page.
QByteArray EncodePage(const PageText& page);

// The template text with every placeholder replaced, in the table's order, by the
// item's value (unescaped: a template may want HTML in a value).
UnicodeString FillGoodsPage(UnicodeString text, const ClsStockData& stock);

// The three photo placeholders, "%%写真１%%" to "%%写真３%%".
UnicodeString PhotoPlaceholder(int slot);

} // namespace Tavrel
