// The goods master import on a project made from the template: photo names resolved beside
// the CSV file, the stored files' types, rows kept and replaced, the current folder left.
#include "model/FldDef.h"
#include "model/exchange/GoodsMasterImport.h"
#include "model/imaging/ImagePaths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;

// The tests hand rows straight to ImportGoodsMasterRows with csv_.Path() as the folder of the CSV
// file, so no CSV file is written; the results are read back from 商品マスタ and from the project's
// IMAGE folder.
class GoodsMasterImport : public MainWindowProject {
protected:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        // The second test reads the whole table without a WHERE, so a row left from the template
        // would make it fail.
        Exec(u"DELETE FROM 商品マスタ"_s);
        ASSERT_TRUE(QDir().mkpath(csv_.Path() + u"/000"_s));
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(csv_.Path() + u"/p.png"_s, "PNG"));
        ASSERT_TRUE(picture.save(csv_.Path() + u"/000/p.jpg"_s, "JPG"));
        ASSERT_TRUE(picture.save(csv_.Path() + u"/b.bmp"_s, "BMP"));
        // Four bytes are enough here, because the movie case expects nothing to be stored. The
        // file is closed when movie goes out of scope.
        QFile movie(csv_.Path() + u"/m.avi"_s);
        ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
        movie.write("RIFF");
    }
    // Links 商品ID, 商品名, 仕入 and 写真１ to columns 0 to 3.
    static std::vector<Tavrel::GoodsMasterImportLink> Links()
    {
        return {{dfGoodsID, 0}, {dfTradeName, 1}, {dfPurchase, 2}, {dfPhoto1, 3}};
    }
    // Three bytes tell a PNG (89 50 4E) from a JPEG (FF D8 FF), so a file that merely got a new
    // extension is noticed. A file that cannot be opened gives an empty array, which matches none
    // of the signatures compared.
    QByteArray StoredHead(const QString& ref) const
    {
        QFile file(Tavrel::GetImageFullPath(ref));
        return file.open(QIODevice::ReadOnly) ? file.read(3) : QByteArray();
    }

    testing_support::TempFolder csv_;
};

TEST_F(GoodsMasterImport, PhotosResolveBesideTheFileAndAreStoredByType)
{
    const struct {
        const char* name;
        QString cell;
        QString ext; // of the stored reference; empty: nothing stored
        QByteArray head;
    } cases[] = {
        {"a name beside the file", u"p.png"_s, u".png"_s, QByteArray("\x89PN", 3)},
        {"a sub-folder written with a backslash", u"000\\p.jpg"_s, u".jpg"_s, QByteArray("\xFF\xD8\xFF", 3)},
        {"an absolute name", csv_.Path() + u"/p.png"_s, u".png"_s, QByteArray("\x89PN", 3)},
        {"a BMP stored as JPEG", u"b.bmp"_s, u".jpg"_s, QByteArray("\xFF\xD8\xFF", 3)},
        {"a movie is not stored", u"m.avi"_s, {}, {}},
        {"a missing file is not stored", u"none.png"_s, {}, {}},
    };
    const QString cwd = QDir::currentPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case imports G1 again, so from the second case on the row is replaced, not added.
        // The movie case follows a stored .jpg reference and expects an empty one: a photo that
        // cannot be stored clears the old reference.
        const auto result = Tavrel::ImportGoodsMasterRows(Links(), {{u"G1"_s, u"名"_s, u"1,250"_s, c.cell}}, csv_.Path());
        ASSERT_TRUE(result.Committed);
        EXPECT_EQ(QDir::currentPath(), cwd);
        const auto rows = Rows(u"SELECT 写真１, 仕入 FROM 商品マスタ WHERE 商品ID = 'G1'"_s);
        ASSERT_EQ(rows.size(), 1u);
        // The thousands separator is dropped: "1,250" is stored as 1250.
        EXPECT_EQ(rows[0][1], u"1250"_s);
        if (c.ext.isEmpty()) {
            EXPECT_TRUE(rows[0][0].isEmpty());
            continue;
        }
        EXPECT_TRUE(rows[0][0].endsWith(c.ext)) << rows[0][0].toStdString();
        EXPECT_EQ(StoredHead(rows[0][0]), c.head);
    }
}

TEST_F(GoodsMasterImport, ExistingRowsKeepUnfilledColumnsAndTheLaterRowWins)
{
    Exec(u"INSERT INTO 商品マスタ (商品ID, 商品名, 単位, 追加３, 仕入先, 備考) VALUES ('G1', '旧', 'kg', 'x', '甲', '旧備考')"_s);
    // Both G1 rows count as saved, the row with a blank ID does not, hence 2. The last row's empty
    // 仕入 replaces the 10 of the first, while the columns without a link (単位, 追加３, 仕入先, 備考) keep
    // their old values.
    const auto result = Tavrel::ImportGoodsMasterRows(
        Links(), {{u"G1"_s, u"一"_s, u"10"_s, u""_s}, {u"  "_s, u"空"_s, u"1"_s, u"p.png"_s}, {u"G1"_s, u"二"_s, u""_s, u""_s}},
        csv_.Path());
    ASSERT_TRUE(result.Committed);
    EXPECT_EQ(result.Saved, 2);
    EXPECT_EQ(Rows(u"SELECT 商品名, 仕入, 単位, 追加３, 仕入先, 備考 FROM 商品マスタ"_s),
              (std::vector<QStringList>{{u"二"_s, u""_s, u"kg"_s, u"x"_s, u"甲"_s, u"旧備考"_s}}));
    // The blank-ID row names p.png, which exists, so a photo copied before the ID is checked would
    // show up here.
    EXPECT_TRUE(QDir(ProjectFolder() + u"/IMAGE"_s).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty() &&
                QDir(ProjectFolder() + u"/IMAGE/000"_s).entryList(QDir::Files).isEmpty())
        << "the row without an ID left no photo file";
}

} // namespace
