// Commands of two windows while another copy of the program writes the project: each waits its
// busy time for the write lock. Past it one box says another copy is writing and nothing is
// stored; when the other copy commits within it, the command goes through.
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "mainwindow/MainFrm.h"
#include "model/WarehousingHistory.h"
#include "movements/InventoryFrm.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/MessageBox.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/ScopedSeam.h"

#include <QTest>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

// Holds the project's write lock through a second database object, runs a command of this copy
// against it, and looks at the boxes shown and the rows stored. Each command meets the lock twice:
// once held until the command gives up, once released by a thread while it waits. Select has to
// come before the lock, and the lock must be let go before the next round begins. Boxes are
// counted from the start of the round, since the list of shown ones grows through the whole test.
constexpr int kLockWaitMs = 600;

class OtherCopyWriting : public MainFormCommands {
protected:
    void SetUp() override
    {
        MainFormCommands::SetUp();
        // The clock is fixed, so the stocktaking day typed below, 2026/02/01, lies in the past on
        // every run.
        now_.emplace(vcl::SetNowForTesting, QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30)));
    }
    void TearDown() override
    {
        // The second connection is closed before the fixture takes the project down.
        other_.Close();
        MainFormCommands::TearDown();
    }

    // The other copy opens the project and begins a write of its own.
    void OtherCopyBeginsAWrite()
    {
        // Opened once and kept; later rounds only begin a new transaction on it.
        if (!other_.getIsDBOpen()) {
            ASSERT_TRUE(other_.Init());
            ASSERT_TRUE(
                other_.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
        }
        ASSERT_TRUE(other_.BeginTrans());
        // Setting a number to itself takes the write lock but changes no data, so commit and
        // rollback leave the project alike.
        ASSERT_TRUE(other_.Execute(u"UPDATE 通し番号テーブル SET 番号=番号"_s));
    }
    void Select(const QString& goods) const
    {
        const int row = RowOf(goods);
        ASSERT_GE(row, 2);
        SelectRows(row, row);
        // State 0 turns on the commands that fit the selected row.
        MainForm->SetButtonAndMenuEnabled(0);
    }

    nsDAODataBase other_;
    // Optional, so that it can be set after the base SetUp and not already when the fixture is
    // built.
    std::optional<ScopedSeam<std::optional<QDateTime>>> now_;
};

TEST_F(OtherCopyWriting, ACommandWaitsForTheLockAndPastItSaysAnotherCopyIsWriting)
{
    struct Command {
        const char* name;
        QString goods;
        std::function<void()> run; // answers its own question, expects one more box at most
        std::function<bool()> stored;
    };
    const Command commands[] = {
        {"a stocktaking in its window", u"S"_s,
         [this] {
             modal_.On<TInventoryForm>([&](TInventoryForm& f) {
                 // The first press starts the stocktaking, the second, after the fields are
                 // filled, commits it.
                 f.InventoryBtn->click();
                 Type(f.NumberRemainEdit, u"10"_s);
                 Type(f.StockingDayEdit, u"2026/02/01"_s);
                 f.InventoryBtn->click();
             });
             MainForm->InventoryBtn->click();
         },
         [this] { return CountRows(u"SELECT ID FROM 入庫履歴 WHERE 品番='S' AND 種別=%1"_s.arg(whStocktaking)) == 1; }},
        {"a deletion into the trash from the main window", u"D"_s, [] { MainForm->DeleteStockBtn->click(); },
         [this] { return CountRows(u"SELECT 品番 FROM 在庫データ WHERE 品番='D' AND フォルダＩＤ=0"_s) == 0; }},
    };
    struct Lock {
        const char* name;
        bool released; // the other copy commits within the wait
    };
    const Lock locks[] = {{"held past the wait", false}, {"released within the wait", true}};
    for (const Command& command : commands)
        AddStockWithCount(command.goods, 4);
    ShowMainWindow();
    // Only this copy's connection gets the short wait.
    DB.GetDataBase()->SetBusyTimeout(kLockWaitMs);
    // The held lock comes first: nothing is stored then, so the same goods serve again. The other
    // way round, D would already be gone.
    for (const Lock& lock : locks) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(command.name) + ", " + lock.name);
            Select(command.goods);
            OtherCopyBeginsAWrite();
            const size_t shown = boxes_.Shown().size();
            // The first answer is for the command's own question, the second for the box about the
            // other copy.
            boxes_.Answer(vcl::IDYES);
            if (!lock.released)
                boxes_.Answer(vcl::IDOK);
            std::thread commit;
            if (lock.released)
                commit = std::thread([this] {
                    // 600 / 4 = 150 ms, well inside the wait. It takes a thread, because this one
                    // is busy in the command.
                    std::this_thread::sleep_for(std::chrono::milliseconds(kLockWaitMs / 4));
                    EXPECT_TRUE(other_.CommitTrans());
                });
            const auto started = std::chrono::steady_clock::now();
            command.run();
            const auto waited = std::chrono::steady_clock::now() - started;
            // Joined before the checks, so the commit is over; a std::thread destroyed while still
            // joinable ends the program.
            if (commit.joinable())
                commit.join();
            else
                ASSERT_TRUE(other_.RollBack());

            if (lock.released) {
                EXPECT_EQ(boxes_.Shown().size(), shown + 1) << Texts().join(u" | "_s).toStdString();
                EXPECT_TRUE(command.stored());
            } else {
                ASSERT_EQ(boxes_.Shown().size(), shown + 2) << Texts().join(u" | "_s).toStdString();
                EXPECT_EQ(boxes_.Last().text, QString::fromUtf16(nsLib::kOtherCopyWritingMsg));
                EXPECT_TRUE(boxes_.Last().details.isEmpty()) << boxes_.Last().details.toStdString();
                // 540 of the 600 ms, which leaves room for timer inaccuracy and still rules out
                // giving up at once.
                EXPECT_GE(waited, std::chrono::milliseconds(kLockWaitMs * 9 / 10)) << "the busy time was waited";
                EXPECT_FALSE(command.stored());
            }
        }
    }
}

} // namespace
} // namespace testing_support
