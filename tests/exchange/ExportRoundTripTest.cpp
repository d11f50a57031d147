// An exported stock CSV read back: by a spreadsheet (LibreOffice Calc re-saving it as UTF-8
// with its CSV filter for ",", '"', CP932 and quoted fields as text) and by the program's own
// stock import into an emptied project, which must give the same values in every column it
// imports and the same photo bytes.
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "platform/shell/FilePicker.h"
#include "tests/exchange/ExportProject.h"
#include "tests/exchange/ImportProject.h"
#include "tests/support/CsvCells.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ParseCsv;

// Serves both as the captions to tick and, in this order, as the heading row the spreadsheet must
// show.
const QString kColumns = u"品番,商品ID,商品名,商品説明,備考,予定価格,追加１,写真１"_s;

// Stores two stock rows and one photo, then exports them into the input folder, from which the
// import test reads the file back.
class ExportRoundTrip : public testing_support::ImportProject {
protected:
    void SetUp() override
    {
        ImportProject::SetUp();
        // Row one carries leading zeros, a quote, a comma and a photo reference. The doubled
        // backslashes put the characters \r\n into the text, not a line break.
        Exec(u"INSERT INTO 在庫データ (通し番号,品番,商品ID,商品名,商品説明,備考,予定価格,追加１,写真１,フォルダＩＤ) VALUES "
             "(1,'0012','0012','24\" monitor','a, b','一行目\\r\\n二行目',1250,'日本語の値','000\\rt.png',0)"_s);
        // Row two has empty fields, a NULL price and a value where quotes and a comma meet, which
        // a careless split would cut in two.
        Exec(u"INSERT INTO 在庫データ (通し番号,品番,商品ID,商品名,商品説明,備考,予定価格,追加１,写真１,フォルダＩＤ) VALUES "
             "(2,'B-2','','say \"x\", \"y\"','','',NULL,'','',0)"_s);
        ShowMainWindow();
        ASSERT_TRUE(QDir().mkpath(Tavrel::GetImageRootPath() + u"/000"_s));
        QFile photo(Tavrel::GetImageRootPath() + u"/000/rt.png"_s);
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        // These bytes are no real picture; the round trip compares them as they are, without
        // decoding.
        photo.write(QByteArray(777, 'r'));
    }

    // Exports the columns into a CSV of the input folder; its path.
    QString Export()
    {
        const QString path = input_.Path() + u"/往復.csv"_s;
        testing_support::ScopedSeam<shell::SaveFilePicker> saver(
            shell::SetSaveFilePicker, [path](const shell::SaveFilePickRequest&) { return std::optional<QString>(path); });
        // The box answer and the dialog's script must be in place before the menu command, which
        // runs the dialog.
        boxes_.Answer(vcl::IDOK);
        modal_.On<TExportForm>([](TExportForm& form) {
            testing_support::ExportProject::CheckOnly(*form.ReadDataLV, kColumns.split(u','));
            form.CSVOutBtn->click();
            form.CancelBtn->click();
        });
        MainForm->OutputStockDataMenu->trigger();
        return path;
    }

    std::vector<QStringList> Stored() const
    {
        // The photo column is left out, since the test compares the photo by its bytes. Sorting by
        // 品番 puts 0012 before B-2 whatever the order of insertion.
        return Rows(u"SELECT 品番,商品ID,商品名,商品説明,備考,予定価格,追加１ FROM 在庫データ ORDER BY 品番"_s);
    }
};

TEST_F(ExportRoundTrip, TheStockImportGivesBackEveryValueAndThePhoto)
{
    // Taken before the table is emptied, as the values to compare with afterwards.
    const std::vector<QStringList> before = Stored();
    const QString csv = Export();
    Exec(u"DELETE FROM 在庫データ"_s);
    // With the stored photo gone as well, the bytes found after the import cannot be the ones
    // SetUp wrote.
    ASSERT_TRUE(QFile::remove(Tavrel::GetImageRootPath() + u"/000/rt.png"_s));
    MainForm->DispLatestInfo(false, false);

    AnswerNames({u"往復"_s});
    boxes_.Answer(vcl::IDOK);
    // Stays false if the dialog is not shown, so the check below also catches a command that opens
    // nothing.
    bool closed = false;
    RunStockCommand(csv, [&](TInportForm& form) {
        form.OkBtn->click();
        closed = form.ModalResult() == mrOk;
    });
    ASSERT_TRUE(closed);
    EXPECT_EQ(Stored(), before);
    const auto photo = Rows(u"SELECT 写真１ FROM 在庫データ WHERE 品番='0012'"_s);
    // Guards the photo[0][0] below against an empty result.
    ASSERT_EQ(photo.size(), 1U);
    QFile copy(Tavrel::GetImageFullPath(photo[0][0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << photo[0][0].toStdString();
    EXPECT_EQ(copy.readAll(), QByteArray(777, 'r'));
}

TEST_F(ExportRoundTrip, ASpreadsheetReadsTheSameCells)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    const QString csv = Export();
    QTemporaryDir profile;
    const QString out = input_.Path() + u"/calc"_s;
    QProcess calc;
    // A profile folder of its own keeps the run apart from a LibreOffice already open. In the
    // filters 44 and 34 are the codes of the comma and the quote, 60 is CP932 and 76 UTF-8.
    // Reading quoted fields as text keeps 0012 from becoming 12.
    calc.start(soffice, {u"-env:UserInstallation=file://"_s + profile.path(), u"--headless"_s,
                         u"--infilter=CSV:44,34,60,1,,0,true"_s,
                         u"--convert-to"_s, u"csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true"_s,
                         u"--outdir"_s, out, csv});
    // Fails after two minutes, or at once if the program did not start; a conversion that ends
    // without a file shows up at the open below, with its error output.
    ASSERT_TRUE(calc.waitForFinished(120000));
    QFile saved(out + u"/往復.csv"_s);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << calc.readAllStandardError().toStdString();
    const std::vector<QStringList> cells = ParseCsv(QString::fromUtf8(saved.readAll()));
    // The cells hold the exported form, not the stored one: 1250 reads 1,250, the NULL price is
    // empty and 000\rt.png is reduced to rt.png.
    const std::vector<QStringList> expected{
        kColumns.split(u','),
        {u"0012"_s, u"0012"_s, u"24\" monitor"_s, u"a, b"_s, u"一行目\\r\\n二行目"_s, u"1,250"_s, u"日本語の値"_s, u"rt.png"_s},
        {u"B-2"_s, u""_s, u"say \"x\", \"y\""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
    };
    // Joined only for the failure message, so a mismatch shows the cells line by line.
    QStringList shown;
    for (const QStringList& row : cells)
        shown << row.join(u'|');
    EXPECT_EQ(cells, expected) << shown.join(u'\n').toStdString();
}

} // namespace
