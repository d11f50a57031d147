// Timings of the image store and the goods master against the bare libraries under them:
//  1. a 4000 x 3000 JPEG's thumbnail against OpenCV's own read, resize and write;
//  2. one grid draw's existence tests for 3,000 photo cells whose thumbnails exist,
//     against a bare file test of the same 3,000 thumbnail paths;
//  3. a two-letter goods-ID look-up among 20,000 master rows (it runs while the user
//     types) against a bare SQLCipher query of the same rows.
// Each figure is the median of several runs; the ratios are printed.
#include "bench/BenchTiming.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/Thumbnail.h"
#include "model/masters/GoodsMaster.h"
#include "platform/vcl/NarrowText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using bench::MedianMs;
using bench::Report;

void BenchThumbnail(const QString& folder)
{
    const QString source = folder + QStringLiteral("/big.jpg");
    cv::Mat big(3000, 4000, CV_8UC3);
    cv::randu(big, cv::Scalar::all(0), cv::Scalar::all(255));
    cv::GaussianBlur(big, big, cv::Size(9, 9), 0); // a photo-like picture, not pure noise
    cv::imwrite(Tavrel::OpenCvPath(source), big);
    const QString thumb = Tavrel::GetSmallImageFullPath(source);
    const QString bareThumb = folder + QStringLiteral("/SIbare.jpg");

    const double ours = MedianMs(7, [&] { Tavrel::MakeSmallImageFullPath(thumb, source); }, [&] { QFile::remove(thumb); });
    const double bare = MedianMs(7, [&] {
        const cv::Mat picture = cv::imread(Tavrel::OpenCvPath(source), cv::IMREAD_UNCHANGED);
        cv::Mat small;
        cv::resize(picture, small, cv::Size(60, 45), 0, 0, cv::INTER_LINEAR);
        cv::imwrite(Tavrel::OpenCvPath(bareThumb), small);
    });
    Report("thumbnail of a 4000x3000 JPEG", ours, bare, "OpenCV read+resize+write");
}

void BenchGridDraw(const QString& imageFolder)
{
    constexpr int kCells = 3000;
    std::vector<QString> refs;
    for (int i = 0; i < kCells; ++i) {
        const QString folder = Tavrel::ImageFolderName(i / 128);
        QDir().mkpath(imageFolder + u'/' + folder);
        const QString name = QStringLiteral("20261213%1.jpg").arg(i, 8, 10, QChar(u'0'));
        refs.push_back(folder + u'\\' + name);
        for (const QString& file : {name, QStringLiteral("SI") + name}) {
            QFile f(imageFolder + u'/' + folder + u'/' + file);
            f.open(QIODevice::WriteOnly);
        }
    }
    std::vector<std::string> thumbs;
    for (const QString& ref : refs)
        thumbs.push_back(Tavrel::OpenCvPath(Tavrel::GetDisplaySmallImageFullPath(ref)));

    int found = 0;
    const double ours = MedianMs(9, [&] {
        for (const QString& ref : refs)
            found += Tavrel::MakeSmallImageFullPath(Tavrel::GetDisplaySmallImageFullPath(ref), Tavrel::GetImageFullPath(ref));
    });
    const double bare = MedianMs(9, [&] {
        struct stat st;
        for (const std::string& path : thumbs)
            found += ::stat(path.c_str(), &st) == 0;
    });
    if (found != 2 * 9 * kCells)
        std::printf("(only %d of the thumbnails were found)\n", found);
    Report("3,000 photo cells, one grid draw", ours, bare, "bare stat()");
}

void BenchLookup(const QString& dbPath)
{
    constexpr int kRows = 20000;
    std::mt19937 random(16);
    {
        nsDAOTransaction transaction(DB);
        for (int i = 0; i < kRows; ++i) {
            const auto letter = [&random] { return QChar(static_cast<char16_t>(u'a' + random() % 26)); };
            const QString id = QStringLiteral("%1%2-%3").arg(letter()).arg(letter()).arg(i);
            DB.Execute(QStringLiteral("INSERT INTO 商品マスタ (商品ID, 商品名, 仕入, 備考) VALUES ('%1', '商品%2', %2, 'note')").arg(id).arg(i));
        }
        transaction.Commit();
    }

    std::vector<typGoodsMasterData> list;
    const double ours = MedianMs(15, [&] { Tavrel::GetGoodsMasterDataFromGoodsID(QStringLiteral("ab*"), list); });

    sqlite3* bareDb = nullptr;
    sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &bareDb, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray key = QStringLiteral("PRAGMA key = '%1'").arg(Tavrel::GetProjectDBPassword()).toUtf8();
    sqlite3_exec(bareDb, key.constData(), nullptr, nullptr, nullptr);
    const QByteArray sql = QStringLiteral("SELECT * FROM 商品マスタ WHERE (商品ID LIKE 'ab%') or (商品名 LIKE 'ab%')").toUtf8();
    size_t bareRows = 0;
    const double bare = MedianMs(15, [&] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(bareDb, sql.constData(), -1, &statement, nullptr);
        bareRows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                sqlite3_column_text(statement, c);
            ++bareRows;
        }
        sqlite3_finalize(statement);
    });
    sqlite3_close(bareDb);
    if (bareRows != list.size())
        std::printf("(the look-up found %zu rows, the bare query %zu)\n", list.size(), bareRows);
    Report("goods-ID look-up \"ab*\", 20,000 rows", ours, bare, "bare SQLCipher query");
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    // Settings and temporary files of the run stay inside its own folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    QCoreApplication app(argc, argv);

    ClsAnkenData project;
    project.symbol = QStringLiteral("BENCH");
    project.DIR = root.path() + QStringLiteral("/案件");
    QDir().mkpath(project.DIR + QStringLiteral("/IMAGE"));
    QFile::copy(QStringLiteral(TAVREL_TEMPLATE_DIR "/tvpro.mdb"), project.DIR + QStringLiteral("/tvpro.mdb"));
    SelectAnken = &project;
    const QString dbPath = project.DIR + QStringLiteral("/tvpro.mdb");
    if (!Tavrel::ConnectDAO() || !Tavrel::OpenDataBase(dbPath)) {
        std::fprintf(stderr, "the bench project could not be opened\n");
        return 1;
    }

    BenchThumbnail(project.DIR + QStringLiteral("/IMAGE"));
    BenchGridDraw(project.DIR + QStringLiteral("/IMAGE"));
    BenchLookup(dbPath);

    Tavrel::CloseDataBase();
    SelectAnken = nullptr;
    return 0;
}
