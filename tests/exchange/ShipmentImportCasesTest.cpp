// The shipment import as case folders under cases/shipment-*: the input (input.csv in
// CP932 or UTF-8), the starting rows (setup.sql, one statement a line), and what the project
// holds afterwards: sales.tsv and stock.tsv (a line of column names, then one line per row,
// tab-separated; sales by 通し番号, stock by 品番), boxes.txt (the start of each box shown,
// a line break written "\n", the file picked "{INPUT}"), answers.txt ("yes", "no" or "ok" for
// each box in order; without it every box gets OK) and unlisted.txt (goods numbers the main
// window must not list).
// The dialog is opened by the main window's command, its links made by equal names, 取り込み
// pressed and the pattern name answered.
#include "mainwindow/MainFrm.h"
#include "tests/exchange/CaseFolders.h"
#include "tests/exchange/ImportProject.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using exchange_cases::Lines;

class ShipmentImportCase : public testing_support::ImportProject, public ::testing::WithParamInterface<QString> {
protected:
    QStringList Table(const QString& table, const QString& columns, const QString& order) const
    {
        QStringList out{columns};
        for (const QStringList& row : Rows(u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(columns, table, order)))
            out << row.join(u'\t');
        return out;
    }
};

TEST_P(ShipmentImportCase, EndsWithItsTables)
{
    const QDir dir(exchange_cases::CaseFolder(GetParam()));
    for (const QString& statement : Lines(dir.filePath(u"setup.sql"_s)))
        Exec(statement);
    ShowMainWindow();
    for (const QString& goods : Lines(dir.filePath(u"unlisted.txt"_s)))
        EXPECT_LT(RowOf(goods), 0) << goods.toStdString();
    QFile input(dir.filePath(u"input.csv"_s));
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    const QString path = input_.Write(u"出庫.csv"_s, input.readAll());
    AnswerNames({u"出庫取込"_s});
    const QStringList boxes = Lines(dir.filePath(u"boxes.txt"_s));
    const QStringList answers = dir.exists(u"answers.txt"_s) ? Lines(dir.filePath(u"answers.txt"_s)) : QStringList();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QString answer = i < answers.size() ? answers[i] : u"ok"_s;
        boxes_.Answer(answer == u"yes"_s ? vcl::IDYES : answer == u"no"_s ? vcl::IDNO : vcl::IDOK);
    }
    bool closed = false;
    RunDelivCommand(path, [&](TDelivImportForm& form) {
        form.OkBtn->click();
        closed = form.ModalResult() == mrOk;
    });
    EXPECT_TRUE(closed);
    ASSERT_EQ(boxes_.Shown().size(), static_cast<std::size_t>(boxes.size()));
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QString& shown = boxes_.Shown()[static_cast<std::size_t>(i)].text;
        EXPECT_TRUE(shown.startsWith(QString(boxes[i]).replace(u"\\n"_s, u"\n"_s).replace(u"{INPUT}"_s, path)))
            << shown.toStdString();
    }
    const QStringList sales = Lines(dir.filePath(u"sales.tsv"_s));
    ASSERT_FALSE(sales.isEmpty());
    const QStringList actualSales = Table(u"販売データ"_s, sales.front(), u"通し番号"_s);
    EXPECT_EQ(actualSales, sales) << actualSales.join(u'\n').toStdString();
    const QStringList stock = Lines(dir.filePath(u"stock.tsv"_s));
    ASSERT_FALSE(stock.isEmpty());
    const QStringList actualStock = Table(u"在庫データ"_s, stock.front(), u"品番"_s);
    EXPECT_EQ(actualStock, stock) << actualStock.join(u'\n').toStdString();
}

const QStringList& ShipmentCaseNames()
{
    static const QStringList names = exchange_cases::CaseNames(u"shipment-"_s);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Folders, ShipmentImportCase, ::testing::ValuesIn(ShipmentCaseNames().begin(), ShipmentCaseNames().end()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return info.param.mid(9).replace(u'-', u'_').toStdString();
                         });

} // namespace
