// A shop's day, end to end, through the real windows. The steps share one project and run in
// the order a shop lives them; the first that goes wrong stops the day and is named.
#include "tests/shopday/ShopDay.h"

using namespace Qt::StringLiterals;

namespace shopday {
namespace {

// One long test lives the whole day: work done inside an open project sits in the three
// WorkInProject blocks, while creating, importing, selecting, backing up and reading with
// sqlcipher run between them. Later steps check what earlier ones stored, so a step cannot be
// moved or dropped alone.
TEST_F(ShopDay, TheWholeDay)
{
    Step("a project is created", [&] { CreateProject(); });
    WorkInProject([&] {
        Step("the goods master and the small masters are filled", [&] { FillMasters(); });
        Step("stock comes in by import and by hand", [&] { StockComesIn(); });
        Step("a set is composed and one divided", [&] { ComposeAndDivideASet(); });
        Step("shipments, corrections, a take-back and a stocktaking", [&] { ShipmentsOfTheDay(); });
        Step("the barcode field finds goods by their ID in each mode", [&] { ScanInEveryMode(); });
        Step("the stock list, item tags, stocktaking list and a bill are printed", [&] { PrintTheDay(); });
        // This step expects fixed results of the steps above: a stock value of 23,100, which is
        // 19,500 plus two sets at 1,800 each, and at least one June 2026 return to a supplier. A
        // quantity or price changed up there can break it here.
        Step("the summaries agree with the rows and are saved", [&] { SummariesOfTheDay(); });
        Step("the stock is exported and a spreadsheet reads the same cells", [&] { ExportTheStock(); });
        Step("the list is sorted and the window moved before closing", [&] { LeaveTheList(); });
    });
    Step("a second project takes the exported stock with the same values", [&] { ImportIntoASecondProject(); });
    Step("the day's project is selected for its backup", [&] { SelectProject(u"SHOP"_s); });
    Step("a backup is made and restored under a new symbol", [&] { BackUpAndRestore(); });
    WorkInProject([&] { Step("the restored project opens with the day's stock and settings", [&] { FindAsLeft(); }); });
    Step("the sqlcipher shell reads the restored day", [&] { ShellReadsTheDay(restored_); });
    // The restored project was the one in use until here, so the next block needs SHOP selected to
    // check the original.
    Step("the day's project is selected again", [&] { SelectProject(u"SHOP"_s); });
    WorkInProject([&] { Step("the project opens again as it was left", [&] { FindAsLeft(); }); });
    Step("the sqlcipher shell reads the day with the project key", [&] { ShellReadsTheDay(project_); });
    Step("nothing of the day is left behind", [&] { NothingLeftBehind(); });
}

} // namespace
} // namespace shopday
