// Where the stocktaking and take-back dialogs open: centred on the screen the first time,
// where they were left afterwards.
#include "mainwindow/MainFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/ReturnFrm.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

using HistoryDialogPlaces = MainFormCommands;

TEST_F(HistoryDialogPlaces, AnEntryDialogOpensCentredOnTheScreenThenWhereItWasLeft)
{
    AddStockWithCount(u"P"_s, 5);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Dialog {
        const char* name;
        TEntryDlgForm* form;
    } const dialogs[] = {{"stocktaking", InventoryForm}, {"take-back", ReturnForm}};
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        d.form->move(area.topLeft()); // where nothing put it on purpose
        QRect shown;
        const auto moveAway = [&shown](TEntryDlgForm& f) {
            shown = f.geometry();
            f.setGeometry(QRect(QPoint(30, 80), f.size()));
            f.Close();
        };
        modal_.On<TInventoryForm>(moveAway).On<TReturnForm>(moveAway);
        ASSERT_TRUE(d.form->ShipmentReference(u"P"_s, true));
        EXPECT_EQ(shown.center(), area.center()) << "centred the first time";
        ASSERT_TRUE(d.form->ShipmentReference(u"P"_s, true));
        EXPECT_EQ(shown.topLeft(), QPoint(30, 80)) << "where it was left";
    }
}

} // namespace
} // namespace testing_support
