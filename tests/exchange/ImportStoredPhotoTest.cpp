// The photos of rows a stock or goods master import finds stored already, through the dialogs
// opened as the person opens them: a photo cell whose file cannot be taken (not beside the
// sheet, or an image folder that refuses the copy) leaves the row's stored photo and the end
// box names the row; a file that is byte for byte the stored photo is not copied again; a
// stored photo another file replaced goes once no row and no document names it and nothing
// holds the project, a backup under way among what holds it.
#include "controls/XnsSrchItemEdit.h"
#include "exchange/ImportForms.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/StockData.h"
#include "model/exchange/GoodsMasterImport.h"
#include "model/imaging/ImagePaths.h"
#include "model/TVRegIni.h"
#include "model/imaging/PendingPhotos.h"
#include "model/imaging/PhotoFiles.h"
#include "movements/WarehousingFrm.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/NarrowText.h"
#include "tests/exchange/ImportProject.h"
#include "tests/support/BackupUnderWay.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/media/SampleMedia.h"

#include <sqlcipher/sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

enum class Kind { Stock, Master };

class ImportStoredPhoto : public testing_support::ImportProject {
protected:
    void TearDown() override
    {
        WarehousingForm->ManageMode = 0;
        ImportProject::TearDown();
    }

    static const char* Name(Kind kind) { return kind == Kind::Stock ? "stock" : "goods master"; }

