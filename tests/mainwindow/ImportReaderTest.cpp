// The CSV readers and the clipboard paste: every case folder under import-cases holds a
// source ("stock", "deliv" or "paste"), its input (input.csv as bytes; input.txt and/or
// input.html as the clipboard's flavours) and the expected table (expected.json) or the
// start of the error (error.txt). Then the three commands pressed through the main menu.
#include "exchange/ImportForms.h"
#include "foundation/ImportReader.h"
#include "mainwindow/MainFrm.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ImportTable TableOf(const QJsonArray& rows)
{
    ImportTable table;
    for (const QJsonValue& row : rows) {
        std::vector<UnicodeString>& cells = table.emplace_back();
        for (const QJsonValue& cell : row.toArray())
            cells.push_back(cell.toString());
    }
    return table;
}

std::string Describe(const ImportTable& table)
{
    QJsonArray rows;
    for (const auto& row : table) {
        QJsonArray cells;
        for (const UnicodeString& cell : row)
            cells.append(cell);
        rows.append(cells);
    }
    return QJsonDocument(rows).toJson(QJsonDocument::Compact).toStdString();
}

TEST(ImportReader, EveryCaseFolderGivesItsTable)
{
    const QDir root(QStringLiteral(TAVREL_IMPORT_CASES));
    const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_GE(cases.size(), 15);
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QDir dir(root.filePath(name));
        const QString source = QString::fromUtf8(FileBytes(dir.filePath(u"source"_s))).trimmed();
        ImportTable table{{u"前の表"_s}};
        UnicodeString error;
        bool read = false;
        if (source == u"paste"_s) {
            QMimeData data;
            if (dir.exists(u"input.txt"_s))
                data.setText(QString::fromUtf8(FileBytes(dir.filePath(u"input.txt"_s))));
            if (dir.exists(u"input.html"_s))
                data.setHtml(QString::fromUtf8(FileBytes(dir.filePath(u"input.html"_s))));
            read = Tavrel::ReadImportClipboard(data, table, error);
        } else {
            ASSERT_TRUE(source == u"stock"_s || source == u"deliv"_s) << source.toStdString();
            read = Tavrel::ReadImportCsv(FileBytes(dir.filePath(u"input.csv"_s)),
                                         source == u"stock"_s ? Tavrel::ImportSource::StockCsv
                                                              : Tavrel::ImportSource::DelivCsv,
                                         table, error);
        }
        if (dir.exists(u"error.txt"_s)) {
            EXPECT_FALSE(read);
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(FileBytes(dir.filePath(u"error.txt"_s))).trimmed()))
                << error.toStdString();
            EXPECT_TRUE(table.empty());
            continue;
        }
        ASSERT_TRUE(read) << error.toStdString();
        const ImportTable expected =
            TableOf(QJsonDocument::fromJson(FileBytes(dir.filePath(u"expected.json"_s))).array());
        EXPECT_EQ(table, expected) << Describe(table);
    }
}

// ---- the commands on the main window

class ImportCommands : public testing_support::MainWindowProject {
protected:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        ShowMainWindow();
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        MainWindowProject::TearDown();
    }
    QString WriteCsv(const QByteArray& bytes) const
    {
        const QString path = folder_.Path() + u"/入力.csv"_s;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    void Pick(const std::optional<QString>& answer)
    {
        picker_.emplace(shell::SetFilePicker, [answer](const shell::FilePickRequest& request) {
            EXPECT_EQ(request.filter, u"CSVファイル(*.csv)|*.csv"_s);
            return answer;
        });
    }

    testing_support::TempFolder folder_;
    std::optional<testing_support::ScopedSeam<shell::FilePicker>> picker_;
    testing_support::ScriptedBoxes boxes_;
    testing_support::ScriptedModal modal_;
};

