/*
 * Carries a product page from template bytes to text, through the filling of its placeholders, and
 * back to bytes. DecodeTemplate finds the encoding and stores it beside the text in PageText.
 * FillGoodsPage sees only the text, so the caller has to keep the Encoding with the filled page
 * for EncodePage to write it the same way.
 */
#include "exchange/GoodsPage.h"

#include "model/StockData.h"
#include "model/imaging/ImagePaths.h"
#include "platform/vcl/NarrowText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

bool HasNonAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result in a QString is what runs the conversion; hasError means nothing before
    // it. Being stateless, the decoder also reports a sequence cut off at the end instead of
    // waiting for more bytes.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Lines split at CR LF, LF or a lone CR, as a string list reads them.
UnicodeString JoinLines(const UnicodeString& raw)
{
    UnicodeString out;
    out.reserve(raw.size() + raw.size() / 16 + 2);
    qsizetype start = 0;
    const qsizetype size = raw.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = raw[i];
        if (c != u'\r' && c != u'\n')
            continue;
        out += QStringView(raw).mid(start, i - start);
        out += u"\r\n"_s;
        // CR LF is one line end, so its LF is stepped over. "a", CR LF, "b", CR, "c" becomes three
        // lines, each ended by CR LF.
        if (c == u'\r' && i + 1 < size && raw[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Only a last line without a line end is left here; text that already ends in one gains no
    // empty line, and empty text stays empty.
    if (start < size) {
        out += QStringView(raw).mid(start);
        out += u"\r\n"_s;
    }
    return out;
}

UnicodeString NumberText(const nsDouble& value)
{
    return value.ToStrEX(2, vtTruncate, true);
}

} // namespace

PageText DecodeTemplate(const QByteArray& bytes)
{
    PageText page;
    UnicodeString raw;
    // The marks are tested before the content, and each is cut off here because EncodePage puts it
    // back.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        page.Encoding = PageEncoding::Utf8Bom;
        raw = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        page.Encoding = PageEncoding::Utf16LeBom;
        raw = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        page.Encoding = PageEncoding::Utf16BeBom;
        raw = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    } else if (HasNonAscii(bytes) && IsValidUtf8(bytes)) {
        // Pure ASCII is valid UTF-8 too but says nothing about the encoding, so it falls through
        // to CP932, and Japanese values filled in later are written as CP932.
        page.Encoding = PageEncoding::Utf8;
        raw = QString::fromUtf8(bytes);
    } else {
        page.Encoding = PageEncoding::Cp932;
        raw = ToWideString(AnsiString(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    page.Text = JoinLines(raw);
    return page;
}

QByteArray EncodePage(const PageText& page)
{
    switch (page.Encoding) {
    case PageEncoding::Utf8:
        return page.Text.toUtf8();
    case PageEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + page.Text.toUtf8();
    case PageEncoding::Utf16LeBom:
        // QStringEncoder writes no byte order mark by default, so it is put in front by hand.
        return QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(page.Text));
    case PageEncoding::Utf16BeBom:
        return QByteArray("\xFE\xFF") + QByteArray(QStringEncoder(QStringEncoder::Utf16BE).encode(page.Text));
    case PageEncoding::Cp932:
        break;
    }
    const AnsiString narrow = ToNarrowString(page.Text);
    return QByteArray(narrow.data(), static_cast<qsizetype>(narrow.size()));
}

UnicodeString PhotoPlaceholder(int slot)
{
    static const std::array<UnicodeString, 3> names{u"%%写真１%%"_s, u"%%写真２%%"_s, u"%%写真３%%"_s};
    // Slots count from 1. Anything outside 1 to 3 makes at() throw; slot 0 wraps to a huge index.
    return names.at(static_cast<std::size_t>(slot - 1));
}

UnicodeString FillGoodsPage(UnicodeString text, const ClsStockData& stock)
{
    UnicodeString description = stock.商品説明;
    // CR goes first so that CR LF yields one <BR>; a lone CR vanishes without a break.
    description.remove(u'\r');
    description.replace(u'\n', u"<BR>"_s);
    const std::pair<UnicodeString, UnicodeString> values[] = {
        {u"%%商品ＩＤ%%"_s, stock.商品ID},
        {u"%%品番%%"_s, stock.品番},
        {u"%%商品名%%"_s, stock.商品名},
        {u"%%保管場所%%"_s, stock.保管場所},
        {u"%%担当者%%"_s, stock.担当者},
        {u"%%商品説明%%"_s, description},
        {u"%%URL%%"_s, stock.URL},
        {u"%%備考%%"_s, stock.備考},
        {u"%%追加１%%"_s, stock.追加１},
        {u"%%追加２%%"_s, stock.追加２},
        {u"%%在庫数%%"_s, NumberText(stock.在庫数)},
        {u"%%仕入%%"_s, NumberText(stock.仕入)},
        {u"%%仕入税%%"_s, NumberText(stock.仕入税)},
        {u"%%経費１%%"_s, NumberText(stock.経費１)},
        {u"%%経費２%%"_s, NumberText(stock.経費２)},
        {u"%%原価%%"_s, NumberText(stock.原価)},
        {u"%%在庫金額%%"_s, NumberText(stock.在庫金額)},
        {u"%%予定価格%%"_s, NumberText(stock.予定価格)},
        {u"%%仕入日%%"_s, stock.仕入日},
        {u"%%初回仕入日%%"_s, stock.初回仕入日},
        {PhotoPlaceholder(1), PhotoFileName(stock.写真１)},
        {PhotoPlaceholder(2), PhotoFileName(stock.写真２)},
        {PhotoPlaceholder(3), PhotoFileName(stock.写真３)},
    };
    // Each replacement scans the whole text, values already filled in included. A 商品名 holding
    // %%URL%% gets it filled later, while %%品番%% in it stays, its turn being over. Reordering the
    // table changes this.
    for (const auto& [placeholder, value] : values)
        text.replace(placeholder, value, Qt::CaseSensitive);
    return text;
}

} // namespace Tavrel
