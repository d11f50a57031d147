// The warehousing form's photo slots on a row change: three 4000 x 3000 photos whose
// thumbnails exist. DispPhoto hands the row to the photo thread and returns; the thread then
// paces the three slots on the UI thread. Timed: DispPhoto's return, and the time until the
// three slots hold the row's thumbnails and the form is painted, beside a bare Qt program
// that reads the same three thumbnails into three labels and paints them.
// Goals: DispPhoto under 1 ms, the slots shown within 50 ms. Medians of interleaved runs.
#include "bench/BenchTiming.h"
#include "bench/TemplateCopy.h"
#include "foundation/ProcessMemory.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/InputTarget.h"
#include "model/ProjectOptions.h"
#include "model/StockData.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/Thumbnail.h"
#include "movements/MovementsLinks.h"
#include "movements/WarehousingFrm.h"
#include "movements/WarehousingPhotoThread.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cstdio>
#include <vector>

namespace {

// A photo-like picture (blurred noise, not one colour) stored under the reference, with its thumbnail.
void MakePhoto(const QString& ref)
{
    cv::Mat big(3000, 4000, CV_8UC3);
    cv::randu(big, cv::Scalar::all(0), cv::Scalar::all(255));
    cv::GaussianBlur(big, big, cv::Size(9, 9), 0);
    const QString full = Tavrel::GetImageFullPath(ref);
    bench::Require(cv::imwrite(Tavrel::OpenCvPath(full), big), "a photo's write");
    bench::Require(Tavrel::MakeSmallImageFullPath(Tavrel::GetSmallImageFullPath(full), full), "a thumbnail");
}

ClsStockData Row(const QString& goods, const std::array<QString, 3>& photos)
{
    ClsStockData row;
    row.品番 = goods;
    row.写真１ = photos[0];
    row.写真２ = photos[1];
    row.写真３ = photos[2];
    return row;
}

bool Shows(const TWarehousingForm& form, const ClsStockData& row)
{
    return form.PhotoPaths == std::array<UnicodeString, 3>{row.写真１, row.写真２, row.写真３} &&
           !form.pPhotoThread->Requested;
}

// The bare side: three labels the size of the slots.
struct BareSlots {
    QWidget window;
    std::array<QLabel*, 3> labels{};
    BareSlots(const QSize& size)
    {
        window.resize(size);
        for (int i = 0; i < 3; ++i) {
            labels[static_cast<size_t>(i)] = new QLabel(&window);
            labels[static_cast<size_t>(i)]->setGeometry(10 + 130 * i, 10, 120, 90);
        }
        window.show();
    }
    void Show(const std::array<QString, 3>& thumbnails)
    {
        for (size_t i = 0; i < 3; ++i) {
            QImageReader reader(thumbnails[i]);
            labels[i]->setPixmap(QPixmap::fromImage(reader.read()));
        }
        window.repaint();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    // Settings and temporary files of the run stay inside its own folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Tavrel::KeepHeapTop(); // as the program does
    QApplication app(argc, argv);
    bench::TemplateCopy project;
    Tavrel::GetTVCondtion();
    bench::Require(Tavrel::ReadDSets(false) > 0, "the column settings");
    bench::Require(Tavrel::ReadInputTargetMAP(), "the input targets");
    bench::Require(Inpts.Load(), "the remembered inputs");

    std::printf("writing six 4000 x 3000 photos and their thumbnails...\n");
    bench::Require(QDir().mkpath(Tavrel::GetImageRootPath() + QStringLiteral("/000")), "the image folder");
    std::array<ClsStockData, 2> rows{Row(QStringLiteral("A"), {QStringLiteral("000\\a1.jpg"), QStringLiteral("000\\a2.jpg"), QStringLiteral("000\\a3.jpg")}),
                                     Row(QStringLiteral("B"), {QStringLiteral("000\\b1.jpg"), QStringLiteral("000\\b2.jpg"), QStringLiteral("000\\b3.jpg")})};
    for (const ClsStockData& row : rows)
        for (const QString& ref : {row.写真１, row.写真２, row.写真３})
            MakePhoto(ref);

    // The main window's selected row is the row the bench shows.
    ClsStockData* selected = &rows[0];
    Tavrel::MovementsLinks links = Tavrel::GetMovementsLinks();
    links.GetSelStockInfo = [&selected] { return selected; };
    links.SetButtonAndMenuEnabled = [](int) {};
    links.DispSelRowStockInf = [] {};
    static_cast<void>(Tavrel::SetMovementsLinks(links));

    TWarehousingForm form;
    form.show();
    QApplication::processEvents();
    bench::Require(form.pPhotoThread != nullptr, "the photo thread's start");

    std::vector<double> returns, shown, bare;
    BareSlots bareSlots(form.size());
    std::size_t next = 1;
    const auto showNext = [&] {
        selected = &rows[next % 2];
        ++next;
        const double returned = bench::ElapsedMs([&] { form.DispPhoto(); });
        const QDeadlineTimer deadline(5000);
        const double all = returned + bench::ElapsedMs([&] {
            while (!Shows(form, *selected) && !deadline.hasExpired())
                QApplication::processEvents();
            form.repaint();
        });
        bench::Require(Shows(form, *selected), "the slots' showing");
        returns.push_back(returned);
        shown.push_back(all);
    };
    showNext(); // the first showing warms the caches of both sides
    for (int i = 0; i < 2 * bench::kRuns + 1; ++i) {
        showNext();
        const ClsStockData& row = *selected;
        bare.push_back(bench::ElapsedMs([&] {
            bareSlots.Show({Tavrel::GetSmallImageFullPath(Tavrel::GetImageFullPath(row.写真１)),
                            Tavrel::GetSmallImageFullPath(Tavrel::GetImageFullPath(row.写真２)),
                            Tavrel::GetSmallImageFullPath(Tavrel::GetImageFullPath(row.写真３))});
        }));
    }

    const double returnMs = bench::Median(returns);
    const double shownMs = bench::Median(shown);
    const double bareMs = bench::Median(bare);
    bench::Report("row change: DispPhoto returns", returnMs, bareMs, "bare: 3 thumbnails shown");
    std::printf("goal < 1 ms: %s\n", returnMs < 1.0 ? "met" : "NOT met");
    bench::Report("row change: the three slots shown", shownMs, bareMs, "bare: 3 thumbnails shown");
    std::printf("goal < 50 ms: %s\n", shownMs < 50.0 ? "met" : "NOT met");
    return 0;
}