TEST_F(ImportCommands, TheCsvCommandsHandTheirTablePathAndFolderToTheirDialogs)
{
    const QString path = WriteCsv(u"A1,\"\"\"x\"\"\"\r\nB2,y"_s.toUtf8());
    Pick(path);
    InportForm->IsPasteMode = true;
    ImportTable stockTable;
    QString caption;
    modal_.On<TInportForm>([&](TInportForm& form) {
        stockTable = form.ReadTable;
        caption = form.Caption();
        EXPECT_EQ(form.ImportFilePath, path);
        EXPECT_EQ(form.ImportFileDir, folder_.Path());
        EXPECT_FALSE(form.IsPasteMode);
    });
    MainForm->InputStockDataMenu->trigger();
    EXPECT_EQ(stockTable, (ImportTable{{u"A1"_s, u"\"x\""_s}, {u"B2"_s, u"y"_s}}));
    EXPECT_EQ(caption, u"在庫データ取り込み"_s);

    ImportTable delivTable;
    modal_.On<TDelivImportForm>([&](TDelivImportForm& form) {
        delivTable = form.ReadTable;
        EXPECT_EQ(form.ImportFilePath, path);
        EXPECT_EQ(form.ImportFileDir, folder_.Path());
    });
    MainForm->InputDelivDataMenu->trigger();
    EXPECT_EQ(delivTable, (ImportTable{{u"A1"_s, u"x"_s}, {u"B2"_s, u"y"_s}}));
    EXPECT_EQ(modal_.Shown(), (std::vector<QString>{u"TInportForm"_s, u"TDelivImportForm"_s}));
}

