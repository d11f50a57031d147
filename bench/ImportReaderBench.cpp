// The stock CSV reader on a 5 MB CP932 file of 50,000 rows, from its bytes to the import
// table, against the line splitter alone on the same lines: the reader's own share (the
// file's conversion, the cut into lines, the cells' rewriting) is what is measured.
#include "bench/BenchTimer.h"
#include "foundation/TSCommonLib.h"
#include "foundation/ImportReader.h"
#include "platform/vcl/NarrowText.h"

#include <stdexcept>

namespace {

constexpr int kRows = 50000;

struct CsvFile {
    QByteArray bytes;
    std::vector<UnicodeString> lines;

    CsvFile()
    {
        std::string text = "品番,商品名,保管場所,仕入,予定価格,仕入日,備考,追加１\r\n";
        for (int i = 0; i < kRows; ++i) {
            const std::string n = std::to_string(i);
            text += "G" + n + ",\"春物 婦人 ブラウス 白 M サイズ " + n + "\",倉庫" + std::to_string(i % 40)
                    + "," + std::to_string(1000 + i % 900) + "," + std::to_string(2980 + i % 500)
                    + ",2016/01/05,\"袖に小さな汚れ、\"\"要確認\"\"\",A" + n + "\r\n";
        }
        bytes = QByteArray::fromStdString(ToNarrowString(QString::fromStdString(text)));
        lines = Tavrel::SplitImportLines(ToWideString(bytes.toStdString()), Tavrel::ImportSource::StockCsv);
    }
};

const CsvFile& File()
{
    static const CsvFile file;
    return file;
}

void OurReader()
{
    ImportTable table;
    UnicodeString error;
    if (!Tavrel::ReadImportCsv(File().bytes, Tavrel::ImportSource::StockCsv, table, error)
        || table.size() != static_cast<std::size_t>(kRows + 1))
        throw std::runtime_error("the reader did not give every row");
}

void SplitterAlone()
{
    std::vector<UnicodeString> fields;
    std::size_t count = 0;
    for (const UnicodeString& line : File().lines)
        count += static_cast<std::size_t>(TSCommonLib::CSVDivide(line, fields));
    if (count == 0)
        throw std::runtime_error("nothing was split");
}

const bool registered = [] {
    std::printf("stock CSV: %.1f MB, %d rows\n", static_cast<double>(File().bytes.size()) / (1024.0 * 1024.0), kRows);
    bench::Register({"stock CSV 5 MB, 50000 rows, into the table", OurReader, SplitterAlone, {}, 1.5});
    return true;
}();

} // namespace
