// The shipment import's ends other than a commit: a cancel pressed during the run, and an
// exception raised at a chosen row. Both leave 販売データ, the running number and Sales as
// they were, and no transaction open (another copy of the program can write at once).
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/exchange/ShipmentImport.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Exception.h"
#include "tests/exchange/ImportProject.h"

#include <QTimer>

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

};

TEST_F(ShipmentImportRun, ACancelDuringTheRunUndoesItAndKeepsTheDialogOpen)
{
    QString csv = u"品番,出庫数,販売日\r\n"_s;
    for (int i = 0; i < 8; ++i)
        csv += u"S-1,%1,2026/02/0%1\r\n"_s.arg(i + 1);
    const auto before = State();
    AnswerNames({u"出庫取込"_s});
    boxes_.Answer(vcl::IDOK);
    bool open = false, enabled = false, hidden = false;
    int writtenMidway = 0;
    RunDelivCommand(WriteCsv(csv), [&](TDelivImportForm& form) {
        // Pressed while the run lets its message loop turn, a few rows in.
        QTimer ticker;
        int ticks = 0;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, &form, [&] {
            if (++ticks == 4) {
                writtenMidway = static_cast<int>(Sales.size());
                form.CancelBtn->click();
            }
        });
        ticker.start();
        form.OkBtn->click();
        open = form.ModalResult() != mrOk;
        enabled = form.OkBtn->isEnabled();
        hidden = !form.ProgressBar->isVisible();
        EXPECT_FALSE(form.CancelRequest);
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(hidden);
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

} // namespace
