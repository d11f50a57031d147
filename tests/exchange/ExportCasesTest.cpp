// The stock export, the shipment export and the goods master export as case folders under
// cases/export-*, cases/delivexport-* and cases/goodsexport-*: the starting rows (setup.sql, one
// statement a line), the columns checked (columns.txt, captions), the range (range.txt:
// "selected <first> <last>" by the rows' first values; "picked <first> <more>...": the first row
// clicked and each further one Ctrl-clicked, the selected rows exported; "none": the list shows
// no row and the dialog is opened directly, as the command refuses to; else every row), files put in the
// image store (image/...), and what the three exports give: expected.csv (its bytes),
// expected.tsv and expected.html (UTF-8 of the clipboard's text), copies.txt (each file
// expected beside the CSV with the case file it equals byte for byte), box.txt ("csv=" the
// closing box of the CSV when it is not the plain message). A goods master case gives the
// goods master window's grid instead of rows and columns (grid.tsv: the column titles, then
// the rows, tab-separated, "\r", "\n" and "\\" standing for CR, LF and a backslash). The
// stock and shipment dialogs are opened by the main window's command, the goods master one
// as its window opens it; the column list is pressed within the check band and the three
// buttons are pressed.
#include "mainwindow/MainFrm.h"
#include "model/imaging/ImagePaths.h"
#include "tests/exchange/CaseFolders.h"
#include "tests/exchange/ExportProject.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using exchange_cases::FileBytes;

