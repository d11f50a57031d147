// A write whose transaction the engine refuses to begin writes nothing: not one of its
// statements reaches the file on its own. The engine's refusal is real (its authorizer),
// on a project made from the template; each write's table is compared whole.
#include "foundation/TSLtabCL.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/InputData.h"
#include "model/InputTarget.h"
#include "model/SerialNumber.h"
#include "model/SrchCondName.h"
#include "model/TableRewrite.h"
#include "model/UserPassword.h"
#include "model/masters/GoodsMaster.h"
#include "platform/dao/Database.h"
#include "tests/model/OpenProjectFixture.h"
#include "tests/support/EngineRefusals.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using model_testing::OpenProjectFixture;

// RateInf is shared by the whole program and the test switches options on in it, so SetUp keeps a
// copy and TearDown puts it back for the tests that follow.
class RefusedBegin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no write is tried without an
        // open project.
        ASSERT_TRUE(project_.Opened());
        options_ = RateInf;
    }
    void TearDown() override { RateInf = options_; }

    // A throw is recorded as a failure and ends only this helper; the calling test goes on to its
    // next line.
    static void Run(const QString& sql) { ASSERT_NO_THROW(DB.GetDataBase()->Execute(sql)); }
    // Flattens a table to one text, cells joined by | and rows by line feeds. The order by rowid
    // makes two snapshots of an unchanged table equal as strings.
    static QString Table(const QString& table)
    {
        QStringList rows;
        for (const QStringList& row : OpenProjectFixture::Rows(u"SELECT * FROM %1 ORDER BY rowid"_s.arg(table)))
            rows << row.join(u'|');
        return rows.join(u'\n');
    }

    OpenProjectFixture project_;
    RateStru options_;
};

} // namespace

TEST_F(RefusedBegin, EveryWriteOfMoreThanOneStatementOrItsOwnWritesNothing)
{
    // The stock row carries the 商品ID of the reflected master record below. Without a matching row
    // the update would have nothing to change, and equal snapshots would prove nothing.
    Run(u"INSERT INTO 在庫データ (品番, 商品ID, 商品名, 備考) VALUES ('G1', 'R1', '元の名前', '元の備考')"_s);
    Run(u"INSERT INTO 入力対象 (FORM_NAME, CTRL_NAME, INPUT_NG) VALUES ('TForm1', 'Edit1', 0)"_s);
    RateInf.GMREFLECT_TRADENAME = true;
    RateInf.GMREFLECT_NOTE = true;
    typGoodsMasterData reflected;
    reflected.GoodsID = u"R1"_s;
    reflected.TradeName = u"新しい名前"_s;
    reflected.Note = u"新しい備考"_s;
    struct Case {
        const char* name;
        QString table;                 // compared whole before and after
        std::function<bool()> write;   // answers whether it wrote
    };
    // The cases share one project and run in order. Each must leave its table as it was, so later
    // ones still find G1 and the TForm1 row. The running number counts as written when it is zero
    // or more.
    const Case cases[] = {
        {"the goods master reflected into the stock rows", u"在庫データ"_s,
         [&reflected] { return Tavrel::UpdateStockInfFromGoodsMaster(&reflected); }},
        {"the password", u"ユーザ"_s, [] { return Tavrel::SetPassWord(u"secret"_s); }},
        {"a user deleted", u"ユーザ"_s, [] { return Tavrel::DeleteUser(u"ADMIN"_s); }},
        {"a remembered input", u"データ入力"_s,
         [] {
             Inpts.AddInputData(u"TradeNameEdit"_s, u"覚えた名前"_s);
             return false; // the memory leads; the table must not follow without its transaction
         }},
        {"an input target", u"入力対象"_s, [] { return Tavrel::UpdateInputTarget({u"TForm1"_s, u"Edit1"_s, true}); }},
        {"a table rewritten", u"入力対象"_s,
         [] {
             // Had this run, the TForm2 row would show in the second snapshot.
             return Tavrel::RewriteTable(
                 u"入力対象"_s, {u"INSERT INTO 入力対象 (FORM_NAME, CTRL_NAME, INPUT_NG) VALUES ('TForm2', 'Edit2', 1)"_s});
         }},
        {"a search condition's name", u"検索条件マスタ"_s, [] { return Tavrel::SetSrchCondName(u"{S1}"_s, u"名前"_s); }},
        {"a running number", u"通し番号テーブル"_s, [] { return Tavrel::GetSerialNumber() >= 0; }},
        {"a goods number changed", u"在庫データ"_s, [] { return Tavrel::ChangeGoodsTurn(u"G1"_s, u"G2"_s); }},
        {"a string table written whole", u"入力対象"_s,
         [] {
             TSLtabCL table;
             table.SetTitle(1, "FORM_NAME");
             table.SetTitle(2, "CTRL_NAME");
             table.SetTitle(3, "INPUT_NG");
             table.SetCell(1, 1, u"TForm3"_s);
             table.SetCell(1, 2, u"Edit3"_s);
             table.SetCell(1, 3, u"0"_s);
             return table.WriteDAO(DB, u"入力対象"_s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = Table(c.table);
        {
            // The refusal lasts for this block only, so it covers the write and is gone before the
            // table is compared.
            const testing_support::EngineRefusals refused({.BeginTrans = true, .ReadTable = {}});
            EXPECT_FALSE(c.write());
        }
        EXPECT_EQ(Table(c.table), before);
        // A refused begin must not be counted: a depth left at 1 would make the next write look
        // nested in a transaction that does not exist.
        EXPECT_EQ(DB.GetDataBase()->TransactionDepth(), 0);
    }
    // Once a transaction begins again, the same write goes through: the refusal was all.
    EXPECT_TRUE(Tavrel::UpdateStockInfFromGoodsMaster(&reflected));
    EXPECT_EQ(OpenProjectFixture::Rows(u"SELECT 商品名, 備考 FROM 在庫データ WHERE 品番='G1'"_s)[0],
              (QStringList{u"新しい名前"_s, u"新しい備考"_s}));
}
