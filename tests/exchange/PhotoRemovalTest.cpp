// Removing the photo files that no row names any more while another program works on the
// project: the other desk's opening is not kept out while the rows are read, a photo it names
// meanwhile stays, and copies noting the photos they leave at the same moment keep every note.
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/PendingPhotos.h"
#include "model/imaging/PhotoFiles.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/media/SampleMedia.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

AnsiString DeskKey() { return ToNarrowString(Tavrel::GetProjectDBPassword()); }

class PhotoRemoval : public testing_support::MainWindowProject {
protected:
    // `count` photo files, each with its thumbnail, under references no row names.
    static std::vector<UnicodeString> UnnamedPhotos(int count)
    {
        std::vector<UnicodeString> refs;
        for (int i = 0; i < count; ++i) {
            const QString ref = u"000\\gone%1.jpg"_s.arg(i, 4, 10, QChar(u'0'));
            const QString file = Tavrel::GetImageFullPath(ref);
            EXPECT_TRUE(QDir().mkpath(QFileInfo(file).path()));
            for (const QString& path : {file, Tavrel::GetSmallImageFullPath(file)}) {
                QFile photo(path);
                EXPECT_TRUE(photo.open(QIODevice::WriteOnly) && photo.write("photo") == 5);
            }
            refs.push_back(ref);
        }
        return refs;
    }
    // `count` stock rows without photos, so that every look for the rows naming a photo reads
    // a table of that size.
    static void ManyStockRows(int count)
    {
        const dao::ConnectionPtr db = dao::OpenConnection(DB.GetDataBase()->Path(), false, DeskKey());
        dao::RunOwn(db.get(), u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) SELECT i, 'G' || i, '品', 0 FROM n"_s
                                  .arg(count)
                                  .toUtf8()
                                  .constData());
    }
    static QStringList Noted()
    {
        QFile note(QDir(SelectAnken->DIR).filePath(QString::fromUtf16(Tavrel::kLeftPhotosNote)));
        if (!note.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(note.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

// A pipe of the test to a child process and back.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fd), 0); }
    ~Pipe()
    {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
};

// While this copy removes many photos over a large stock, the other desk, a program of its
// own, opens the project: it is let in while this copy reads the rows. A desk that closed
// again before the removal's last look leaves nothing in its way; one still open keeps every
// photo, noted for a later start; one that stored a row naming one of the photos and closed
// keeps that photo, noted.
TEST_F(PhotoRemoval, AnotherDeskOpensWhileThePhotosNoRowNamesAreSought)
{
    enum class Desk { OpensAndCloses, StaysOpen, NamesOneAndCloses };
    const struct {
        const char* name;
        Desk desk;
    } cases[] = {
        {"the other desk opens and closes", Desk::OpensAndCloses},
        {"the other desk stays open", Desk::StaysOpen},
        {"the other desk names a photo and closes", Desk::NamesOneAndCloses},
    };
    ManyStockRows(20000);
    const QString database = DB.GetDataBase()->Path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫データ WHERE 品番='NAMER'"_s);
        QFile::remove(QDir(SelectAnken->DIR).filePath(QString::fromUtf16(Tavrel::kLeftPhotosNote)));
        const std::vector<UnicodeString> refs = UnnamedPhotos(300);
        Pipe toDesk;
        Pipe fromDesk;
        testing_support::ChildProcess desk([&] {
            char go = 0;
            if (::read(toDesk.fd[0], &go, 1) != 1)
                return;
            char opened = '1';
            try {
                const std::shared_ptr<dao::Database> open =
                    dao::DBEngine().OpenDatabase(database, false, false, DeskKey());
                if (c.desk == Desk::NamesOneAndCloses)
                    open->Execute(u"INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ, 写真１) "
                                  "VALUES (99999, 'NAMER', '名', 0, '000\\gone0000.jpg')"_s);
                if (c.desk == Desk::StaysOpen) {
                    static_cast<void>(::write(fromDesk.fd[1], &opened, 1));
                    for (;;)
                        ::pause();
                }
                open->Close();
            } catch (const Exception&) {
                opened = '0';
            }
            static_cast<void>(::write(fromDesk.fd[1], &opened, 1));
        });
        char opened = 0;
        bool duringTheRemoval = false;
        // The desk is told to open once this copy has read the rows of the first photo, and the
        // reading goes on when the desk answers.
        {
            const testing_support::ScopedSeam watch(Tavrel::SetPhotoReadWatch, [&] {
                if (duringTheRemoval)
                    return;
                const char go = 'o';
                duringTheRemoval = ::write(toDesk.fd[1], &go, 1) == 1 && ::read(fromDesk.fd[0], &opened, 1) == 1;
            });
            Tavrel::RemovePhotoFiles(refs);
        }
        ASSERT_TRUE(duringTheRemoval) << "the desk was never let in while the rows were read";
        EXPECT_EQ(opened, '1') << "the other desk could not open the project while this copy read its rows";
        const QString first = Tavrel::GetImageFullPath(refs.front());
        const QString last = Tavrel::GetImageFullPath(refs.back());
        switch (c.desk) {
        case Desk::OpensAndCloses:
            EXPECT_FALSE(QFile::exists(first));
            EXPECT_FALSE(QFile::exists(last));
            EXPECT_FALSE(QFile::exists(Tavrel::GetSmallImageFullPath(last)));
            EXPECT_EQ(Noted(), QStringList());
            break;
        case Desk::StaysOpen:
            EXPECT_TRUE(QFile::exists(first));
            EXPECT_TRUE(QFile::exists(last));
            EXPECT_EQ(Noted().size(), static_cast<qsizetype>(refs.size()));
            break;
        case Desk::NamesOneAndCloses:
            EXPECT_EQ(Rows(u"SELECT 写真１ FROM 在庫データ WHERE 品番='NAMER'"_s).size(), 1u);
            EXPECT_TRUE(QFile::exists(first)) << "a photo the other desk's new row names was removed";
            EXPECT_TRUE(Noted().contains(refs.front()));
            break;
        }
        desk.Kill();
    }
}

// Copies of the program noting the photos they left at the same moment, each note one call of
// its own: the note holds every reference of every copy, each on a line of its own. The
// control: one copy alone.
TEST_F(PhotoRemoval, CopiesNotingLeftPhotosAtOnceKeepEveryNote)
{
    constexpr int kNotesEach = 60;
    for (const int copies : {1, 3}) {
        SCOPED_TRACE(std::to_string(copies) + " copies");
        const QString note = QDir(SelectAnken->DIR).filePath(QString::fromUtf16(Tavrel::kLeftPhotosNote));
        QFile::remove(note);
        const QString gate = QDir(SelectAnken->DIR).filePath(u"../gate"_s);
        QFile::remove(gate);
        std::vector<std::unique_ptr<testing_support::ChildProcess>> children;
        for (int copy = 0; copy < copies; ++copy)
            children.push_back(std::make_unique<testing_support::ChildProcess>([&, copy] {
                while (!QFile::exists(gate))
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                for (int i = 0; i < kNotesEach; ++i)
                    Tavrel::NoteLeftPhotos({u"%1\\n%2.jpg"_s.arg(copy, 3, 10, QChar(u'0')).arg(i)});
            }));
        {
            QFile open(gate);
            ASSERT_TRUE(open.open(QIODevice::WriteOnly));
        }
        for (const auto& child : children)
            EXPECT_FALSE(child->Wait());
        QFile read(note);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(read.readAll()).split(u'\n', Qt::SkipEmptyParts);
        const std::set<QString> distinct(lines.begin(), lines.end());
        EXPECT_EQ(lines.size(), copies * kNotesEach);
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(copies * kNotesEach));
        QFile::remove(note);
    }
}

} // namespace
