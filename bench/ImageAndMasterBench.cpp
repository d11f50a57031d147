// Timings of the image store and the goods master against the bare libraries under them:
//  1. a 4000 x 3000 JPEG's thumbnail against OpenCV's own read, resize and write;
//  2. one grid draw's existence tests for 3,000 photo cells whose thumbnails exist,
//     against a bare file test of the same 3,000 thumbnail paths;
//  3. a two-letter goods-ID look-up among 20,000 master rows (it runs while the user
//     types) against a bare SQLCipher query of the same rows;
//  4. the goods master list's load and search of the 20,000 rows against a bare read of them;
//  5. the goods master import of 20,000 rows without photos against bare inserts of the same
//     rows in one transaction.
#include "bench/BenchTimer.h"
#include "bench/TemplateCopy.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/Thumbnail.h"
#include "model/masters/GoodsMaster.h"
#include "model/masters/GoodsMasterView.h"
#include "model/exchange/GoodsMasterImport.h"
#include "model/FldDef.h"
#include "platform/vcl/NarrowText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <random>
#include <vector>

namespace {

// One project for the three comparisons, made at the first use: the template copied into a
// temporary folder, its database open and selected, with a large photo, 3,000 photo cells
// with thumbnails and 20,000 goods-master rows.
struct BenchProject {
    bench::TemplateCopy copy;
    QString image = copy.Folder() + QStringLiteral("/IMAGE");
    QString source;
    QString thumb;
    QString bareThumb;
    std::vector<QString> refs;
    std::vector<std::string> thumbs;
    sqlite3* bareDb = nullptr;

