// The shipment import while another copy of the program, on its own connection, holds the
// project's write lock: the import waits for it, and the goods numbers it ships to are those
// stored once it has the lock. A goods number the other desk renamed or deleted meanwhile gets
// no shipment and is named among the rows not taken.
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "tests/exchange/ImportProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class ShipmentImportTwoDesks : public testing_support::ImportProject {
protected:
    void TearDown() override
    {
        other_.Close();
        if (DB.GetDataBase())
            DB.GetDataBase()->SetBusyTimeout(dao::kDefaultBusyTimeoutMs);
        ImportProject::TearDown();
    }

    // Runs the shipment dialog on the sheet, its end box answered.
    void Import(const QString& sheet)
    {
        boxes_.Answer(vcl::IDOK);
        bool closed = false;
        RunDelivCommand(WriteCsv(sheet), [&](TDelivImportForm& form) {
            form.OkBtn->click();
            closed = form.ModalResult() == mrOk;
        });
        EXPECT_TRUE(closed);
    }

    int Shipped(const QString& goods) const
    {
        return Rows(u"SELECT count(*) FROM 販売データ WHERE 品番='%1'"_s.arg(goods)).front().front().toInt();
    }

    nsDAODataBase other_;
};

TEST_F(ShipmentImportTwoDesks, AGoodsNumberChangedWhileTheImportWaitsGetsNoShipment)
{
    const struct {
        const char* name;
        QString goods;       // the sheet's goods number, stored before
        QString otherWrites; // the other desk's change, committed while the import waits
        bool shipped;
    } cases[] = {
        {"renamed by the other desk", u"REN-1"_s, u"UPDATE 在庫データ SET 品番='REN-2' WHERE 品番='REN-1'"_s, false},
        {"deleted by the other desk", u"DEL-1"_s, u"DELETE FROM 在庫データ WHERE 品番='DEL-1'"_s, false},
        {"another row changed by the other desk", u"KEEP-1"_s, u"UPDATE 在庫データ SET 商品名='別' WHERE 品番='OTHER'"_s, true},
    };
    int serial = 0;
    for (const QString& goods : {u"REN-1"_s, u"DEL-1"_s, u"KEEP-1"_s, u"OTHER"_s, u"ALONE"_s})
        Exec(u"INSERT INTO 在庫データ (品番, 商品名, 在庫数, フォルダＩＤ, 通し番号) VALUES ('%1', '品', 10, 0, %2)"_s.arg(goods).arg(++serial));
    ShowMainWindow();
    // This desk alone first: the dialog's links are saved as a pattern and chosen again at
    // the next opening, so that the runs below write nothing before their import.
    AnswerNames({u"出庫取込"_s});
    Import(u"品番,出庫数,販売日\nALONE,1,2026/12/04\n"_s);
    ASSERT_EQ(Shipped(u"ALONE"_s), 1);

    ASSERT_TRUE(other_.Init());
    ASSERT_TRUE(other_.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
    // Long enough for the other desk's commit on a busy machine.
    DB.GetDataBase()->SetBusyTimeout(30000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(other_.BeginTrans());
        ASSERT_TRUE(other_.Execute(c.otherWrites));
        // Committed once the import has begun to wait for the lock.
        std::thread commit([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_TRUE(other_.CommitTrans());
        });
        const std::size_t before = boxes_.Shown().size();
        Import(u"品番,出庫数,販売日\n%1,2,2026/12/04\n"_s.arg(c.goods));
        commit.join();

        ASSERT_EQ(boxes_.Shown().size(), before + 1);
        const QString& end = boxes_.Last().text;
        EXPECT_EQ(Shipped(c.goods), c.shipped ? 1 : 0);
        if (c.shipped) {
            EXPECT_EQ(end, u"CSVファイルから出庫データの取り込みが終了しました。"_s);
        } else {
            EXPECT_EQ(end, u"CSVファイルから出庫データの取り込みが終了しました。\n取り込めなかった行が1件あります。\n品番: "_s + c.goods);
            EXPECT_EQ(Shipped(u"REN-2"_s), 0);
        }
    }
}

} // namespace