    // `key` stored with the photo `ref` (its file in the store), in the kind's table.
    void StoreOldRow(Kind kind, const QString& key, const QString& ref, int serial)
    {
        if (kind == Kind::Stock)
            Exec(u"INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ, 写真１) VALUES (%1, '%2', '旧', 0, '%3')"_s
                     .arg(serial)
                     .arg(key, ref));
        else
            Exec(u"INSERT INTO 商品マスタ (商品ID, 商品名, 写真１) VALUES ('%1', '旧', '%2')"_s.arg(key, ref));
        const QString old = Tavrel::GetImageFullPath(ref);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(old).path()));
        testing_support::WriteSamplePicture(old, 10, 10, QColor(10, 10, 10));
    }

    // The photo beside the sheet: a picture of the width given.
    void PutPhoto(int width) const { testing_support::WriteSamplePicture(input_.Path() + u"/p.png"_s, width, 8); }

    // Runs the kind's import of the rows (key, name, photo) through its dialog, each box
    // answered OK.
    void Import(Kind kind, const QString& rows, int boxes)
    {
        for (int i = 0; i < boxes; ++i)
            boxes_.Answer(vcl::IDOK);
        const QString csv = WriteCsv((kind == Kind::Stock ? u"品番"_s : u"商品ID"_s) + u",商品名,写真１\n"_s + rows);
        if (kind == Kind::Stock) {
            AnswerNames({u"取込"_s});
            bool closed = false;
            RunStockCommand(csv, [&](TInportForm& form) {
                form.OkBtn->click();
                closed = form.ModalResult() == mrOk;
            });
            EXPECT_TRUE(closed);
        } else {
            AnswerNames({u"マスタ取込"_s});
            EXPECT_TRUE(RunGoodsMasterCommand(csv)) << LastBoxes(2).toStdString() << " / " << modal_.Shown().size();
        }
    }

    // The main window on a project without stock or goods master rows.
    void ShowWithNoRows()
    {
        Exec(u"DELETE FROM 商品マスタ"_s);
        Exec(u"DELETE FROM 在庫データ"_s);
        ShowMainWindow();
    }

    // Pastes the tab-separated text through the main window's command, each box answered OK.
    void Paste(const QString& text, int boxes)
    {
        for (int i = 0; i < boxes; ++i)
            boxes_.Answer(vcl::IDOK);
        AnswerNames({u"貼付"_s});
        QGuiApplication::clipboard()->setText(text);
        bool closed = false;
        modal_.On<TInportForm>([&](TInportForm& form) {
            form.OkBtn->click();
            closed = form.ModalResult() == mrOk;
        });
        MainForm->PasteFromExcelMenu->trigger();
        EXPECT_TRUE(closed);
    }

    QString StoredPhoto(Kind kind, const QString& key) const
    {
        const auto rows = Rows(kind == Kind::Stock ? u"SELECT 写真１ FROM 在庫データ WHERE 品番='%1'"_s.arg(key)
                                                   : u"SELECT 写真１ FROM 商品マスタ WHERE 商品ID='%1'"_s.arg(key));
        return rows.size() == 1 ? rows.front().front() : u"(no row)"_s;
    }

    // The photo files of the store (thumbnails aside), as references.
    static QStringList StoreFiles()
    {
        const QString root = Tavrel::GetImageRootPath();
        QStringList files;
        for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QFileInfo file(it.next());
            if (!file.fileName().startsWith(u"SI"_s))
                files << QDir(root).relativeFilePath(file.filePath()).replace(u'/', u'\\');
        }
        return Sorted(files);
    }

    static QStringList Sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    // Another desk's goods master import of `rows` (goods number, photo) from the sheet's
    // folder, run through the model on this copy's connection: its commit and its removal are
    // that desk's.
    void ImportMasterElsewhere(const std::vector<std::vector<UnicodeString>>& rows) const
    {
        const Tavrel::GoodsMasterImportResult other = Tavrel::ImportGoodsMasterRows(
            {{dfGoodsID, 0, u"商品ID"_s}, {dfPhoto1, 1, u"写真１"_s}}, rows, input_.Path(), 2, {});
        ASSERT_TRUE(other.Committed) << other.Error.toStdString();
    }

    // The references the project notes for the next start's clean-up.
    static QStringList NotedForTheNextStart()
    {
        QFile note(QDir(SelectAnken->DIR).filePath(QString::fromUtf16(Tavrel::kLeftPhotosNote)));
        if (!note.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(note.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QString LastBoxes(std::size_t count) const
    {
        QStringList texts;
        for (std::size_t i = boxes_.Shown().size() > count ? boxes_.Shown().size() - count : 0; i < boxes_.Shown().size(); ++i)
            texts << boxes_.Shown()[i].text;
        return texts.join(u" | "_s);
    }
};

// A photo cell whose file cannot be taken leaves the stored row's photo, and the end box names
// the row; a new row is stored without a photo. The controls: the file beside the sheet and a
// folder that takes it replace the photo.
TEST_F(ImportStoredPhoto, AFileThatCannotBeTakenLeavesTheStoredPhoto)
{
    enum class Road { Missing, Refused, Taken };
    const struct {
        Kind kind;
        Road road;
    } cases[] = {
        {Kind::Stock, Road::Missing},  {Kind::Stock, Road::Refused},  {Kind::Stock, Road::Taken},
        {Kind::Master, Road::Missing}, {Kind::Master, Road::Refused}, {Kind::Master, Road::Taken},
    };
    Exec(u"DELETE FROM 商品マスタ"_s);
    ShowMainWindow();
    int n = 0;
    for (const auto& c : cases) {
        const char* road = c.road == Road::Missing   ? "no file beside the sheet"
                           : c.road == Road::Refused ? "a refusing folder"
                                                     : "the file taken";
        SCOPED_TRACE(std::string(Name(c.kind)) + ", " + road);
        ++n;
        const QString key = u"K-%1"_s.arg(n), fresh = u"N-%1"_s.arg(n), oldRef = u"000\\old%1.png"_s.arg(n);
        StoreOldRow(c.kind, key, oldRef, n);
        QFile::remove(input_.Path() + u"/p.png"_s);
        if (c.road != Road::Missing)
            PutPhoto(12);
        std::optional<testing_support::ReadOnlyMount> readOnly;
        if (c.road == Road::Refused) {
            readOnly.emplace(Tavrel::GetImageRootPath());
            if (!readOnly->Mounted())
                GTEST_SKIP() << "no mount for the test: " << readOnly->Why().toStdString();
        }
        const std::size_t before = boxes_.Shown().size();
        Import(c.kind, u"%1,新名,p.png\n%2,新規,p.png\n"_s.arg(key, fresh),
               c.road == Road::Refused ? 2 : 1);
        readOnly.reset();

        ASSERT_EQ(boxes_.Shown().size(), before + (c.road == Road::Refused ? 2 : 1)) << LastBoxes(3).toStdString();
        const QString& end = boxes_.Last().text;
        const QString newRow = StoredPhoto(c.kind, fresh);
        if (c.road == Road::Taken) {
            EXPECT_NE(StoredPhoto(c.kind, key), oldRef);
            EXPECT_FALSE(end.contains(u"写真のファイルを取り込めなかった"_s)) << end.toStdString();
            EXPECT_NE(newRow, u"p.png"_s);
            EXPECT_FALSE(newRow.isEmpty());
            continue;
        }
        EXPECT_EQ(StoredPhoto(c.kind, key), oldRef);
        EXPECT_TRUE(QFile::exists(Tavrel::GetImageFullPath(oldRef)));
        EXPECT_TRUE(end.contains(
            u"写真のファイルを取り込めなかった1行は、登録済みの写真を変えずに取り込みました。\n2行目「%1」"_s.arg(key)))
            << end.toStdString();
        EXPECT_EQ(newRow, QString());
        if (c.road == Road::Refused) {
            EXPECT_TRUE(boxes_.Shown()[before].text.startsWith(u"取り込めなかった写真があります。"_s))
                << boxes_.Shown()[before].text.toStdString();
        }
        // The main window's list shows what is stored.
        if (c.kind == Kind::Stock) {
            const ClsStockData* record = Stock.GetStockDataFromGoodsTurn(key);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->写真１.Text(), oldRef);
        }
    }
}

// A sheet imported again copies no photo again when its file is byte for byte the stored
// one; a changed file replaces the photo and the replaced file goes, unless another row names
// it (the goods master and the stock share photos by reference).
TEST_F(ImportStoredPhoto, ImportingAgainKeepsTheSamePhotoAndRemovesAReplacedOne)
{
    enum class Second { SameFile, ChangedFile, ChangedFileSharedOld };
    const struct {
        Kind kind;
        Second second;
    } cases[] = {
        {Kind::Stock, Second::SameFile},  {Kind::Stock, Second::ChangedFile},  {Kind::Stock, Second::ChangedFileSharedOld},
        {Kind::Master, Second::SameFile}, {Kind::Master, Second::ChangedFile}, {Kind::Master, Second::ChangedFileSharedOld},
    };
    Exec(u"DELETE FROM 商品マスタ"_s);
    ShowMainWindow();
    int n = 0;
    for (const auto& c : cases) {
        const char* second = c.second == Second::SameFile      ? "the same file"
                             : c.second == Second::ChangedFile ? "a changed file"
                                                               : "a changed file, the old photo shared";
        SCOPED_TRACE(std::string(Name(c.kind)) + ", " + second);
        ++n;
        const QString key = u"R-%1"_s.arg(n);
        const QString sheet = u"%1,新名,p.png\n"_s.arg(key);
        PutPhoto(12);
        const QStringList earlier = StoreFiles();
        Import(c.kind, sheet, 1);
        const QString first = StoredPhoto(c.kind, key);
        ASSERT_FALSE(first.isEmpty());
        ASSERT_EQ(StoreFiles(), Sorted(earlier + QStringList{first}));
        if (c.second == Second::ChangedFileSharedOld) {
            // Another table's row names the same file.
            if (c.kind == Kind::Stock)
                Exec(u"INSERT INTO 商品マスタ (商品ID, 写真１) VALUES ('OTHER-%1', '%2')"_s.arg(n).arg(first));
            else
                Exec(u"INSERT INTO 在庫データ (通し番号, 品番, フォルダＩＤ, 写真１) VALUES (%1, 'OTHER-%1', 0, '%2')"_s.arg(100 + n).arg(first));
        }
        if (c.second != Second::SameFile)
            PutPhoto(20);
        Import(c.kind, sheet, 1);

        const QString now = StoredPhoto(c.kind, key);
        if (c.second == Second::SameFile) {
            EXPECT_EQ(now, first);
            EXPECT_EQ(StoreFiles(), Sorted(earlier + QStringList{first}));
            continue;
        }
        EXPECT_NE(now, first);
        EXPECT_EQ(StoreFiles(),
                  Sorted(earlier + (c.second == Second::ChangedFile ? QStringList{now} : QStringList{first, now})));
    }
}

// A file beside the sheet that is byte for byte the row's stored photo keeps the stored
// reference, whatever its format, though the goods master writes a picture it takes anew (a
// BMP as JPEG data): no new file, no generation of JPEG loss. The controls: a file that
// differs is stored anew; the stock, which stores files as they are, keeps one too.
TEST_F(ImportStoredPhoto, AFileThatIsTheStoredOneKeepsTheStoredReferenceWhateverItsFormat)
{
    const struct {
        Kind kind;
        const char* ext;
        bool same;
    } cases[] = {
        {Kind::Master, "jpg", true}, {Kind::Master, "bmp", true}, {Kind::Master, "png", true},
        {Kind::Master, "jpg", false}, {Kind::Stock, "jpg", true},
    };
    Exec(u"DELETE FROM 商品マスタ"_s);
    ShowMainWindow();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Name(c.kind)) + ", " + c.ext + (c.same ? ", the stored file" : ", another file"));
        ++n;
        const QString key = u"B-%1"_s.arg(n), ref = u"000\\stored%1.%2"_s.arg(n).arg(QLatin1String(c.ext));
        StoreOldRow(c.kind, key, ref, n);
        const QString beside = input_.Path() + u"/photo."_s + QLatin1String(c.ext);
        QFile::remove(beside);
        if (c.same)
            ASSERT_TRUE(QFile::copy(Tavrel::GetImageFullPath(ref), beside));
        else
            testing_support::WriteSamplePicture(beside, 10, 10, QColor(200, 10, 10));
        const QStringList before = StoreFiles();
        Import(c.kind, u"%1,新名,photo.%2\n"_s.arg(key).arg(QLatin1String(c.ext)), 1);

        const QString now = StoredPhoto(c.kind, key);
        if (c.same) {
            EXPECT_EQ(now, ref);
            EXPECT_EQ(StoreFiles(), before) << "no file stored anew";
        } else {
            EXPECT_NE(now, ref);
            EXPECT_TRUE(QFile::exists(Tavrel::GetImageFullPath(now)));
        }
        EXPECT_FALSE(boxes_.Last().text.contains(u"写真のファイルを取り込めなかった"_s)) << boxes_.Last().text.toStdString();
    }
}

