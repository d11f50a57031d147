// The document editor with thousands of saved documents in the settings store: opening the
// editor until its history is listed and sorted, beside a bare read of the same store file
// sorting the same records; and saving one document, beside one bare atomic write of the
// same file.
#include "bench/BenchTiming.h"
#include "foundation/ProcessMemory.h"
#include "model/printing/DocumentStore.h"
#include "platform/registry/RegistryStore.h"
#include "printing/DocumentFrm.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

Tavrel::DocumentSheet Sheet(int n)
{
    Tavrel::DocumentSheet s;
    s.Year = QString::number(2000 + n % 25);
    s.Month = QString::number(1 + n % 12);
    s.Day = QString::number(1 + n % 28);
    s.No = QString::number(n);
    s.Name = QStringLiteral("客先%1").arg(n % 300);
    s.Item = QStringLiteral("件名%1").arg(n);
    s.Money = QStringLiteral("¥3,300-");
    s.Subtotal = QStringLiteral("3,000");
    s.Tax = QStringLiteral("300");
    s.Total = QStringLiteral("3,300");
    for (int r = 0; r < 3; ++r)
        s.Rows[r] = {QString::number(r + 1), QStringLiteral("品目%1").arg(r), QStringLiteral("2"), QStringLiteral("1500"),
                     QStringLiteral("3000")};
    return s;
}

struct BareRecord {
    QString section;
    int y = 2010, m = 1, d = 1;
    QString customer, subject;
};

int Part(const QString& text, int def)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : def;
}

// The bare side: the store file read and its document sections picked out line by line.
std::size_t BareHistory(const QString& file)
{
    QFile in(file);
    bench::Require(in.open(QIODevice::ReadOnly), "the bare read");
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    const QString prefix = QStringLiteral("[HKEY_CURRENT_USER\\Software\\Orvane\\Tavrel\\history\\");
    std::vector<BareRecord> records;
    BareRecord* current = nullptr;
    auto value = [](const QString& line) { return line.mid(line.indexOf(u'=') + 2).chopped(1); };
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            current = nullptr;
            if (line.startsWith(prefix, Qt::CaseInsensitive)) {
                records.push_back({line.mid(prefix.size()).chopped(1), 2010, 1, 1, {}, {}});
                current = &records.back();
            }
        } else if (current) {
            if (line.startsWith(u"\"YearEdit\""))
                current->y = Part(value(line), 2010);
            else if (line.startsWith(u"\"MonthEdit\""))
                current->m = Part(value(line), 1);
            else if (line.startsWith(u"\"DayEdit\""))
                current->d = Part(value(line), 1);
            else if (line.startsWith(u"\"NameEdit\""))
                current->customer = value(line);
            else if (line.startsWith(u"\"ItemEdit\""))
                current->subject = value(line);
        }
    }
    std::stable_sort(records.begin(), records.end(), [](const BareRecord& a, const BareRecord& b) {
        return std::tie(b.y, b.m, b.d) < std::tie(a.y, a.m, a.d);
    });
    return records.size();
}

// Ours and the bare side run in turn, `runs` times each after one run of ours (the first,
// returned as such) and one warm-up of the bare side, so that both meet the same disk.
struct Turns {
    double First = 0;
    double Ours = 0;
    double Bare = 0;
};