TEST_F(ImportCommands, AFileThatCannotBeOpenedOrReadShowsABoxAndNoDialog)
{
    struct Case {
        const char* name;
        std::optional<QString> picked;
        QString boxStart;
    };
    const QString missing = folder_.Path() + u"/ない.csv"_s;
    const QString tooLong = WriteCsv(QByteArray("A1,") + QByteArray(40000, 'x'));
    const Case cases[] = {
        {"cancelled", std::nullopt, {}},
        {"missing", missing, u"CSVファイル["_s + missing + u"]のオープンに失敗しました。"_s},
        {"over the limits", tooLong, u"CSVファイル["_s + tooLong + u"]を読み込めませんでした。\n1行目"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = boxes_.Shown().size();
        Pick(c.picked);
        if (!c.boxStart.isEmpty())
            boxes_.Answer(vcl::IDOK);
        MainForm->InputStockDataMenu->trigger();
        ASSERT_EQ(boxes_.Shown().size(), before + (c.boxStart.isEmpty() ? 0 : 1));
        if (!c.boxStart.isEmpty()) {
            EXPECT_TRUE(boxes_.Last().text.startsWith(c.boxStart)) << boxes_.Last().text.toStdString();
        }
    }
    EXPECT_TRUE(modal_.Shown().empty());
}

// Before the dialog opens, the person is told what the reading would get wrong and chooses:
// a UTF-8 file (with or without its mark) is offered as UTF-8, and the lines of a CR LF file
// that end inside a quoted cell that never closes (so that its records cannot be told) are
// named. A line break typed as CR LF in a quoted cell, as a spreadsheet writes it, is the cell's
// and asks nothing; a quote further in a cell (an inch mark) opens no cell and is never named.
TEST_F(ImportCommands, AUtf8FileOrALineEndingInsideQuotesIsAskedAboutFirst)
{
    const QByteArray broken = ToNarrowString(u"品番,備考\r\nA1,\"1行目\r\n2行目\r\nB1,x\r\n"_s).c_str();
    struct Case {
        const char* name;
        QByteArray bytes;
        int answer;          // to the question; 0: no question is asked
        QString questionStart;
        std::optional<ImportTable> table; // the dialog's table; none: no dialog
        QString namedLines = u"2行目"_s;  // the lines the quote question names
    };
    const QString utf8Question = u"CSVファイル[%1]はShift_JIS(CP932)ではなく、UTF-8で書かれているようです。"_s;
    const QString quoteQuestion = u"CSVファイル[%1]の次の行は、引用符(\")が閉じられないまま行が終わっています。"_s;
    const ImportTable japanese{{u"品番"_s, u"商品名"_s}, {u"A1"_s, u"鮨"_s}};
    const Case cases[] = {
        {"CP932: no question", ToNarrowString(u"品番,商品名\r\nA1,鮨\r\n"_s).c_str(), 0, {}, japanese},
        {"UTF-8 with its mark, read as UTF-8", "\xEF\xBB\xBF" + u"品番,商品名\r\nA1,鮨\r\n"_s.toUtf8(), vcl::IDYES,
         utf8Question, japanese},
        {"UTF-8 without a mark, read as UTF-8", u"品番,商品名\nA1,鮨\n"_s.toUtf8(), vcl::IDYES, utf8Question, japanese},
        // The import takes the look-alikes; it sees the text as written first.
        {"UTF-8 with look-alikes, read as written", u"品番,商品名\r\nW〜1,10〜20cm−—‖¢£¬\r\n"_s.toUtf8(), vcl::IDYES,
         utf8Question, ImportTable{{u"品番"_s, u"商品名"_s}, {u"W〜1"_s, u"10〜20cm−—‖¢£¬"_s}}},
        {"UTF-8 with a line break in a quoted cell and an inch mark: each record its row",
         u"品番,備考\r\nW〜1,\"1行目\r\n2行目\"\r\nM24,モニター 24\" ワイド\r\nM25,ケーブル\r\n"_s.toUtf8(), vcl::IDYES,
         utf8Question,
         ImportTable{{u"品番"_s, u"備考"_s}, {u"W〜1"_s, u"1行目\\r\\n2行目"_s}, {u"M24"_s, u"モニター 24 ワイド"_s},
                     {u"M25"_s, u"ケーブル"_s}}},
        {"UTF-8 read as CP932 after all", u"品番,商品名\r\n"_s.toUtf8(), vcl::IDNO, utf8Question,
         ImportTable{{ToWideString(u"品番"_s.toUtf8().toStdString()), ToWideString(u"商品名"_s.toUtf8().toStdString())}}},
        {"a line ending inside quotes: stopped", broken, vcl::IDNO, quoteQuestion, std::nullopt},
        {"a line ending inside quotes: read as it stands", broken, vcl::IDYES, quoteQuestion,
         ImportTable{{u"品番"_s, u"備考"_s}, {u"A1"_s, u"1行目"_s}, {u"2行目"_s}, {u"B1"_s, u"x"_s}}},
        {"a CR LF inside a quoted cell: one cell, no question",
         ToNarrowString(u"品番,備考\r\nA1,\"1行目\r\n2行目\"\r\nB1,x\r\n"_s).c_str(), 0, {},
         ImportTable{{u"品番"_s, u"備考"_s}, {u"A1"_s, u"1行目\\r\\n2行目"_s}, {u"B1"_s, u"x"_s}}},
        {"an inch mark, then a quoted cell left open: only the quoted cell's line named",
         ToNarrowString(u"品番,備考\r\nM24,モニター 24\" ワイド\r\nA1,\"1行目\r\n2行目\r\nB1,x\r\n"_s).c_str(), vcl::IDYES,
         quoteQuestion,
         ImportTable{{u"品番"_s, u"備考"_s}, {u"M24"_s, u"モニター 24 ワイド"_s}, {u"A1"_s, u"1行目"_s}, {u"2行目"_s},
                     {u"B1"_s, u"x"_s}},
         u"3行目"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteCsv(c.bytes);
        Pick(path);
        const std::size_t boxesBefore = boxes_.Shown().size();
        const std::size_t formsBefore = modal_.Shown().size();
        if (c.answer)
            boxes_.Answer(c.answer);
        ImportTable table;
        modal_.On<TInportForm>([&](TInportForm& form) { table = form.ReadTable; });
        MainForm->InputStockDataMenu->trigger();
        ASSERT_EQ(boxes_.Shown().size(), boxesBefore + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_TRUE(boxes_.Last().text.startsWith(c.questionStart.arg(path))) << boxes_.Last().text.toStdString();
            EXPECT_EQ(boxes_.Last().buttons, static_cast<unsigned>(vcl::MB_YESNO));
        }
        if (c.questionStart == quoteQuestion) {
            EXPECT_TRUE(boxes_.Last().text.contains(u'\n' + c.namedLines + u'\n')) << boxes_.Last().text.toStdString();
        }
        ASSERT_EQ(modal_.Shown().size(), formsBefore + (c.table ? 1 : 0));
        if (c.table) {
            EXPECT_EQ(table, *c.table) << Describe(table);
        }
    }
}

// A UTF-8 file or a paste may hold characters the store cannot hold; read through CP932 they
// would become "?" (or "\\" for "¥") and the goods numbers X😀1, X😁1 and X한1 one item. The
// data is refused before the dialog opens, its lines named with those characters and the
// full-width form to use where there is one. A look-alike (〜 held as ～) is no reason.
TEST_F(ImportCommands, DataWithCharactersTheStoreCannotHoldIsRefusedWithItsLinesNamed)
{
    const QString text = u"品番,商品名\r\nX😀1,一\r\nX😁1,二\r\nX한1,三\r\nX1,絵～\r\nX2,10〜20cm\r\nX3,¥100\r\n"_s;
    const QString lines = u"次の行に保存できない文字があります。別の文字に置き換えてから取り込んでください。\n"
                          u"2行目: 😀\n3行目: 😁\n4行目: 한\n7行目: ¥ 「¥」の代わりに全角の「￥」を使ってください。"_s;
    modal_.On<TInportForm>([](TInportForm&) { ADD_FAILURE() << "the dialog opened"; });
    {
        SCOPED_TRACE("a UTF-8 file");
        const QString path = WriteCsv(text.toUtf8());
        Pick(path);
        boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
        MainForm->InputStockDataMenu->trigger();
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
        EXPECT_EQ(boxes_.Last().text, u"CSVファイル[%1]は取り込めません。\n"_s.arg(path) + lines);
    }
    {
        SCOPED_TRACE("a paste");
        auto* data = new QMimeData;
        data->setText(QString(text).replace(u',', u'\t'));
        QGuiApplication::clipboard()->setMimeData(data);
        boxes_.Answer(vcl::IDOK);
        MainForm->PasteFromExcelMenu->trigger();
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
        EXPECT_EQ(boxes_.Last().text, u"貼り付けるデータを読み込めませんでした。\n"_s + lines);
        QGuiApplication::clipboard()->clear();
    }
    EXPECT_TRUE(modal_.Shown().empty());
}

TEST_F(ImportCommands, ThePasteTakesTheClipboardsCellsAndKeepsTheFile)
{
    InportForm->ImportFilePath = u"/前の/ファイル.csv"_s;
    auto* data = new QMimeData;
    data->setText(u"A1\t\"\"\"特価\"\"\"\r\n\t\tC3"_s);
    QGuiApplication::clipboard()->setMimeData(data);
    ImportTable table;
    QString caption;
    modal_.On<TInportForm>([&](TInportForm& form) {
        table = form.ReadTable;
        caption = form.Caption();
        EXPECT_TRUE(form.IsPasteMode);
        EXPECT_EQ(form.ImportFilePath, u"/前の/ファイル.csv"_s);
    });
    MainForm->PasteFromExcelMenu->trigger();
    EXPECT_EQ(table, (ImportTable{{u"A1"_s, u"特価"_s}, {{}, {}, u"C3"_s}}));
    EXPECT_EQ(caption, u"Excelから貼り付け"_s);

    // Nothing on the clipboard: nothing happens.
    QGuiApplication::clipboard()->clear();
    MainForm->PasteFromExcelMenu->trigger();
    EXPECT_EQ(modal_.Shown().size(), 1u);
    EXPECT_TRUE(boxes_.Shown().empty());
}

} // namespace