// A photo cell whose file is not beside the sheet gives a row no photo of it: a new row and an
// existing row that had none are stored without one, named apart from the rows that kept
// their stored photo. The controls: a row with a photo keeps it, a file that is there is taken.
TEST_F(ImportStoredPhoto, AMissingFileGivesNoPhotoAndTheEndNamesTheRow)
{
    for (const Kind kind : {Kind::Stock, Kind::Master}) {
        SCOPED_TRACE(Name(kind));
        ShowWithNoRows();
        StoreOldRow(kind, u"K-1"_s, u"000\\kept.png"_s, 1);
        if (kind == Kind::Stock)
            Exec(u"INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) VALUES (2, 'E-1', '旧', 0)"_s);
        else
            Exec(u"INSERT INTO 商品マスタ (商品ID, 商品名) VALUES ('E-1', '旧')"_s);
        QFile::remove(input_.Path() + u"/gone.png"_s);
        PutPhoto(12);
        Import(kind, u"N-1,新規,gone.png\nE-1,写真なし,gone.png\nK-1,写真あり,gone.png\nT-1,新規,p.png\n"_s, 1);

        EXPECT_EQ(StoredPhoto(kind, u"N-1"_s), QString()) << "a new row stores no bare file name";
        EXPECT_EQ(StoredPhoto(kind, u"E-1"_s), QString());
        EXPECT_EQ(StoredPhoto(kind, u"K-1"_s), u"000\\kept.png"_s);
        const QString taken = StoredPhoto(kind, u"T-1"_s);
        EXPECT_TRUE(taken.startsWith(u"000\\"_s) && QFile::exists(Tavrel::GetImageFullPath(taken))) << taken.toStdString();
        const QString& end = boxes_.Last().text;
        EXPECT_TRUE(end.contains(u"写真のファイルを取り込めなかった1行は、登録済みの写真を変えずに取り込みました。\n4行目「K-1」"_s))
            << end.toStdString();
        EXPECT_TRUE(end.contains(u"写真のファイルを取り込めなかった2行は、写真なしで取り込みました。\n2行目「N-1」, 3行目「E-1」"_s))
            << end.toStdString();
        // The main window's list shows what is stored.
        if (kind == Kind::Stock) {
            for (const QString& key : {u"N-1"_s, u"E-1"_s}) {
                const ClsStockData* record = Stock.GetStockDataFromGoodsTurn(key);
                ASSERT_NE(record, nullptr) << key.toStdString();
                EXPECT_EQ(record->写真１.Text(), QString()) << key.toStdString();
            }
        }
    }
}