QStringList ExportedLines(const QString& path)
{
    QStringList lines = QString::fromUtf8(FileBytes(path)).split(u'\n');
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

// A text shown with its line breaks visible, for a readable failure.
std::string Shown(QString text) { return text.replace(u"\r"_s, u"<CR>"_s).replace(u"\n"_s, u"<LF>\n"_s).toStdString(); }

// Every file and folder under a folder, by relative path, sorted.
QStringList EntriesUnder(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

class ExportCase : public testing_support::ExportProject, public ::testing::WithParamInterface<QString> {
protected:
    template <typename Form>
    void RunCase(Form*& global, QAction* command, const QString& done);
    void RunGoodsMasterCase(const QString& done);
    void CheckOutputs(const QDir& dir, const testing_support::ExportOutputs& out, const QString& done);
};

template <typename Form>
void ExportCase::RunCase(Form*& global, QAction* command, const QString& done)
{
    const QDir dir(exchange_cases::CaseFolder(GetParam()));
    for (const QString& statement : ExportedLines(dir.filePath(u"setup.sql"_s)))
        Exec(statement);
    ShowMainWindow();
    if (dir.exists(u"image"_s))
        exchange_cases::CopyTree(dir.filePath(u"image"_s), Tavrel::GetImageRootPath());
    const QStringList range = ExportedLines(dir.filePath(u"range.txt"_s)).value(0).split(u' ', Qt::SkipEmptyParts);
    const bool selected = range.value(0) == u"selected"_s || range.value(0) == u"picked"_s;
    if (range.value(0) == u"selected"_s)
        SelectRows(RowOf(range.value(1)), RowOf(range.value(2)));
    if (range.value(0) == u"picked"_s)
        for (qsizetype i = 1; i < range.size(); ++i)
            ClickCell(1, RowOf(range[i]), i == 1 ? Qt::NoModifier : Qt::ControlModifier);

    QAction open;
    QObject::connect(&open, &QAction::triggered, [&global] { global->ShowModal(); });
    const testing_support::ExportOutputs out = Run<Form>(
        range.value(0) == u"none"_s ? &open : command, [&](Form& form) {
            CheckOnly(*form.ReadDataLV, ExportedLines(dir.filePath(u"columns.txt"_s)));
            (selected ? form.SelDataRBtn : form.AllDataRBtn)->click();
        });

    CheckOutputs(dir, out, done);
}

void ExportCase::RunGoodsMasterCase(const QString& done)
{
    const QDir dir(exchange_cases::CaseFolder(GetParam()));
    ShowMainWindow();
    if (dir.exists(u"image"_s))
        exchange_cases::CopyTree(dir.filePath(u"image"_s), Tavrel::GetImageRootPath());
    const QStringList lines = ExportedLines(dir.filePath(u"grid.tsv"_s));
    ASSERT_FALSE(lines.isEmpty());
    std::vector<QStringList> rows;
    QStringList firsts;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QStringList cells;
        for (const QString& cell : lines[i].split(u'\t'))
            cells << exchange_cases::Unescaped(cell);
        firsts << cells.value(0);
        rows.push_back(cells);
    }
    testing_support::GoodsMasterGrid grid;
    grid.Fill(lines.front().split(u'\t'), rows);
    const QStringList range = ExportedLines(dir.filePath(u"range.txt"_s)).value(0).split(u' ', Qt::SkipEmptyParts);
    const bool selected = range.value(0) == u"selected"_s || range.value(0) == u"picked"_s;
    const int fixed = grid.Grid().FixedRows();
    if (range.value(0) == u"selected"_s) {
        grid.Grid().SetSelection(TGridRect{0, fixed + static_cast<int>(firsts.indexOf(range.value(1))),
                                           grid.Grid().ColCount() - 1, fixed + static_cast<int>(firsts.indexOf(range.value(2)))});
    }
    if (range.value(0) == u"picked"_s) {
        // As the goods master window's grid keeps rows picked with Ctrl-click.
        grid.Grid().MultiSelect = true;
        grid.Grid().SetRow(fixed + static_cast<int>(firsts.indexOf(range.value(1))));
        for (qsizetype i = 1; i < range.size(); ++i)
            grid.Grid().AddExSelectRow(fixed + static_cast<int>(firsts.indexOf(range[i])));
    }
    testing_support::ExportOutputs out;
    bool shown = false;
    modal_.On<TGoodsMasterExportForm>([&](TGoodsMasterExportForm& form) {
        shown = true;
        (selected ? form.SelDataRBtn : form.AllDataRBtn)->click();
        out = PressAll(form);
    });
    GoodsMasterExportForm->ShowModal();
    ASSERT_TRUE(shown);
    CheckOutputs(dir, out, done);
}

void ExportCase::CheckOutputs(const QDir& dir, const testing_support::ExportOutputs& out, const QString& done)
{
    const QByteArray csv = FileBytes(dir.filePath(u"expected.csv"_s));
    EXPECT_EQ(out.Csv, csv) << Shown(QString::fromLatin1(out.Csv.toHex(' ')));
    EXPECT_TRUE(exchange_cases::IconvAccepts(u"CP932"_s, csv));
    EXPECT_EQ(out.Tab, QString::fromUtf8(FileBytes(dir.filePath(u"expected.tsv"_s)))) << Shown(out.Tab);
    EXPECT_EQ(out.Html, QString::fromUtf8(FileBytes(dir.filePath(u"expected.html"_s)))) << Shown(out.Html);
    EXPECT_EQ(out.HtmlPlain, out.Html);
    // Beside the CSV: the file itself, the copies named and their folders, nothing else.
    QStringList beside = EntriesUnder(out_.Path());
    beside.removeAll(u"出力.csv"_s);
    QStringList expected;
    for (const QString& line : ExportedLines(dir.filePath(u"copies.txt"_s))) {
        const QStringList parts = line.split(u'\t');
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        expected << parts[0];
        if (parts[0].contains(u'/'))
            expected << parts[0].section(u'/', 0, 0);
        EXPECT_EQ(FileBytes(out_.File(parts[0])), FileBytes(dir.filePath(parts[1]))) << line.toStdString();
    }
    expected.removeDuplicates();
    expected.sort();
    EXPECT_EQ(beside, expected);
    ASSERT_EQ(boxes_.Shown().size(), 3U);
    const auto box = exchange_cases::ReadFields(dir.filePath(u"box.txt"_s));
    EXPECT_EQ(boxes_.Shown()[0].text, box.count(u"csv"_s) ? box.at(u"csv"_s) : done);
}

TEST_P(ExportCase, WritesItsThreeForms)
{
    if (GetParam().startsWith(u"goodsexport-"_s))
        RunGoodsMasterCase(u"商品マスタのCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。"_s);
    else if (GetParam().startsWith(u"delivexport-"_s))
        RunCase(DelivExportForm, MainForm->OutputDelivDataMenu,
                u"出庫情報のCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。"_s);
    else
        RunCase(ExportForm, MainForm->OutputStockDataMenu,
                u"在庫情報のCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。"_s);
}

const QStringList& ExportCaseNames()
{
    static const QStringList names = exchange_cases::CaseNames(u"export-"_s) + exchange_cases::CaseNames(u"delivexport-"_s) +
                                    exchange_cases::CaseNames(u"goodsexport-"_s);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Folders, ExportCase, ::testing::ValuesIn(ExportCaseNames().begin(), ExportCaseNames().end()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return QString(info.param).replace(u'-', u'_').toStdString();
                         });

} // namespace
