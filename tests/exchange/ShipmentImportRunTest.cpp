// The shipment import's ends other than a commit: a cancel pressed during the run, and an
// exception raised at a chosen row. Both leave 販売データ, the running number and Sales as
// they were, and no transaction open (another copy of the program can write at once).
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/StockData.h"
#include "model/StockSummary.h"
#include "model/exchange/ShipmentImport.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Exception.h"
#include "tests/exchange/CaseFolders.h"
#include "tests/exchange/ImportProject.h"


#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ShipmentImportRun : public testing_support::ImportProject {
protected:
    void SetUp() override
    {
        ImportProject::SetUp();
        AddStock(u"S-1"_s, u"在庫数"_s, u"9"_s);
        AddShipment(u"S-1"_s, 1);
        ShowMainWindow();
    }

    std::vector<QStringList> State() const
    {
        auto rows = Rows(u"SELECT 品番,出庫数,販売日 FROM 販売データ ORDER BY ID"_s);
        const auto serial = Rows(u"SELECT 番号 FROM 通し番号テーブル"_s);
        const auto stock = Rows(u"SELECT 品番,在庫数,出庫数 FROM 在庫データ"_s);
        rows.insert(rows.end(), serial.begin(), serial.end());
        rows.insert(rows.end(), stock.begin(), stock.end());
        rows.push_back({QString::number(Sales.size())});
        return rows;
    }

    // Every row of the table as its stored values, each with its type as quote() shows it
    // (text quoted, numbers bare, NULL), a line break written "\n", the columns named in `left` left out.
    QStringList Dump(const QString& table, const QString& order, const QStringList& left) const
    {
        std::vector<nsDaoDef::FieldInf> fields;
        EXPECT_TRUE(DB.GetTableFieldDef(table, fields));
        QStringList quoted;
        for (const nsDaoDef::FieldInf& field : fields)
            if (!left.contains(field.Name))
                quoted << u"'%1='||quote([%1])"_s.arg(field.Name);
        QStringList out{table};
        for (const QStringList& row : Rows(u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(quoted.join(u"||'|'||"_s), table, order)))
            out << QString(row.front()).replace(u'\n', u"\\n"_s);
        return out;
    }
};

TEST_F(ShipmentImportRun, ACancelDuringTheRunUndoesItAndKeepsTheDialogOpen)
{
    QString csv = u"品番,出庫数,販売日\r\n"_s;
    for (int i = 0; i < 8; ++i)
        csv += u"S-1,%1,2026/02/0%1\r\n"_s.arg(i + 1);
    const auto before = State();
    AnswerNames({u"出庫取込"_s});
    boxes_.Answer(vcl::IDOK);
    CancelledRun run;
    int writtenMidway = 0;
    RunDelivCommand(WriteCsv(csv), [&](TDelivImportForm& form) {
        run = RunAndCancel(form, [&] { writtenMidway = static_cast<int>(Sales.size()); });
    });
    EXPECT_TRUE(run.open);
    EXPECT_TRUE(run.enabled);
    EXPECT_TRUE(run.hidden);
    EXPECT_GT(writtenMidway, static_cast<int>(before.back().front().toInt()));
    EXPECT_EQ(boxes_.Last().text, u"出庫データ取り込みはユーザによって中断されました。\n出庫情報に変更はありません。"_s);
    EXPECT_EQ(State(), before);
    OtherCopyWrites();
}

TEST_F(ShipmentImportRun, AnExceptionAtAChosenRowLeavesNothingAndNoTransaction)
{
    const auto before = State();
    const std::vector<std::vector<UnicodeString>> rows{
        {u"S-1"_s, u"1"_s}, {u"S-1"_s, u"2"_s}, {u"NONE"_s, u"3"_s}, {u"S-1"_s, u"4"_s}};
    for (const int at : {1, 3, 4}) {
        SCOPED_TRACE(at);
        Tavrel::ShipmentImportRequest request;
        request.Links = {{false, dfGoodsTurn, 0}, {true, ofShipmentCount, 1}};
        request.Rows = &rows;
        request.GridRowCount = 6;
        int row = 0;
        request.CancelRequested = [&] {
            if (++row == at)
                throw Exception(u"途中の失敗"_s);
            return false;
        };
        EXPECT_THROW(static_cast<void>(Tavrel::ImportShipmentRows(request)), Exception);
        EXPECT_EQ(State(), before);
        OtherCopyWrites();
    }
}