// A paste's photo cell over an existing item: a cell that names no file of the image store
// leaves the stored photo, and the end names the row; a new item gets no photo. The controls:
// a reference of the store whose file is there replaces the photo; the stored reference stays.
TEST_F(ImportStoredPhoto, APastedCellThatNamesNoFileTakenLeavesTheStoredPhoto)
{
    enum class End { Kept, Replaced, Unchanged };
    PutPhoto(12);
    const struct {
        const char* name;
        QString cell; // "{OLD}" is the stored reference
        End end;
    } cases[] = {
        {"a bare file name", u"p.png"_s, End::Kept},
        {"a reference whose file is gone", u"000\\gone.png"_s, End::Kept},
        {"a path outside the store", input_.Path() + u"/p.png"_s, End::Kept},
        {"a reference whose file is there", u"000\\there.png"_s, End::Replaced},
        {"the stored reference", u"{OLD}"_s, End::Unchanged},
    };
    ShowMainWindow();
    ASSERT_TRUE(QDir().mkpath(Tavrel::GetImageRootPath() + u"/000"_s));
    testing_support::WriteSamplePicture(Tavrel::GetImageFullPath(u"000\\there.png"_s), 8, 8);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString key = u"Q-%1"_s.arg(n), fresh = u"F-%1"_s.arg(n), oldRef = u"000\\pasted%1.png"_s.arg(n);
        StoreOldRow(Kind::Stock, key, oldRef, n);
        const QString cell = QString(c.cell).replace(u"{OLD}"_s, oldRef);
        Paste(u"品番\t商品名\t写真１\n%1\t貼り付け\t%2\n%3\t新規\tp.png\n"_s.arg(key, cell, fresh), 1);

        const QString now = StoredPhoto(Kind::Stock, key);
        const QString& end = boxes_.Last().text;
        EXPECT_EQ(now, c.end == End::Replaced ? cell : oldRef);
        EXPECT_TRUE(QFile::exists(Tavrel::GetImageFullPath(oldRef)));
        EXPECT_EQ(end.contains(u"写真のファイルを取り込めなかった1行は、登録済みの写真を変えずに取り込みました。\n2行目「%1」"_s.arg(key)),
                  c.end == End::Kept)
            << end.toStdString();
        EXPECT_EQ(StoredPhoto(Kind::Stock, fresh), QString());
        EXPECT_TRUE(end.contains(u"写真のファイルを取り込めなかった1行は、写真なしで取り込みました。\n3行目「%1」"_s.arg(fresh)))
            << end.toStdString();
        const ClsStockData* record = Stock.GetStockDataFromGoodsTurn(key);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->写真１.Text(), now) << "the main window's list shows what is stored";
    }
}

} // namespace

