// The main window's 商品ページ作成 opens the page maker on the selected row's record.
#include "exchange/MakeGoodsPageFrm.h"
#include "mainwindow/MainFrm.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace {

// Adds nothing to the shared fixture and only gives the test a suite name of its own.
class MainFormGoodsPage : public testing_support::MainFormCommands {};

TEST_F(MainFormGoodsPage, TheSelectedRowsRecordIsHandedToThePageMaker)
{
    AddStockWithCount(u"A"_s, 5);
    AddStockWithCount(u"B"_s, 2);
    ShowMainWindow();
    // Each menu item gets a different row, so a record kept from the first pass, B, cannot pass
    // for the second, A.
    const struct {
        QAction* TMainForm::*item;
        const char16_t* goods;
    } cases[] = {{&TMainForm::MakeGoodsPageMainMenu, u"B"}, {&TMainForm::MakeGoodsPageMenu, u"A"}};
    for (const auto& c : cases) {
        const QString goods = QString::fromUtf16(c.goods);
        SCOPED_TRACE(goods.toStdString());
        SelectRows(RowOf(goods), RowOf(goods));
        QString handed;
        modal_.On<TMakeGoodsPageForm>([&](TMakeGoodsPageForm& f) {
            // A missing record becomes the text null, which fails the comparison instead of
            // crashing. If the form never opens, handed stays empty and fails too.
            handed = f.StockInfo ? f.StockInfo->品番 : u"null"_s;
            f.CloseBtn->click();
        });
        (MainForm->*c.item)->trigger();
        EXPECT_EQ(handed, goods);
    }
    // One form for each trigger, and no message box on the way.
    EXPECT_EQ(modal_.Shown(), (std::vector<QString>{u"TMakeGoodsPageForm"_s, u"TMakeGoodsPageForm"_s}));
    EXPECT_TRUE(boxes_.Shown().empty());
}

} // namespace
