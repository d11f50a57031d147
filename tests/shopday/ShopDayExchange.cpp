// The stock leaves as CSV: a spreadsheet opens the file with the same cells, and a second
// project made from the template takes it in through the stock import with the same values.
#include "app/AddAnkenFrm.h"
#include "app/ManageFrm.h"
#include "exchange/ExportColumnList.h"
#include "exchange/ExportFrm.h"
#include "exchange/ImportForms.h"
#include "mainwindow/MainFrm.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/NarrowText.h"
#include "tests/shopday/ShopDay.h"
#include "tests/support/CsvCells.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace shopday {

namespace {

using testing_support::ParseCsv;

// In the order the export lists its columns.
const QStringList kExported{u"品番"_s, u"商品ID"_s, u"仕入先"_s, u"商品名"_s, u"仕入"_s};
// The fixed order of columns and rows lets the same query be compared across two projects. It need
// not follow the order of kExported.
const QString kStored = u"SELECT 品番, 商品ID, 商品名, 仕入, 仕入先 FROM 在庫データ ORDER BY 品番"_s;


// Makes one text of each row, so that a mismatch prints as readable lines.
QStringList Joined(const std::vector<QStringList>& rows)
{
    QStringList lines;
    for (const QStringList& row : rows)
        lines << row.join(u'|');
    return lines;
}

} // namespace

void ShopDay::ExportTheStock()
{
    exported_ = output_.File(u"在庫.csv"_s);
    // Lives to the end of the function, so it is in place when the menu below opens the export
    // form and the form asks where to save.
    const testing_support::ScopedSeam<shell::SaveFilePicker> saver(
        shell::SetSaveFilePicker, [this](const shell::SaveFilePickRequest&) { return std::optional<QString>(exported_); });
    modal_.On<TExportForm>([&](TExportForm& form) {
        TExportColumnList& list = *form.ReadDataLV;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            QTreeWidgetItem* const item = list.topLevelItem(i);
            const ExportColumnEntry* const entry = list.EntryOf(list.indexFromItem(item));
            ASSERT_NE(entry, nullptr);
            // Clicks only the entries whose check differs from what is wanted. A checked entry
            // outside kExported compares true with false and is clicked off; a checked one inside
            // it is left alone, as a click would clear it.
            if (entry->Checked == kExported.contains(entry->Caption()))
                continue;
            // An item scrolled out of view has no valid visual rectangle, so the scroll has to
            // come before the rectangle is read.
            list.scrollToItem(item);
            const QRect rect = list.visualItemRect(item);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, rect.center().y()));
        }
        boxes_.Answer(vcl::IDOK);
        form.CSVOutBtn->click();
        form.CancelBtn->click();
    });
    MainForm->OutputStockDataMenu->trigger();
    // Read now, while this project is open. ImportIntoASecondProject compares against it when
    // another project is open, so the export has to run first.
    stockAsLeft_ = Rows(kStored);
    QFile file(exported_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::vector<QStringList> cells = ParseCsv(ToWideString(AnsiString(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), kExported);
    // Six rows are the heading and the five stock rows that the import step counts again.
    EXPECT_EQ(cells.size(), 6u) << Joined(cells).join(u'\n').toStdString();
    // A text file to other programs: its last line ended as the others, no NUL after it.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains('\0'));
    QProcess kind;
    kind.start(u"file"_s, {u"-b"_s, u"--mime-type"_s, exported_});
    ASSERT_TRUE(kind.waitForFinished(30000));
    EXPECT_TRUE(kind.readAllStandardOutput().startsWith("text/")) << "file calls the CSV data";

    // The spreadsheet, as the shop would open the file, saving what it read as UTF-8.
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    // Without the spreadsheet only the rest of this function is skipped; the checks above have
    // already run, and the test does not fail for it.
    if (soffice.isEmpty()) {
        std::printf("LibreOffice Calc is not installed: the spreadsheet's reading is not checked\n");
        return;
    }
    // A profile of its own keeps the run apart from the user's settings and from an office
    // instance already open.
    QTemporaryDir profile;
    const QString out = output_.File(u"calc"_s);
    QProcess calc;
    calc.start(soffice, {u"-env:UserInstallation=file://"_s + profile.path(), u"--headless"_s,
                         u"--infilter=CSV:44,34,60,1,,0,true"_s, u"--convert-to"_s,
                         u"csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true"_s, u"--outdir"_s, out, exported_});
    ASSERT_TRUE(calc.waitForFinished(120000));
    QFile saved(out + u"/在庫.csv"_s);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << calc.readAllStandardError().toStdString();
    EXPECT_EQ(Joined(ParseCsv(QString::fromUtf8(saved.readAll()))), Joined(cells));
}

void ShopDay::ImportIntoASecondProject()
{
    const QString second = folder_.File(u"BRANCH"_s);
    modal_.On<TAddAnkenForm>([&](TAddAnkenForm& form) {
        form.SymbolEdit->SetText(u"BRANCH"_s);
        form.NameEdit->SetText(u"支店"_s);
        form.PrjPosEdit->SetText(second);
        form.OkBtn->click();
    });
    ManageForm->AddMenu->trigger();
    // WorkInProject opens whichever project is selected, so the new one must be the selection
    // before going on; otherwise the import would land in another project.
    ASSERT_NE(ManageForm->SelectedAnken(), nullptr);
    ASSERT_EQ(ManageForm->SelectedAnken()->symbol, u"BRANCH"_s);
    WorkInProject([&] {
        // The file and the one-line answer are set up before the menu is triggered, because the
        // whole import runs inside that call.
        PickNext(exported_);
        AnswerOneLine(u"本店の在庫"_s);
        modal_.On<TInportForm>([&](TInportForm& form) {
            boxes_.Answer(vcl::IDOK);
            form.OkBtn->click();
            EXPECT_EQ(form.ModalResult(), mrOk);
        });
        MainForm->InputStockDataMenu->trigger();
        EXPECT_EQ(Rows(kStored), stockAsLeft_);
        // Guards the comparison above, which two empty lists would also pass.
        EXPECT_EQ(stockAsLeft_.size(), 5);
    });
}

} // namespace shopday