    BenchProject()
    {
        MakePhoto();
        MakePhotoCells();
        MakeMasterRows();
        sqlite3_open_v2(QFile::encodeName(copy.DataBasePath()).constData(), &bareDb, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray key = QStringLiteral("PRAGMA key = '%1'").arg(Tavrel::GetProjectDBPassword()).toUtf8();
        sqlite3_exec(bareDb, key.constData(), nullptr, nullptr, nullptr);
    }
    ~BenchProject() { sqlite3_close(bareDb); }
    BenchProject(const BenchProject&) = delete;
    BenchProject& operator=(const BenchProject&) = delete;

    void MakePhoto()
    {
        source = image + QStringLiteral("/big.jpg");
        cv::Mat big(3000, 4000, CV_8UC3);
        cv::randu(big, cv::Scalar::all(0), cv::Scalar::all(255));
        cv::GaussianBlur(big, big, cv::Size(9, 9), 0); // a photo-like picture, not pure noise
        cv::imwrite(Tavrel::OpenCvPath(source), big);
        thumb = Tavrel::GetSmallImageFullPath(source);
        bareThumb = image + QStringLiteral("/SIbare.jpg");
    }

    void MakePhotoCells()
    {
        constexpr int kCells = 3000;
        for (int i = 0; i < kCells; ++i) {
            const QString folder = Tavrel::ImageFolderName(i / 128);
            QDir().mkpath(image + u'/' + folder);
            const QString name = QStringLiteral("20261213%1.jpg").arg(i, 8, 10, QChar(u'0'));
            refs.push_back(folder + u'\\' + name);
            for (const QString& file : {name, QStringLiteral("SI") + name}) {
                QFile f(image + u'/' + folder + u'/' + file);
                f.open(QIODevice::WriteOnly);
            }
        }
        for (const QString& ref : refs)
            thumbs.push_back(Tavrel::OpenCvPath(Tavrel::GetDisplaySmallImageFullPath(ref)));
    }

    static void MakeMasterRows()
    {
        constexpr int kRows = 20000;
        std::mt19937 random(16);
        const bool written = Tavrel::WriteInTransaction(DB, [&] {
            for (int i = 0; i < kRows; ++i) {
                const auto letter = [&random] { return QChar(static_cast<char16_t>(u'a' + random() % 26)); };
                const QString id = QStringLiteral("%1%2-%3").arg(letter()).arg(letter()).arg(i);
                if (!DB.Execute(QStringLiteral("INSERT INTO 商品マスタ (商品ID, 商品名, 仕入, 備考) VALUES ('%1', '商品%2', %2, 'note')").arg(id).arg(i)))
                    return false;
            }
            return true;
        });
        if (!written)
            throw std::runtime_error("the goods master rows could not be written");
    }
};

BenchProject& Project()
{
    static BenchProject project;
    return project;
}

// A thumbnail that exists is kept, so ours starts from none each time, as the bare run does.
void OurThumbnail()
{
    BenchProject& p = Project();
    QFile::remove(p.thumb);
    if (!Tavrel::MakeSmallImageFullPath(p.thumb, p.source))
        throw std::runtime_error("no thumbnail made");
}

void BareThumbnail()
{
    BenchProject& p = Project();
    QFile::remove(p.bareThumb);
    const cv::Mat picture = cv::imread(Tavrel::OpenCvPath(p.source), cv::IMREAD_UNCHANGED);
    cv::Mat small;
    cv::resize(picture, small, cv::Size(60, 45), 0, 0, cv::INTER_LINEAR);
    cv::imwrite(Tavrel::OpenCvPath(p.bareThumb), small);
}

void OurGridDraw()
{
    size_t found = 0;
    for (const QString& ref : Project().refs)
        found += !Tavrel::CellThumbnailPath(ref).isEmpty();
    if (found != Project().refs.size())
        throw std::runtime_error("a thumbnail was not found");
}

void BareGridDraw()
{
    struct stat st;
    for (const std::string& path : Project().thumbs)
        ::stat(path.c_str(), &st);
}

void OurLookup()
{
    std::vector<typGoodsMasterData> list;
    if (!Tavrel::GetGoodsMasterDataFromGoodsID(QStringLiteral("ab*"), list) || list.empty())
        throw std::runtime_error("the look-up found nothing");
}

// The list window's load and search: every row read in its order, then filtered in memory.
void OurMasterList()
{
    std::vector<typGoodsMasterData> list;
    if (!Tavrel::GetGoodsMasterData(list) || list.size() < 20000)
        throw std::runtime_error("the master list was not read");
    Tavrel::GoodsMasterSearch search;
    search[1] = QStringLiteral("商品1");
    std::size_t shown = 0;
    for (const typGoodsMasterData& record : list)
        shown += Tavrel::MatchesGoodsMasterSearch(record, search);
    if (shown == 0)
        throw std::runtime_error("the search found nothing");
}

constexpr int kImportRows = 20000;
const char* const kClearImported = "DELETE FROM 商品マスタ WHERE 商品ID >= 'IM' AND 商品ID < 'IN'";

const std::vector<std::vector<UnicodeString>>& ImportRows()
{
    static const std::vector<std::vector<UnicodeString>> rows = [] {
        std::vector<std::vector<UnicodeString>> made;
        for (int i = 0; i < kImportRows; ++i)
            made.push_back({QStringLiteral("IM%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("取込%1").arg(i),
                            QString::number(100 + i)});
        return made;
    }();
    return rows;
}

void OurImport()
{
    if (!DB.Execute(QString::fromUtf8(kClearImported)))
        throw std::runtime_error("the imported rows could not be cleared");
    const auto result = Tavrel::ImportGoodsMasterRows(
        {{dfGoodsID, 0, QStringLiteral("商品ID")}, {dfTradeName, 1, QStringLiteral("商品名")},
         {dfPurchase, 2, QStringLiteral("仕入")}},
        ImportRows(), Project().copy.Folder());
    if (!result.Committed || result.Saved != kImportRows)
        throw std::runtime_error("the import did not save every row");
}

void BareImport()
{
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open_v2(QFile::encodeName(Project().copy.DataBasePath()).constData(), &opened, SQLITE_OPEN_READWRITE,
                        nullptr);
        const QByteArray key = QStringLiteral("PRAGMA key = '%1'").arg(Tavrel::GetProjectDBPassword()).toUtf8();
        sqlite3_exec(opened, key.constData(), nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(opened, 5000);
        return opened;
    }();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, kClearImported, nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO 商品マスタ (商品ID, 商品名, 仕入) VALUES (?, ?, ?)", -1, &insert, nullptr);
    for (const std::vector<UnicodeString>& row : ImportRows()) {
        const QByteArray id = row[0].toUtf8();
        const QByteArray name = row[1].toUtf8();
        sqlite3_bind_text(insert, 1, id.constData(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, row[2].toDouble());
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error("a bare insert failed");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("the bare inserts were not committed");
}

const bool registered = [] {
    bench::Register({"thumbnail 4000x3000 JPEG", OurThumbnail, BareThumbnail});
    bench::Register({"grid draw, 3000 photo cells", OurGridDraw, BareGridDraw});
    bench::Register({"goods master list with a search, 20000", OurMasterList, nullptr,
                     [] { return Project().copy.DataBasePath(); }});
    bench::Register({"goods master import without photos, 20000", OurImport, BareImport, {}, 3.0});
    bench::Register({"goods-ID look-up \"ab*\", 20000", OurLookup, nullptr,
                     [] { return Project().copy.DataBasePath(); }});
    return true;
}();

} // namespace