Turns Interleaved(const std::function<void()>& ours, const std::function<void()>& bare)
{
    Turns t;
    t.First = bench::ElapsedMs(ours);
    bare();
    std::vector<double> o, b;
    for (int i = 0; i < bench::kRuns; ++i) {
        o.push_back(bench::ElapsedMs(ours));
        b.push_back(bench::ElapsedMs(bare));
    }
    t.Ours = bench::Median(std::move(o));
    t.Bare = bench::Median(std::move(b));
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir root;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    Tavrel::KeepHeapTop(); // as the program does
    QApplication app(argc, argv);
    const int documents = bench::RowsOption(argc, argv, 5000);
    registry::UseStoreFile(root.filePath(QStringLiteral("store.reg")));
    registry::RegistryStore& store = registry::CurrentStore();
    {
        // Written in one go: one save per document would only slow the setting up.
        std::vector<registry::RegistryStore::KeyWrite> writes;
        for (int n = 0; n < documents; ++n) {
            const Tavrel::DocumentSheet s = Sheet(n);
            std::vector<registry::NamedValue> values{
                {QStringLiteral("YearEdit"), registry::RegValue::String(s.Year)},
                {QStringLiteral("MonthEdit"), registry::RegValue::String(s.Month)},
                {QStringLiteral("DayEdit"), registry::RegValue::String(s.Day)},
                {QStringLiteral("NameEdit"), registry::RegValue::String(s.Name)},
                {QStringLiteral("ItemEdit"), registry::RegValue::String(s.Item)}};
            for (int r = 0; r < Tavrel::kDocumentItemRows; ++r)
                values.push_back({QString::asprintf("D%02d", r + 1),
                                  registry::RegValue::String(Tavrel::DocumentRowLine(s.Rows[r]))});
            writes.push_back({QStringLiteral("Software\\Orvane\\Tavrel\\history\\") + Tavrel::DocumentSectionOf(s),
                              std::move(values), true});
        }
        store.WriteKeys(writes);
    }
    const QString file = store.FilePath();
    // From here on the store is as a starting program finds it: read from the file, with
    // nothing of the writing above kept.
    registry::UseStoreFile(file);
    // The program reads its settings file whole at its start, before any window (the project
    // window reads its place as it is made), and again only when another copy has changed it: the
    // editor's first opening finds it read. That read is the start's, timed here on its own.
    const double startRead = bench::ElapsedMs([&] {
        static_cast<void>(registry::CurrentStore().ReadValue(u"Software\\Orvane\\Tavrel", u"Left"));
    });

    TDocumentForm form;
    std::size_t listed = 0;
    std::size_t bareListed = 0;
    const Turns open = Interleaved(
        [&] {
            form.FormShow(&form);
            listed = static_cast<std::size_t>(form.HistListView->topLevelItemCount());
        },
        [&] { bareListed = BareHistory(file); });
    bench::Require(listed == static_cast<std::size_t>(documents), "every document listed");
    bench::Require(bareListed == listed, "the bare side lists the same documents");
    bench::Report(("open the editor, " + std::to_string(documents) + " documents listed").c_str(), open.Ours,
                  open.Bare, "bare read and sort");
    std::printf("  the settings file's first read at the start, %zu documents in it: %.3f ms\n", listed, startRead);
    std::printf("  first opening after the start: %.3f ms\n", open.First);
    // The person waits for the first opening as much as for any later one.
    std::printf("goal: under 500 ms, the first opening too: %s\n", open.Ours < 500 && open.First < 500 ? "met" : "NOT met");

    int n = documents;
    const QString copy = root.filePath(QStringLiteral("bare.reg"));
    // The bare side writes the store file as it stands before the saves, taken once untimed:
    // a document more or less makes no difference to a write of thousands.
    QFile in(file);
    bench::Require(in.open(QIODevice::ReadOnly), "the store read");
    const QByteArray bytes = in.readAll();
    const Turns save = Interleaved([&] { static_cast<void>(Tavrel::SaveDocument(Sheet(n++))); },
                                   [&] {
                                       QSaveFile out(copy);
                                       bench::Require(out.open(QIODevice::WriteOnly) &&
                                                          out.write(bytes) == bytes.size() && out.commit(),
                                                      "the bare write");
                                   });
    bench::Report("save one document", save.Ours, save.Bare, "one bare atomic write");
    std::printf("  first save after the start: %.3f ms\n", save.First);
    std::printf("goal: within 2 x one bare write: %s\n", save.Ours <= 2 * save.Bare ? "met" : "NOT met");
    return 0;
}
