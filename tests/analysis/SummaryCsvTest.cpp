// The summary window's CSV file: one folder per case under tests/analysis/cases, each a
// project's rows (project.sql, one statement a line), the stored options (options.txt,
// NAME=number), the header clicks (clicks.txt, one grid column a line) and the bytes the
// file must hold (expected.csv, CP932). A case missing its expected bytes writes actual.csv
// beside it and fails. Then the refusals: a hidden grid, a target that cannot be opened, a
// write that fails.
#include "analysis/SummaryFrm.h"
#include "model/Globals.h"
#include "model/TVRegIni.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/WholeFile.h"
#include "tests/analysis/SummaryProject.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The build has to define TAVREL_SUMMARY_CASES as a string literal, because QStringLiteral takes
// it at compile time.
const QString kCasesFolder = QStringLiteral(TAVREL_SUMMARY_CASES);
const QString kDoneBox = u"CSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。"_s;

// Blank lines are dropped and the ends trimmed, which also takes the carriage return off a CRLF
// file. A file that cannot be opened gives an empty list, so a case without clicks.txt simply
// clicks nothing.
QStringList Lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// One window is shown again and again within a test, so whatever a showing leaves in the options
// or the sort has to be reset before the next Show.
class SummaryCsv : public analysis_testing::SummaryProject {
protected:
    SummaryCsv() : sort_(GridWarehousingShipmentList, GridSortStru{}) {}

    // Shows the window; the script plays the person, the picker answers with target.
    void Show(const QString& target, const std::function<void(TSummaryForm&)>& script)
    {
        // Each request leaves its filter in filters_, so the length of that list tells how often
        // the window got as far as asking for a file.
        testing_support::ScopedSeam<shell::SaveFilePicker> picker(
            shell::SetSaveFilePicker, [this, target](const shell::SaveFilePickRequest& request) -> std::optional<QString> {
                filters_ << request.filter;
                return target;
            });
        testing_support::ScriptedModal modal;
        // Registered before ShowModal, which does not return until the window closes. A failed
        // ASSERT in the script leaves only the script, so the close button is still clicked and
        // the test cannot hang there.
        modal.On<TSummaryForm>([&](TSummaryForm& form) {
            script(form);
            form.CloseBtn->click();
        });
        form_.ShowModal();
    }

    static void ClickHeader(TSummaryForm& form, int column)
    {
        XnsGrid& grid = *form.SummaryGrid;
        // Scrolls the column into view so that its header can be hit. Fixed columns do not scroll,
        // hence the lower limit: with one fixed column, a click on column 0 sets the left column
        // to 1.
        grid.SetLeftCol(std::max(column, grid.FixedCols()));
        const TRect cell = grid.CellRect(column, 0);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    }

    testing_support::ScopedGlobal<GridSortStru> sort_;
    testing_support::TempFolder out_;
    QStringList filters_;
    TSummaryForm form_;
};

TEST_F(SummaryCsv, EachCaseWritesItsExpectedBytes)
{
    const QStringList cases = QDir(kCasesFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // A wrong path would list no folders and let the loop pass without checking anything.
    ASSERT_GE(cases.size(), 4);
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QDir folder(kCasesFolder + u'/' + name);
        // The cases share one project, so the rows of the case before must go first.
        Execute(u"DELETE FROM 在庫データ"_s);
        Execute(u"DELETE FROM 入庫履歴"_s);
        Execute(u"DELETE FROM 販売データ"_s);
        for (const QString& statement : Lines(folder.filePath(u"project.sql"_s)))
            Execute(statement);
        // The stored options are cleared before the case writes its own, or these would be wiped
        // too. The globals go back to their defaults so that no sort or choice carries over.
        ForgetSummaryOptions();
        SummaryOption = typSummaryOption{};
        GridWarehousingShipmentList = {};
        // "NAME=3" splits at the first equals sign into NAME and 3; text that is no number is
        // stored as 0.
        for (const QString& option : Lines(folder.filePath(u"options.txt"_s)))
            TVRegItems().WriteInteger(anken_.symbol, option.section(u'=', 0, 0), option.section(u'=', 1).toInt());
        const QString target = QDir(out_.Path()).filePath(name + u".csv"_s);
        boxes_.Answer(vcl::IDOK);
        Show(target, [&](TSummaryForm& form) {
            for (const QString& column : Lines(folder.filePath(u"clicks.txt"_s)))
                ClickHeader(form, column.toInt());
            form.CSVOutBtn->click();
        });
        EXPECT_EQ(boxes_.Last().text, kDoneBox);
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray actual = written.readAll();
        QFile expected(folder.filePath(u"expected.csv"_s));
        // Moves on to the next case instead of ending the test, so one run can write the bytes of
        // several new cases.
        if (!expected.open(QIODevice::ReadOnly)) {
            QFile keep(folder.filePath(u"actual.csv"_s));
            ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
            keep.write(actual);
            ADD_FAILURE() << "no expected.csv: actual.csv written";
            continue;
        }
        EXPECT_EQ(actual, expected.readAll());
    }
    // One picker per case; the size is compared first, so front() is not reached on an empty list.
    EXPECT_TRUE(filters_.size() == cases.size() && filters_.front() == u"CSVファイル(*.csv)|*.csv"_s);
}