namespace {

// A copy of the program with the project open while it lives: a connection of its own.
class AnotherCopyOpen {
public:
    AnotherCopyOpen()
    {
        EXPECT_TRUE(other_.Init());
        EXPECT_TRUE(other_.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
    }
    ~AnotherCopyOpen() { other_.Close(); }
    AnotherCopyOpen(const AnotherCopyOpen&) = delete;
    AnotherCopyOpen& operator=(const AnotherCopyOpen&) = delete;

private:
    nsDAODataBase other_;
};

// A replaced photo that another row names under another spelling of its reference ("/" for
// "\", as a sheet's cell or an older row may hold it) is the same file to the image store: it
// stays, and that row still shows it.
TEST_F(ImportStoredPhoto, AReplacedPhotoAnotherRowNamesWithSlashesStays)
{
    for (const Kind kind : {Kind::Stock, Kind::Master}) {
        SCOPED_TRACE(Name(kind));
        ShowWithNoRows();
        const QString oldRef = u"000\\shared.png"_s;
        StoreOldRow(kind, u"S-1"_s, oldRef, 1);
        Exec(u"INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ, 写真１) VALUES (2, 'SLASH', '別', 0, '000/shared.png')"_s);
        ASSERT_EQ(Tavrel::GetImageFullPath(u"000/shared.png"_s), Tavrel::GetImageFullPath(oldRef));
        PutPhoto(21);
        Import(kind, u"S-1,新名,p.png\n"_s, 1);
        ASSERT_NE(StoredPhoto(kind, u"S-1"_s), oldRef);
        EXPECT_TRUE(QFile::exists(Tavrel::GetImageFullPath(u"000/shared.png"_s)))
            << "the item SLASH names a file the import removed";
    }
}

// The docked form's new warehousing took the goods master's photo by its reference; another
// desk imports a goods master sheet that replaces that photo. The form's commit writes the
// reference into the new item, so the file stays while this desk has the project open, noted
// for the next start. The control: the import with no other copy open removes the replaced
// file at once.
TEST_F(ImportStoredPhoto, APhotoTheDockedFormTookFromTheMasterStays)
{
    Exec(u"DELETE FROM 商品マスタ"_s);
    const QString oldRef = u"000\\master.png"_s;
    StoreOldRow(Kind::Master, u"M-1"_s, oldRef, 1);
    const testing_support::ScopedGlobal reflect(RateInf.GMREFLECT_PHOTO, true);
    ShowMainWindow();
    MainForm->WarehousingBtn->click();
    TWarehousingForm& form = *WarehousingForm;
    ASSERT_EQ(form.ManageMode, 2);
    QApplication::setActiveWindow(MainForm);
    form.GoodsIDEdit->setFocus();
    QTest::keyClicks(form.GoodsIDEdit, u"M-1"_s);
    QTest::keyClick(form.GoodsIDEdit, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.PhotoPaths[0] == oldRef; }, 5000)) << form.PhotoPaths[0].toStdString();