// A counter that cannot give a number fails the whole run with its reason: no row is stored or
// counted as skipped.
TEST_F(ShipmentImportRun, ARunningNumberThatCannotBeDrawnFailsTheWholeRun)
{
    AddStock(u"W-1"_s, u"仕入個数"_s, u"10"_s);
    Exec(u"INSERT INTO 通し番号テーブル (ID, 番号) VALUES ('ID', 50)"_s);
    const std::vector<std::vector<UnicodeString>> rows{{u"W-1"_s, u"2"_s}, {u"W-1"_s, u"3"_s}};
    Tavrel::ShipmentImportRequest request;
    request.Links = {{false, dfGoodsTurn, 0}, {true, ofShipmentCount, 1}};
    request.Rows = &rows;
    request.GridRowCount = 2 + static_cast<int>(rows.size());
    const QStringList before = Dump(u"販売データ"_s, u"通し番号"_s, {u"ID"_s});
    const Tavrel::ShipmentImportResult result = Tavrel::ImportShipmentRows(request);
    EXPECT_EQ(result.Outcome, Tavrel::ShipmentImportResult::End::Failed);
    EXPECT_TRUE(result.Error.startsWith(u"通し番号を取得できませんでした。"_s)) << result.Error.toStdString();
    EXPECT_EQ(result.Imported, 0);
    EXPECT_EQ(Dump(u"販売データ"_s, u"通し番号"_s, {u"ID"_s}), before) << "no row stored";
}

// The dialog tells such a failure with the engine's reason, changes nothing, and stays ready
// for another try.
TEST_F(ShipmentImportRun, AFailedRunShowsItsReasonAndLeavesTheDialogReady)
{
    AddStock(u"W-1"_s, u"仕入個数"_s, u"10"_s);
    Exec(u"INSERT INTO 通し番号テーブル (ID, 番号) VALUES ('ID', 50)"_s);
    const auto before = State();
    AnswerNames({u"出庫取込"_s});
    boxes_.Answer(vcl::IDOK);
    bool open = false, enabled = false, hidden = false;
    RunDelivCommand(WriteCsv(u"品番,出庫数,販売日\r\nW-1,2,2026/02/01\r\n"_s), [&](TDelivImportForm& form) {
        form.OkBtn->click();
        open = form.ModalResult() != mrOk;
        enabled = form.OkBtn->isEnabled();
        hidden = !form.ProgressBar->isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(boxes_.Last().text, u"出庫データの取り込みに失敗しました。\n出庫情報に変更はありません。"_s);
    EXPECT_TRUE(boxes_.Last().details.contains(u"通し番号を取得できませんでした。"_s)) << boxes_.Last().details.toStdString();
    EXPECT_EQ(State(), before);
}

// After a run the main window's records of the shipped goods show what every movement leaves
// them with, the same as their stored rows: their sums from their histories. Goods returned to
// their supplier left the stock but are no sale, and a stocktaking's count replaces what came
// in before it. R: 20 in, 2 returned with their refund, 1 imported for 300: stock 17, 出庫数 3,
// sales price 300. T: 10 in, counted 8, 1 imported: stock 7, 出庫数 1.
TEST_F(ShipmentImportRun, TheListedRecordsTakeTheSumsTheirHistoriesGive)
{
    AddStock(u"R"_s, u"原価, 仕入個数"_s, u"100, 20"_s);
    AddStock(u"T"_s, u"原価, 仕入個数"_s, u"100, 10"_s);
    Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別, 原価) VALUES ('W1', 'R', 20, '2026/01/05', '120000', 0, 100)"_s);
    Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別, 原価) VALUES ('W2', 'T', 10, '2026/01/05', '120000', 0, 100)"_s);
    Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別, 原価) VALUES ('W3', 'T', 8, '2026/01/06', '120000', 4, 100)"_s);
    Exec(u"INSERT INTO 販売データ (ID, 品番, 出庫数, 販売価格, 販売日, 時刻, 種別) VALUES ('B1', 'R', 2, 100, '2026/01/06', '120000', 3)"_s);
    for (const QString& goods : {u"R"_s, u"T"_s}) {
        const ClsStockData key(goods);
        ASSERT_TRUE(Tavrel::UpdateOneStockSummaryField(&key, true));
    }
    MainForm->DispLatestInfo(true, false);
    const std::vector<std::vector<UnicodeString>> rows{{u"R"_s, u"1"_s, u"2026/02/01"_s, u"300"_s},
                                                       {u"T"_s, u"1"_s, u"2026/02/01"_s}};
    Tavrel::ShipmentImportRequest request;
    request.Links = {{false, dfGoodsTurn, 0}, {true, ofShipmentCount, 1}, {true, ofSalesDate, 2}, {true, ofSalesPrice, 3}};
    request.Rows = &rows;
    request.GridRowCount = 2 + static_cast<int>(rows.size());
    ASSERT_EQ(Tavrel::ImportShipmentRows(request).Outcome, Tavrel::ShipmentImportResult::End::Committed);

    const struct {
        QString goods;
        QStringList figures; // 在庫数, 出庫数, 販売価格
    } expected[] = {{u"R"_s, {u"17"_s, u"3"_s, u"300"_s}}, {u"T"_s, {u"7"_s, u"1"_s, u"NULL"_s}}};
    const auto text = [](const auto& number) { return number.IsNull() ? u"NULL"_s : QString::number(number.value); };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.goods.toStdString());
        const ClsStockData* record = Stock.GetStockDataFromGoodsTurn(e.goods);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ((QStringList{text(record->在庫数), text(record->出庫数), text(record->販売価格)}), e.figures);
        EXPECT_EQ(Rows(u"SELECT quote(在庫数), quote(出庫数), quote(販売価格) FROM 在庫データ WHERE 品番='%1'"_s.arg(e.goods)),
                  (std::vector<QStringList>{e.figures}));
    }
}

