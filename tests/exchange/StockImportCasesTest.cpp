// The stock import as case folders under cases/stock-*: the input (input.csv in CP932 or
// UTF-8, or clipboard.txt and/or clipboard.html pasted as the clipboard's text and HTML), the
// starting rows (setup.sql, one statement a line), and what the project holds afterwards:
// stock.tsv and history.tsv (a line of column names, then one line per row, tab-separated, by
// 通し番号), images.txt (each stored photo reference and the input file it copies byte for
// byte; no other file in the store), boxes.txt (the start of each box shown, in order, a line
// break written "\n", the input's folder "{INPUT}"), answers.txt ("yes", "no" or "ok" for each
// box in order; without it every box gets OK), details.txt (the lines behind the last box's
// details button, when the case gives them). The dialog is opened by the main window's
// command and its links are made by equal names; 取り込み is pressed and the pattern name
// answered.
#include "tests/exchange/CaseFolders.h"
#include "mainwindow/MainFrm.h"
#include "model/imaging/ImagePaths.h"
#include "tests/exchange/ImportProject.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using exchange_cases::FileBytes;
using exchange_cases::Lines;

class StockImportCases : public testing_support::ImportProject {
protected:
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        ImportProject::TearDown();
    }

    // The table's rows, columns as the expected file's first line names them.
    QStringList Table(const QString& table, const QString& columns) const
    {
        QStringList out{columns};
        for (const QStringList& row : Rows(u"SELECT %1 FROM %2 ORDER BY 通し番号"_s.arg(columns, table)))
            out << row.join(u'\t').replace(input_.Path() + u"/in"_s, u"{INPUT}"_s);
        return out;
    }

    void RunCase(const QDir& dir)
    {
        for (const QString& statement : Lines(dir.filePath(u"setup.sql"_s)))
            Exec(statement);
        // The input's folder lies one below the temporary folder; files named "outside-*" lie
        // beside it, where a name with ".." reaches them. "{INPUT}" in input.csv is that folder.
        const QString folder = input_.Path() + u"/in"_s;
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name : dir.entryList(QDir::Files)) {
            QByteArray bytes = FileBytes(dir.filePath(name));
            if (name == u"input.csv"_s)
                bytes.replace("{INPUT}", folder.toLocal8Bit());
            QFile file((name.startsWith(u"outside-"_s) ? input_.Path() : folder) + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        ShowMainWindow();
        AnswerNames({u"取込"_s});
        const QStringList boxes = Lines(dir.filePath(u"boxes.txt"_s));
        const QStringList answers = dir.exists(u"answers.txt"_s) ? Lines(dir.filePath(u"answers.txt"_s)) : QStringList();
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            const QString answer = i < answers.size() ? answers[i] : u"ok"_s;
            boxes_.Answer(answer == u"yes"_s ? vcl::IDYES : answer == u"no"_s ? vcl::IDNO : vcl::IDOK);
        }
        bool closed = false;
        const auto script = [&](TInportForm& form) {
            form.OkBtn->click();
            closed = form.ModalResult() == mrOk;
        };
        if (dir.exists(u"clipboard.txt"_s) || dir.exists(u"clipboard.html"_s)) {
            auto* data = new QMimeData;
            if (dir.exists(u"clipboard.txt"_s))
                data->setText(QString::fromUtf8(FileBytes(dir.filePath(u"clipboard.txt"_s))));
            if (dir.exists(u"clipboard.html"_s))
                data->setHtml(QString::fromUtf8(FileBytes(dir.filePath(u"clipboard.html"_s))));
            QGuiApplication::clipboard()->setMimeData(data);
            modal_.On<TInportForm>(script);
            MainForm->PasteFromExcelMenu->trigger();
        } else {
            RunStockCommand(folder + u"/input.csv"_s, script);
        }
        EXPECT_TRUE(closed);
        ASSERT_EQ(boxes_.Shown().size(), static_cast<std::size_t>(boxes.size()));
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            const QString& shown = boxes_.Shown()[static_cast<std::size_t>(i)].text;
            EXPECT_TRUE(shown.startsWith(QString(boxes[i]).replace(u"\\n"_s, u"\n"_s).replace(u"{INPUT}"_s, folder)))
                << shown.toStdString();
        }
        // details.txt: the lines behind the last box's details button.
        if (dir.exists(u"details.txt"_s)) {
            ASSERT_FALSE(boxes_.Shown().empty());
            EXPECT_EQ(boxes_.Last().details.split(u'\n'), Lines(dir.filePath(u"details.txt"_s)))
                << boxes_.Last().details.toStdString();
        }
        for (const QString& table : {u"stock"_s, u"history"_s}) {
            const QStringList expected = Lines(dir.filePath(table + u".tsv"_s));
            ASSERT_FALSE(expected.isEmpty()) << table.toStdString();
            const QStringList actual = Table(table == u"stock"_s ? u"在庫データ"_s : u"入庫履歴"_s, expected.front());
            EXPECT_EQ(actual, expected) << actual.join(u'\n').toStdString();
        }
        QStringList stored;
        for (QDirIterator it(Tavrel::GetImageRootPath(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            stored << it.next();
        const QStringList images = Lines(dir.filePath(u"images.txt"_s));
        EXPECT_EQ(stored.size(), images.size()) << stored.join(u'\n').toStdString();
        for (const QString& line : images) {
            const QStringList parts = line.split(u'\t');
            ASSERT_EQ(parts.size(), 2) << line.toStdString();
            EXPECT_EQ(FileBytes(Tavrel::GetImageFullPath(parts[0])), FileBytes(dir.filePath(parts[1]))) << line.toStdString();
        }
    }
};

class StockImportCase : public StockImportCases, public ::testing::WithParamInterface<QString> {
};

TEST_P(StockImportCase, EndsWithItsTables)
{
    RunCase(QDir(exchange_cases::CaseFolder(GetParam())));
}

const QStringList& StockCaseNames()
{
    static const QStringList names = exchange_cases::CaseNames(u"stock-"_s);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Folders, StockImportCase, ::testing::ValuesIn(StockCaseNames().begin(), StockCaseNames().end()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return info.param.mid(6).replace(u'-', u'_').toStdString();
                         });

} // namespace