    PutPhoto(23);
    {
        // The import runs here; a connection of its own holding the project stands for the
        // desk whose form is open.
        const AnotherCopyOpen thisDesk;
        ImportMasterElsewhere({{u"M-1"_s, u"p.png"_s}});
    }
    ASSERT_NE(StoredPhoto(Kind::Master, u"M-1"_s), oldRef);
    EXPECT_EQ(form.PhotoPaths[0], oldRef) << "this desk's form still holds the master's photo";
    EXPECT_EQ(NotedForTheNextStart(), QStringList{oldRef});

    form.GoodsTurnEdit->SetText(u"NEW-1"_s);
    form.TradeNameEdit->SetText(u"新しい品"_s);
    boxes_.Answer(vcl::IDYES);
    form.WarehousingManagementBtn->click();
    const auto rows = Rows(u"SELECT 写真１ FROM 在庫データ WHERE 品番='NEW-1'"_s);
    ASSERT_EQ(rows.size(), 1u) << boxes_.Last().text.toStdString();
    EXPECT_EQ(rows.front().front(), oldRef);
    EXPECT_TRUE(QFile::exists(Tavrel::GetImageFullPath(oldRef)))
        << "the new item names a photo file the other desk's import removed";

    // The control: no other copy open.
    const QString shown = StoredPhoto(Kind::Master, u"M-1"_s);
    PutPhoto(24);
    ImportMasterElsewhere({{u"M-1"_s, u"p.png"_s}});
    EXPECT_NE(StoredPhoto(Kind::Master, u"M-1"_s), shown);
    EXPECT_FALSE(QFile::exists(Tavrel::GetImageFullPath(shown))) << "the replaced photo stays though no copy holds it";
    EXPECT_EQ(NotedForTheNextStart(), QStringList{oldRef});
}

