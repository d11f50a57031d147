#include "foundation/ImportCsvFile.h"

#include "foundation/nsLib.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/Format.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Tavrel {

bool ReadImportCsvFile(QWidget* owner, ImportSource source, ImportTable& table, UnicodeString& path)
{
    const std::optional<QString> chosen = shell::PickFile({owner, QString(), QString(), u"CSVファイル(*.csv)|*.csv"_s});
    if (!chosen)
        return false;
    path = *chosen;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        nsLib::ErrMsgBox(owner,
                         u"CSVファイル[%s]のオープンに失敗しました。正しくないパスかアクセス権が存在しない可能性があります。",
                         path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    UnicodeString error;
    std::vector<int> openQuoteLines;
    bool read = false;
    // Read as CP932, a UTF-8 file would show mojibake and link nothing.
    if (LooksLikeUtf8(bytes)
        && nsLib::YesNoExcMsgBox(owner, u"CSVファイル[%s]はShift_JIS(CP932)ではなく、UTF-8で書かれているようです。\n"
                                        u"UTF-8として読み込みますか？",
                                 path) == 0) {
        // Refused whole, the lines named, when the store cannot hold some of its characters.
        const UnicodeString text = Utf8Text(bytes);
        if (const UnicodeString reason = UnstorableLinesReason(SplitImportLines(text, source)); !reason.isEmpty()) {
            nsLib::ErrMsgBox(owner, u"CSVファイル[%s]は取り込めません。\n%s", path, reason);
            return false;
        }
        // Its cells as written: the import sees a goods number whose look-alikes would make it
        // another one.
        read = ReadImportCsvText(text, source, table, error, &openQuoteLines);
    } else {
        read = ReadImportCsv(bytes, source, table, error, &openQuoteLines);
    }
    if (!read) {
        nsLib::ErrMsgBox(owner, u"CSVファイル[%s]を読み込めませんでした。\n%s", path, error);
        return false;
    }
    // Quotes that do not pair up into records leave rows that may be cut in two: the person
    // sees which lines before anything is written, and may stop here.
    if (!openQuoteLines.empty()) {
        QStringList lines;
        for (const int line : openQuoteLines)
            lines << vcl::Format(u"%d行目", line);
        if (nsLib::YesNoExcMsgBox(owner,
                                  u"CSVファイル[%s]の次の行は、引用符(\")が閉じられないまま行が終わっています。\n"
                                  u"セル内の改行で1行が分かれている可能性があります。\n%s\n\nこのまま読み込みますか？",
                                  path, lines.join(u", "_s))
            != 0)
            return false;
    }
    return true;
}

} // namespace Tavrel
