// A 600 dpi A4 colour scan from SANE's test backend: through our source manager and the
// scanner component into the image dialog's picture, against a bare sane_read loop of the
// same scan that keeps the page in memory.
#include "bench/BenchTiming.h"
#include "foundation/ProcessMemory.h"
#include "platform/twain/DsmEntry.h"
#include "platform/twain/nsZTWAIN.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sane/sane.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The bare side: the device opened, one page read into a buffer, closed. With wholePage the
// page is kept, read into memory of its size, as a picture needs.
size_t BareScan(bool wholePage = false)
{
    SANE_Int version = 0;
    bench::Require(sane_init(&version, nullptr) == SANE_STATUS_GOOD, "SANE's start");
    SANE_Handle handle = nullptr;
    bench::Require(sane_open("test:0", &handle) == SANE_STATUS_GOOD, "the test device");
    bench::Require(sane_start(handle) == SANE_STATUS_GOOD, "the scan's start");
    SANE_Parameters params{};
    bench::Require(sane_get_parameters(handle, &params) == SANE_STATUS_GOOD, "the page's size");
    const size_t pageBytes = static_cast<size_t>(params.bytes_per_line) * static_cast<size_t>(params.lines);
    // The page in memory allocated as the program allocates a picture's: aligned to large
    // pages and advised to use them, so that both sides pay the same faults.
    const size_t bufferBytes = wholePage ? pageBytes : 256 * 1024;
    void* memory = nullptr;
    bench::Require(posix_memalign(&memory, 2u << 20, bufferBytes) == 0, "the page's memory");
    static_cast<void>(madvise(memory, bufferBytes, MADV_HUGEPAGE)); // only a hint
    const std::unique_ptr<unsigned char, decltype(&std::free)> buffer(static_cast<unsigned char*>(memory), &std::free);
    size_t total = 0;
    SANE_Status status = SANE_STATUS_GOOD;
    while (status == SANE_STATUS_GOOD) {
        SANE_Int length = 0;
        unsigned char* to = wholePage ? buffer.get() + std::min(total, pageBytes - 1) : buffer.get();
        const size_t room = wholePage ? std::max<size_t>(pageBytes - total, 1) : 256 * 1024;
        status = sane_read(handle, to, static_cast<SANE_Int>(std::min<size_t>(room, 1u << 20)), &length);
        total += static_cast<size_t>(length);
    }
    bench::Require(status == SANE_STATUS_EOF, "the whole page");
    sane_cancel(handle);
    sane_close(handle);
    sane_exit();
    return total;
}

// Ours: the image dialog's road, ending with the component's picture as the dialog's.
QImage OurScan()
{
    nsZTWAIN scanner;
    bench::Require(scanner.OpenDataSourceManager(), "the source manager");
    bench::Require(scanner.SelectDataSourceFromUI() == 0, "the selection");
    scanner.SetShowUI(false);
    bench::Require(scanner.Scan(), "the scan");
    while (scanner.IsUsingTWAIN())
        QApplication::processEvents();
    bench::Require(scanner.CloseDataSource() && scanner.LastError == 0, "the transfer");
    bench::Require(scanner.GetPicture() != nullptr, "the picture");
    return *scanner.GetPicture();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Tavrel::KeepHeapTop(); // as the program does
    QApplication app(argc, argv);
    QTemporaryDir sane;
    bench::Require(sane.isValid(), "a configuration folder");
    QFile dll(sane.filePath(QStringLiteral("dll.conf")));
    bench::Require(dll.open(QIODevice::WriteOnly) && dll.write("test\n") > 0, "dll.conf");
    dll.close();
    QFile conf(sane.filePath(QStringLiteral("test.conf")));
    bench::Require(conf.open(QIODevice::WriteOnly) &&
                       conf.write("number_of_devices 1\nmode Color\ndepth 8\nresolution 600\ngeometry_max 300\n"
                                  "tl_x 0\ntl_y 0\nbr_x 210\nbr_y 297\ntest-picture \"Color pattern\"\n") > 0,
                   "test.conf");
    conf.close();
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(sane.path()));
    twain::SetSourceChooser([](const QStringList&) { return 0; });

    std::printf("scanning A4 at 600 dpi in colour from SANE's test backend...\n");
    const QImage first = OurScan();
    std::printf("picture: %d x %d, %d bits\n", first.width(), first.height(), first.depth());
    const size_t bytes = BareScan();
    std::printf("bare read: %zu bytes\n", bytes);

    std::vector<double> ours;
    std::vector<double> bare;
    std::vector<double> barePage;
    for (int i = 0; i < bench::kRuns; ++i) {
        ours.push_back(bench::ElapsedMs([] { bench::Require(!OurScan().isNull(), "a picture"); }));
        bare.push_back(bench::ElapsedMs([] { static_cast<void>(BareScan()); }));
        barePage.push_back(bench::ElapsedMs([] { static_cast<void>(BareScan(true)); }));
    }
    const double oursMs = bench::Median(ours);
    const double bareMs = bench::Median(bare);
    const double barePageMs = bench::Median(barePage);
    // The same work is a page that stays in memory, as the picture does; a loop that drops
    // each read into one small buffer never touches the page's 100 MB.
    std::printf("scan into the picture: ours %.0f ms, bare sane_read loop keeping the page %.0f ms, ratio %.2f (goal <= 1.30: %s)\n",
                oursMs, barePageMs, oursMs / barePageMs, oursMs <= 1.3 * barePageMs ? "met" : "NOT met");
    std::printf("bare sane_read loop into one 256 KB buffer (the page dropped): %.0f ms, ours / that %.2f\n", bareMs,
                oursMs / bareMs);
    return 0;
}