// The photos an import left while another copy had the project open go at the next start that
// finds no copy holding it, those that no row names, with their thumbnails; one a row names
// stays. Nothing goes while a copy holds the project.
TEST_F(ImportStoredPhoto, TheStartRemovesTheLeftPhotosNoRowNames)
{
    Exec(u"DELETE FROM 商品マスタ"_s);
    Exec(u"DELETE FROM 在庫データ"_s);
    const QString taken = u"000\\taken.png"_s, unnamed = u"000\\unnamed.png"_s;
    StoreOldRow(Kind::Master, u"M-1"_s, taken, 1);
    StoreOldRow(Kind::Master, u"M-2"_s, unnamed, 2);
    const QString takenThumbnail = Tavrel::GetDisplaySmallImageFullPath(taken);
    const QString unnamedThumbnail = Tavrel::GetDisplaySmallImageFullPath(unnamed);
    for (const QString& thumbnail : {takenThumbnail, unnamedThumbnail})
        testing_support::WriteSamplePicture(thumbnail, 5, 5);
    PutPhoto(26);
    {
        const AnotherCopyOpen other;
        ImportMasterElsewhere({{u"M-1"_s, u"p.png"_s}, {u"M-2"_s, u"p.png"_s}});
    }
    EXPECT_EQ(Sorted(NotedForTheNextStart()), Sorted({taken, unnamed}));
    // The other copy's form stored its new item with the photo it held.
    Exec(u"INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ, 写真１) VALUES (3, 'NEW-1', '新', 0, '000/taken.png')"_s);

    const QString dir = SelectAnken->DIR;
    Tavrel::ClearPendingPhotos(dir);
    EXPECT_TRUE(QFile::exists(Tavrel::GetImageFullPath(unnamed))) << "removed while a copy holds the project";
    EXPECT_EQ(NotedForTheNextStart().size(), 2);

    const QString database = DB.GetDataBase()->Path();
    DB.Close();
    Tavrel::ClearPendingPhotos(dir);
    ASSERT_TRUE(DB.GetDataBaseFromPath(database, false, false, Tavrel::GetProjectDBPassword()));
    EXPECT_FALSE(QFile::exists(Tavrel::GetImageFullPath(unnamed)));
    EXPECT_FALSE(QFile::exists(unnamedThumbnail)) << "the removed photo's thumbnail stays";
    EXPECT_TRUE(QFile::exists(Tavrel::GetImageFullPath(taken)));
    EXPECT_TRUE(QFile::exists(takenThumbnail));
    EXPECT_EQ(NotedForTheNextStart(), QStringList());
}

} // namespace

