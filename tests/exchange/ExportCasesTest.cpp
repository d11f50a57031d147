// The stock export and the shipment export as case folders under cases/export-* and
// cases/delivexport-*: the starting rows (setup.sql, one
// statement a line), the columns checked (columns.txt, captions), the range (range.txt:
// "selected <first goods> <last goods>"; "none": the list shows no row and the dialog is
// opened directly, as the command refuses to; else every row), files put in the image store
// (image/...), and what the three exports give: expected.csv (its bytes), expected.tsv and
// expected.html (UTF-8 of the clipboard's text), copies.txt (each file expected beside the
// CSV with the case file it equals byte for byte). The dialog is opened by the main
// window's command, its list pressed within the check band and its three buttons pressed.
#include "mainwindow/MainFrm.h"
#include "model/imaging/ImagePaths.h"
#include "tests/exchange/CaseFolders.h"
#include "tests/exchange/ExportProject.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Lines(const QString& path)
{
    QStringList lines = QString::fromUtf8(FileBytes(path)).split(u'\n');
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

// A text shown with its line breaks visible, for a readable failure.
std::string Shown(QString text) { return text.replace(u"\r"_s, u"<CR>"_s).replace(u"\n"_s, u"<LF>\n"_s).toStdString(); }

class ExportCase : public testing_support::ExportProject, public ::testing::WithParamInterface<QString> {
protected:
    template <typename Form>
    void RunCase(Form*& global, QAction* command, const QString& done);
};

template <typename Form>
void ExportCase::RunCase(Form*& global, QAction* command, const QString& done)
{
    const QDir dir(exchange_cases::CaseFolder(GetParam()));
    for (const QString& statement : Lines(dir.filePath(u"setup.sql"_s)))
        Exec(statement);
    ShowMainWindow();
    if (dir.exists(u"image"_s))
        exchange_cases::CopyTree(dir.filePath(u"image"_s), Tavrel::GetImageRootPath());
    const QStringList range = Lines(dir.filePath(u"range.txt"_s)).value(0).split(u' ', Qt::SkipEmptyParts);
    if (range.value(0) == u"selected"_s)
        SelectRows(RowOf(range.value(1)), RowOf(range.value(2)));

    QAction open;
    QObject::connect(&open, &QAction::triggered, [&global] { global->ShowModal(); });
    const testing_support::ExportOutputs out = Run<Form>(
        range.value(0) == u"none"_s ? &open : command, [&](Form& form) {
            CheckOnly(*form.ReadDataLV, Lines(dir.filePath(u"columns.txt"_s)));
            (range.value(0) == u"selected"_s ? form.SelDataRBtn : form.AllDataRBtn)->click();
        });

    const QByteArray csv = FileBytes(dir.filePath(u"expected.csv"_s));
    EXPECT_EQ(out.Csv, csv) << Shown(QString::fromLatin1(out.Csv.toHex(' ')));
    EXPECT_TRUE(exchange_cases::IconvAccepts(u"CP932"_s, csv));
    EXPECT_EQ(out.Tab, QString::fromUtf8(FileBytes(dir.filePath(u"expected.tsv"_s)))) << Shown(out.Tab);
    EXPECT_EQ(out.Html, QString::fromUtf8(FileBytes(dir.filePath(u"expected.html"_s)))) << Shown(out.Html);
    EXPECT_EQ(out.HtmlPlain, out.Html);
    // Beside the CSV: the file itself and the copies named, nothing else.
    QStringList beside = QDir(out_.Path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    beside.removeAll(u"出力.csv"_s);
    QStringList expected;
    for (const QString& line : Lines(dir.filePath(u"copies.txt"_s))) {
        const QStringList parts = line.split(u'\t');
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        expected << parts[0];
        EXPECT_EQ(FileBytes(out_.File(parts[0])), FileBytes(dir.filePath(parts[1]))) << line.toStdString();
    }
    EXPECT_EQ(beside, expected);
    ASSERT_EQ(boxes_.Shown().size(), 3U);
    EXPECT_EQ(boxes_.Shown()[0].text, done);
}

TEST_P(ExportCase, WritesItsThreeForms)
{
    if (GetParam().startsWith(u"delivexport-"_s))
        RunCase(DelivExportForm, MainForm->OutputDelivDataMenu,
                u"出庫情報のCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。"_s);
    else
        RunCase(ExportForm, MainForm->OutputStockDataMenu,
                u"在庫情報のCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。"_s);
}

const QStringList& ExportCaseNames()
{
    static const QStringList names = exchange_cases::CaseNames(u"export-"_s) + exchange_cases::CaseNames(u"delivexport-"_s);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Folders, ExportCase, ::testing::ValuesIn(ExportCaseNames().begin(), ExportCaseNames().end()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return QString(info.param).replace(u'-', u'_').toStdString();
                         });

} // namespace