TEST_F(ShipmentImportRun, ReadsItsDatesAsTheShipmentFormStoresThem)
{
    const struct {
        QString text;
        QString stored;
    } cases[] = {
        {u"2026-02-03"_s, u"2026/02/03"_s}, {u"2026/2/3"_s, u"2026/02/03"_s}, {u""_s, u"2026/03/14"_s},
        {u"昨日"_s, u"2026/03/14"_s},      {u"2026-13-40"_s, u"2026/03/14"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Tavrel::ImportSalesDate(c.text), c.stored);
    }
}

// What the import stores, column by column with its type: the shipment rows (the GUIDs
// aside), every column of the stock rows after their summaries, and the running number,
// against the dump kept beside the case folders.
TEST_F(ShipmentImportRun, StoresEveryColumnWithItsType)
{
    AddStock(u"W-1"_s, u"原価, 仕入個数"_s, u"100, 10"_s);
    Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別, 原価) VALUES ('W1', 'W-1', 10, '2026/01/05', '120000', 0, 100)"_s);
    Exec(u"CREATE TRIGGER refuse_sale BEFORE INSERT ON 販売データ WHEN NEW.出庫先 = '拒否' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    const std::vector<std::vector<UnicodeString>> rows{
        {u"W-1"_s, u"2"_s, u"2026-02-03"_s, u"150"_s, u"1,250"_s, u"12.5"_s, u"1000"_s, u"甲"_s, u"担当A"_s,
         u"一行\n二行"_s, u"123-4567"_s, u"東京都"_s, u"ビル 3F"_s, u"03-1111"_s, u"03-2222"_s, u"a@example.com"_s,
         u"メモ"_s, u"x1"_s, u"x2"_s},
        {u"S-1"_s, u"1.5"_s},
        {u"NONE"_s, u"3"_s, u"2026/02/04"_s},
        {u"W-1"_s, u"0012"_s, u"2026/2/4"_s, u"abc"_s, u"-5"_s, u""_s, u"0"_s, u"乙"_s},
        {u"S-1"_s, u"4"_s, u"2026/02/05"_s, u""_s, u""_s, u""_s, u""_s, u"拒否"_s},
    };
    Tavrel::ShipmentImportRequest request;
    request.Links = {{false, dfGoodsTurn, 0}};
    const OFldDef targets[] = {ofShipmentCount, ofSalesDate, ofShipmentExpense, ofSalesPrice, ofFee, ofTransferAmount,
                               ofShipmentName,  ofChargePerson, ofShipmentDetail, ofZipCode, ofAddress, ofAddress2,
                               ofPhone,         ofFax,         ofMail,           ofRemarks, ofAddition1, ofAddition2};
    int column = 1;
    for (const OFldDef target : targets)
        request.Links.push_back({true, target, column++});
    request.Rows = &rows;
    request.GridRowCount = 2 + static_cast<int>(rows.size());
    const Tavrel::ShipmentImportResult result = Tavrel::ImportShipmentRows(request);
    ASSERT_EQ(result.Outcome, Tavrel::ShipmentImportResult::End::Committed);
    EXPECT_EQ(result.Imported, 3);
    EXPECT_EQ(result.Skipped, 2);

    QStringList actual = Dump(u"販売データ"_s, u"通し番号"_s, {u"ID"_s});
    actual << Dump(u"在庫データ"_s, u"品番"_s, {}) << Dump(u"通し番号テーブル"_s, u"番号"_s, {});
    const QStringList expected =
        exchange_cases::Lines(exchange_cases::CaseFolder(u"stored-shipment-rows"_s) + u"/dump.txt"_s);
    EXPECT_EQ(actual, expected) << actual.join(u'\n').toStdString();
}

} // namespace