namespace {

// The rows of the goods master and of the stock naming a reference in the database at `path`.
int RowsNaming(const QString& path, const QString& ref)
{
    const dao::ConnectionPtr db = dao::OpenConnection(path, true, ToNarrowString(Tavrel::GetProjectDBPassword()));
    const dao::StatementPtr count = dao::PrepareSingle(db.get(), Tavrel::PhotoNamesQuery(u"?1"_s));
    dao::Bind(count.get(), 1, Variant(ref));
    return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int(count.get(), 0) : -1;
}

// Every road that removes the photo files no row names any more, while the program's own
// start-up backup copies the project: the backup has copied the database, whose rows name the
// photo, and has still to copy the photos. The photo stays, with its thumbnail, noted for a
// later start, and the backup holds it. The control: the same road with no backup removes the
// photo and its thumbnail at once.
TEST_F(ImportStoredPhoto, APhotoStaysWhileABackupCopiesTheProject)
{
    enum class Road { MasterImport, StockImport, EmptyTrash, DeleteInTrash };
    const struct {
        const char* name;
        Road road;
    } roads[] = {
        {"the goods master import", Road::MasterImport},
        {"the stock import", Road::StockImport},
        {"ごみ箱を空にする", Road::EmptyTrash},
        {"在庫削除 in the trash's list", Road::DeleteInTrash},
    };
    const testing_support::TempFolder backups;
    int n = 0;
    for (const bool backingUp : {true, false}) {
        for (const auto& r : roads) {
            SCOPED_TRACE(std::string(r.name) + (backingUp ? ", a backup under way" : ", no backup"));
            ++n;
            Exec(u"DELETE FROM 商品マスタ"_s);
            Exec(u"DELETE FROM 在庫データ"_s);
            QFile::remove(QDir(SelectAnken->DIR).filePath(QString::fromUtf16(Tavrel::kLeftPhotosNote)));
            const QString ref = u"000\\old%1.png"_s.arg(n);
            const QString file = Tavrel::GetImageFullPath(ref);
            StoreOldRow(r.road == Road::MasterImport ? Kind::Master : Kind::Stock, u"K"_s, ref, 1);
            testing_support::WriteSamplePicture(Tavrel::GetSmallImageFullPath(file), 5, 5);
            if (r.road == Road::EmptyTrash || r.road == Road::DeleteInTrash)
                Exec(u"UPDATE 在庫データ SET フォルダＩＤ=%1 WHERE 品番='K'"_s.arg(kTrashFolderID));
            ShowMainWindow();
            PutPhoto(20 + n);

            const QString target = backups.File(u"2026121809%1_ORG"_s.arg(n, 4, 10, QChar(u'0')));
            std::optional<testing_support::BackupUnderWay> backup;
            if (backingUp) {
                backup.emplace(SelectAnken->DIR, QFileInfo(file).path(), target);
                ASSERT_TRUE(backup->Started());
            }
            switch (r.road) {
            case Road::MasterImport:
            case Road::StockImport: {
                const Kind kind = r.road == Road::MasterImport ? Kind::Master : Kind::Stock;
                Import(kind, u"K,新名,p.png\n"_s, 1);
                EXPECT_NE(StoredPhoto(kind, u"K"_s), ref);
                break;
            }
            case Road::EmptyTrash:
                boxes_.Answer(vcl::IDYES);
                EmptyTrashFromTheMenu();
                EXPECT_EQ(StoredPhoto(Kind::Stock, u"K"_s), u"(no row)"_s);
                break;
            case Road::DeleteInTrash:
                SelectNode(kTrashFolderID);
                SelectRows(RowOf(u"K"_s), RowOf(u"K"_s));
                boxes_.Answer(vcl::IDYES);
                MainForm->DeleteStockBtn->click();
                EXPECT_EQ(StoredPhoto(Kind::Stock, u"K"_s), u"(no row)"_s);
                break;
            }
            if (!backingUp) {
                EXPECT_FALSE(QFile::exists(file)) << "the replaced photo stays though nothing holds the project";
                EXPECT_FALSE(QFile::exists(Tavrel::GetSmallImageFullPath(file))) << "its thumbnail stays";
                EXPECT_EQ(NotedForTheNextStart(), QStringList());
                continue;
            }
            ASSERT_EQ(backup->Finish(), 0);
            EXPECT_EQ(RowsNaming(QDir(target).filePath(u"tvpro.mdb"_s), ref), 1);
            EXPECT_TRUE(QFile::exists(QDir(target).filePath(u"IMAGE/000/old%1.png"_s.arg(n))))
                << "the backup's row names a photo it does not hold";
            EXPECT_TRUE(QFile::exists(file));
            EXPECT_TRUE(QFile::exists(Tavrel::GetSmallImageFullPath(file)));
            EXPECT_EQ(NotedForTheNextStart(), QStringList{ref});
        }
    }
}

// A photo file that a document shows as its stamp or logo (the person picked it from inside the
// image folder) is a file the program names: neither the removal after an import nor the
// later start's removes it. The control: a document showing another file.
TEST_F(ImportStoredPhoto, APhotoADocumentShowsStays)
{
    const struct {
        const char* name;
        const char16_t* section;
        const char16_t* value;
        bool atStart; // else at once
    } cases[] = {
        {"the bill's first stamp, at once", u"BILL_LABELS", u"StampImage1", false},
        {"the delivery note's second stamp, at once", u"DELIVERED_LABELS", u"StampImage2", false},
        {"the estimate's logo, at once", u"ESTIMATE_LABELS", u"LogoImage", false},
        {"the bill's logo, at a later start", u"BILL_LABELS", u"LogoImage", true},
    };
    int n = 0;
    for (const bool shown : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (shown ? "" : ", another file shown"));
            ++n;
            Exec(u"DELETE FROM 商品マスタ"_s);
            const QString ref = u"000\\logo%1.png"_s.arg(n);
            const QString file = Tavrel::GetImageFullPath(ref);
            StoreOldRow(Kind::Master, u"M-1"_s, ref, 1);
            TVRegIni().WriteString(QString::fromUtf16(c.section), QString::fromUtf16(c.value),
                                   shown ? file : file + u".other.png"_s);
            PutPhoto(40 + n);
            if (c.atStart) {
                const AnotherCopyOpen other;
                ImportMasterElsewhere({{u"M-1"_s, u"p.png"_s}});
            } else {
                ImportMasterElsewhere({{u"M-1"_s, u"p.png"_s}});
            }
            ASSERT_NE(StoredPhoto(Kind::Master, u"M-1"_s), ref);
            if (c.atStart) {
                ASSERT_TRUE(QFile::exists(file));
                const QString database = DB.GetDataBase()->Path();
                DB.Close();
                Tavrel::ClearPendingPhotos(SelectAnken->DIR);
                ASSERT_TRUE(DB.GetDataBaseFromPath(database, false, false, Tavrel::GetProjectDBPassword()));
            }
            EXPECT_EQ(QFile::exists(file), shown);
            static_cast<void>(TVRegIni().EraseSection(QString::fromUtf16(c.section)));
        }
    }
}

} // namespace