TEST_F(SummaryCsv, RefusalsShowTheirBoxAndNoSuccess)
{
    Stock(u"A1"_s, u"椅子"_s, u"100"_s);
    Ware(u"A1"_s, u"2024/01/05"_s, u"2"_s);
    // The hidden grid needs no target, as the picker is not reached. The missing folder fails at
    // opening, while /dev/full opens and then refuses the bytes, which leads to the write error.
    const struct {
        const char* name;
        bool hideGrid;
        QString target;
        QString box;
    } cases[] = {
        {"a hidden grid", true, QString(), u"CSVファイル出力の対象となるデータが存在しません。"_s},
        {"a folder that does not exist", false, out_.Path() + u"/無い/一覧.csv"_s,
         u"CSVファイル["_s + out_.Path() + u"/無い/一覧.csv]のオープンに失敗しました。正しくないパスかアクセス権が存在しない可能性があります。"_s},
        {"a full disc", false, u"/dev/full"_s, u"CSVファイル[/dev/full]への書込みに失敗しました。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        filters_.clear();
        ForgetSummaryOptions(); // no filter kept from the case before
        SummaryOption = typSummaryOption{};
        // Boxes pile up over the cases, so the count is taken here: exactly one more afterwards
        // means no success box followed the refusal.
        const std::size_t before = boxes_.Shown().size();
        boxes_.Answer(vcl::IDOK);
        Show(c.target, [&](TSummaryForm& form) {
            ASSERT_TRUE(form.SummaryGrid->isVisible());
            // The only goods number is A1, so filtering by ZZ leaves no row and the grid hides.
            if (c.hideGrid) {
                form.WSHGoodsTurnEdit->SetText(u"ZZ"_s);
                QTest::keyClick(form.WSHGoodsTurnEdit, Qt::Key_Return);
            }
            form.CSVOutBtn->click();
        });
        ASSERT_EQ(boxes_.Shown().size(), before + 1);
        EXPECT_EQ(boxes_.Last().text, c.box);
        EXPECT_EQ(filters_.isEmpty(), c.hideGrid);
    }
}

TEST_F(SummaryCsv, AFullDiskKeepsTheEarlierFileAndNamesTheCause)
{
    testing_support::SmallDisk disk(u"256k"_s);
    SKIP_UNLESS_MOUNTED(disk);
    Stock(u"A1"_s, u"椅子"_s, u"100"_s);
    Ware(u"A1"_s, u"2024/01/05"_s, u"2"_s);
    const QString target = disk.File(u"一覧.csv"_s);
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier,list\r\n");
    // Closed before the disk is filled, so that the earlier bytes are really written while there
    // is still room.
    earlier.close();
    disk.Fill();
    boxes_.Answer(vcl::IDOK);
    Show(target, [](TSummaryForm& form) { form.CSVOutBtn->click(); });
    EXPECT_EQ(boxes_.Last().text, u"CSVファイル[%1]への書込みに失敗しました。"_s.arg(target));
    // The details must carry the system's text for a full disk, not just the general write
    // failure.
    EXPECT_TRUE(boxes_.Last().details.contains(vcl::SystemErrorText(ENOSPC))) << boxes_.Last().details.toStdString();
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier,list\r\n"_ba);
    // Hidden files are listed too, so a partly written temporary file left beside the target would
    // show up.
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u".filler"_s, u"一覧.csv"_s}));
}

} // namespace
