// Opening a project through the project window's open button until the main window lists
// the stock: the stock rows and the sums of every goods number are each read once, however
// many steps of the opening need them.
#include "app/ManageFrm.h"
#include "controls/XnsGrid.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "model/ErrorEnd.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "platform/shell/ProgramStart.h"
#include "tests/app/ProjectOpenFixture.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TemplateProject.h"

#include <sqlcipher/sqlite3.h>

#include <mutex>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// Every statement run on connections opened while it lives, as the engine expands it.
class StatementTrace {
public:
    StatementTrace()
    {
        Statements().clear();
        EXPECT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Install)), SQLITE_OK);
    }
    ~StatementTrace() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Install)); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // The statements that begin with the text.
    static int Starting(const std::string& start)
    {
        const std::lock_guard hold(Lock());
        int count = 0;
        for (const std::string& sql : Statements())
            count += sql.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }
    // The grouped sums of every goods number of one history table (no goods numbers named).
    static bool IsEverySum(const std::string& sql, const std::string& table)
    {
        return sql.find("FROM 在庫データ," + table + " ") != std::string::npos && sql.find("GROUP BY") != std::string::npos &&
               sql.find(" IN (") == std::string::npos && sql.find("在庫データ.品番='") == std::string::npos;
    }
    static int EverySum(const std::string& table)
    {
        const std::lock_guard hold(Lock());
        int count = 0;
        for (const std::string& sql : Statements())
            count += IsEverySum(sql, table) ? 1 : 0;
        return count;
    }
    static std::vector<std::string> All()
    {
        const std::lock_guard hold(Lock());
        return Statements();
    }

private:
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::vector<std::string>& Statements()
    {
        static std::vector<std::string> statements;
        return statements;
    }
    static int OnStatement(unsigned kind, void*, void* statement, void*)
    {
        if (kind != SQLITE_TRACE_STMT)
            return 0;
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement))) {
            const std::lock_guard hold(Lock());
            Statements().emplace_back(sql);
            sqlite3_free(sql);
        }
        return 0;
    }
    static int Install(sqlite3* db, const char**, const void*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &OnStatement, nullptr);
        return SQLITE_OK;
    }
};

class OpeningStockReads : public testing_support::ProjectOpenFixture {
protected:
    std::vector<shell::StartRequest> starts_;
    ScopedSeam<shell::ProgramStarter> starter_{shell::SetProgramStarter, [this](const shell::StartRequest& request) {
                                                   starts_.push_back(request);
                                                   return true;
                                               }};
};

TEST_F(OpeningStockReads, TheRowsAndEverySumAreReadOnceFromTheOpenButtonToTheListShown)
{
    for (const bool firstOpening : {true, false}) {
        SCOPED_TRACE(firstOpening ? "first opening" : "a later opening");
        RateInf.STOCKREMAINFIXED = !firstOpening;
        Tavrel::SetTVCondtion();
        CloseProject();

        ManageForm->show();
        ManageForm->StocksListView->SetItemIndex(RowOf(QStringLiteral("ABC")));
        ScriptedBoxes boxes; // none expected
        ScriptedModal modal;
        int listed = -1;
        int counted = -1;
        int rowReads = -1;
        int shipSums = -1;
        int wareSums = -1;
        StatementTrace trace;
        modal.On<TMainForm>([&](TMainForm& form) {
            Settle();
            listed = form.StockGrid->isHidden() ? 0 : form.StockGrid->RowCount() - 2;
            if (const ClsStockData* g2 = Stock.GetStockDataFromGoodsTurn(QStringLiteral("G2")))
                counted = static_cast<int>(g2->在庫数.value);
            rowReads = StatementTrace::Starting("SELECT * FROM 在庫データ");
            shipSums = StatementTrace::EverySum("販売データ");
            wareSums = StatementTrace::EverySum("入庫履歴");
            Tavrel::SaveErrorEnd(false); // as the main window's normal close does
        });
        ManageForm->RunBtn->click();

        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(listed, 3) << "the list of the opened folder is shown";
        EXPECT_EQ(counted, 2) << "with the stock the stocktaking counted";
        EXPECT_EQ(rowReads, 1) << "the stock rows are read once";
        EXPECT_EQ(shipSums, 1) << "the shipment sums of every goods number are read once";
        EXPECT_EQ(wareSums, 1) << "the warehousing sums of every goods number are read once";
        EXPECT_TRUE(RateInf.STOCKREMAINFIXED) << "the first opening's reading of every row with its sums is remembered";
        ReopenProject();
    }
}

// The plan the engine makes for a statement, a step a line.
std::string PlanOf(const std::string& sql)
{
    std::string plan;
    for (const QStringList& step : testing_support::Rows(*DB.GetDataBase(), u"EXPLAIN QUERY PLAN "_s + QString::fromStdString(sql)))
        plan += step.value(3).toStdString() + '\n';
    return plan;
}

// An opening reads no movement table row by row: every goods number's sums and the goods
// under stocktaking come from indexes that hold the columns read. The rows of a large
// project's movements lie over most of its file, and all of them would be read and decrypted.
TEST_F(OpeningStockReads, TheSumsOfEveryGoodsNumberAreReadFromIndexesAlone)
{
    CloseProject();
    ManageForm->show();
    ManageForm->StocksListView->SetItemIndex(RowOf(QStringLiteral("ABC")));
    ScriptedModal modal;
    std::vector<std::string> statements;
    StatementTrace trace;
    modal.On<TMainForm>([&](TMainForm&) {
        Settle();
        statements = StatementTrace::All();
        Tavrel::SaveErrorEnd(false); // as the main window's normal close does
    });
    ManageForm->RunBtn->click();
    ReopenProject();

    ASSERT_FALSE(statements.empty());
    int everySum = 0;
    for (const std::string& sql : statements) {
        if (sql.rfind("SELECT", 0) != 0)
            continue; // the reads are what is looked at
        const std::string plan = PlanOf(sql);
        SCOPED_TRACE(sql + "\n" + plan);
        for (const std::string table : {"販売データ", "入庫履歴"}) {
            EXPECT_EQ(plan.find("SCAN TABLE " + table + "\n"), std::string::npos) << "no movement table is read whole";
            EXPECT_EQ(plan.find("SCAN TABLE " + table + " USING INDEX"), std::string::npos);
            if (StatementTrace::IsEverySum(sql, table)) {
                ++everySum;
                EXPECT_NE(plan.find("TABLE " + table + " USING COVERING INDEX"), std::string::npos);
            }
        }
    }
    EXPECT_EQ(everySum, 2);
}

} // namespace
