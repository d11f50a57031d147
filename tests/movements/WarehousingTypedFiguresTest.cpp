// A figure the person gives in the warehousing form is what the commit stores: a typed tax or
// cost comes back when what it is made of comes back, and a pasted figure in full-width digits
// is the number it shows. Through the real fields and buttons, read back from the database.
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "model/Globals.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

using FormStep = std::function<void(TWarehousingForm&)>;

class WarehousingTypedFigures : public WarehousingProject {
protected:
    void SetUp() override
    {
        WarehousingProject::SetUp();
        Stock.LastGoodsTurn = u"A000"_s;
    }
    void TearDown() override
    {
        QApplication::clipboard()->clear();
        WarehousingProject::TearDown();
    }

    // New stock with its proposed goods number, a name and one piece bought.
    void StartNewStock()
    {
        form_->CallWarehousingManage();
        ASSERT_EQ(form_->ManageMode, 2);
        form_->TradeNameEdit->SetText(u"新品"_s);
        form_->NStockEdit->Clear();
        Type(form_->NStockEdit, u"1"_s);
    }
    // Presses the mode's button and answers its question with はい.
    void Commit(TButton* button)
    {
        boxes_->Answer(vcl::IDYES);
        button->click();
    }
    // 仕入|仕入税|原価 of the stock row.
    QString StoredFigures(const QString& goods) const
    {
        const auto rows = Rows(u"SELECT 仕入, 仕入税, 原価 FROM 在庫データ WHERE 品番='%1'"_s.arg(goods));
        return rows.size() == 1 ? rows[0].join(u'|') : u"<none>"_s;
    }
    QString HistoryCost(const QString& goods) const
    {
        const auto rows = Rows(u"SELECT 原価 FROM 入庫履歴 WHERE 品番='%1'"_s.arg(goods));
        return rows.size() == 1 ? rows[0][0] : u"<none>"_s;
    }
};

// A digit typed at the end of a field and taken back.
FormStep DigitUndone(TMemo* TWarehousingForm::*field, Qt::Key takeBack)
{
    return [field, takeBack](TWarehousingForm& f) {
        TMemo* memo = f.*field;
        QApplication::setActiveWindow(&f);
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_End);
        QTest::keyClicks(memo, u"5"_s);
        if (takeBack == Qt::Key_Z)
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        else
            QTest::keyClick(memo, takeBack);
    };
}

FormStep Typed(TMemo* TWarehousingForm::*field, const QString& text)
{
    return [field, text](TWarehousingForm& f) {
        QApplication::setActiveWindow(&f);
        (f.*field)->setFocus(); // entered: all of it selected
        QTest::keyClicks(f.*field, text);
    };
}

// 入庫 with 仕入 1000 typed (tax 100 and cost 1,100 proposed), then a tax of 80 (a reduced
// rate) or a cost of 1,200 given; 在庫変更 of a row stored at 1,000 / 80 / 1,080 with the cost
// corrected to 1,050. A later road through the price or the tax that ends where it began keeps
// the given figure; a real change proposes anew.
TEST_F(WarehousingTypedFigures, ATypedTaxOrCostComesBackWhenWhatItIsMadeOfComesBack)
{
    struct Case {
        const char* name;
        bool change;   // 在庫変更 of the stored row, else 入庫
        FormStep given; // the person's tax or cost
        FormStep road;  // then
        QString stored; // 仕入|仕入税|原価
    };
    using W = TWarehousingForm;
    const FormStep tax80 = Typed(&W::StockingTaxEdit, u"80"_s);
    const FormStep cost1200 = Typed(&W::CostEdit, u"1200"_s);
    const FormStep cost1050 = Typed(&W::CostEdit, u"1050"_s);
    const Case cases[] = {
        {"入庫, tax, the price typed again", false, tax80, Typed(&W::StockingFeeEdit, u"1000"_s), u"1000|80|1080"_s},
        {"入庫, tax, a digit of the price undone", false, tax80, DigitUndone(&W::StockingFeeEdit, Qt::Key_Z),
         u"1000|80|1080"_s},
        {"入庫, tax, a digit of the price taken back", false, tax80, DigitUndone(&W::StockingFeeEdit, Qt::Key_Backspace),
         u"1000|80|1080"_s},
        {"入庫, cost, the price typed again", false, cost1200, Typed(&W::StockingFeeEdit, u"1000"_s), u"1000|100|1200"_s},
        {"入庫, cost, a digit of the tax undone", false, cost1200, DigitUndone(&W::StockingTaxEdit, Qt::Key_Z),
         u"1000|100|1200"_s},
        {"在庫変更, cost, the price typed again", true, cost1050, Typed(&W::StockingFeeEdit, u"1000"_s), u"1000|80|1050"_s},
        {"在庫変更, cost, a digit of the tax undone", true, cost1050, DigitUndone(&W::StockingTaxEdit, Qt::Key_Z),
         u"1000|80|1050"_s},
        // Controls: a real change proposes; a click through the price changes nothing.
        {"入庫, tax, a new price", false, tax80, Typed(&W::StockingFeeEdit, u"2000"_s), u"2000|200|2200"_s},
        {"入庫, tax, a click through the price", false, tax80,
         [this](W& f) {
             f.StockingFeeEdit->setFocus();
             Leave();
         },
         u"1000|80|1080"_s},
    };
    int changed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString goods;
        if (c.change) {
            goods = u"B%1"_s.arg(++changed);
            AddStock(goods, u"品物"_s, u"10"_s);
            Exec(u"UPDATE 在庫データ SET 仕入=1000, 仕入税=80, 原価=1080 WHERE 品番='%1'"_s.arg(goods));
            ReloadStock();
            form_->StockChangeManagement(goods);
            ASSERT_EQ(form_->ManageMode, 3);
            ASSERT_EQ(form_->CostEdit->Text(), u"1,080"_s);
        } else {
            StartNewStock();
            goods = form_->GoodsTurnEdit->Text();
            Type(form_->StockingFeeEdit, u"1000"_s);
            ASSERT_EQ(form_->CostEdit->Text(), u"1,100"_s);
        }
        c.given(*form_);
        c.road(*form_);
        Leave();
        Commit(c.change ? form_->ChangeStockBtn : form_->WarehousingManagementBtn);
        EXPECT_EQ(StoredFigures(goods), c.stored);
        if (!c.change) {
            EXPECT_EQ(HistoryCost(goods), c.stored.section(u'|', 2));
        }
    }
}

// 「１０００」 or 「１，０００」 pasted into 仕入 (with Ctrl+V or the field's 貼り付け) is 1,000:
// its tax and cost are proposed and stored; the half-width paste is the control.
TEST_F(WarehousingTypedFigures, AFigurePastedInFullWidthDigitsIsTheNumberItShows)
{
    const struct {
        const char* name;
        QString pasted;
        bool menu; // 貼り付け of the field's menu, else Ctrl+V
    } cases[] = {
        {"full-width", u"１０００"_s, false},
        {"full-width with a full-width separator", u"１，０００"_s, false},
        {"full-width through the menu", u"１０００"_s, true},
        {"half-width", u"1,000"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartNewStock();
        const QString goods = form_->GoodsTurnEdit->Text();
        QApplication::clipboard()->setText(c.pasted);
        Empty(form_->StockingFeeEdit);
        if (c.menu) {
            form_->EditPopupMenuPopup(form_->StockingFeeEdit);
            form_->PasteMenuItem->trigger();
        } else {
            QTest::keyClick(form_->StockingFeeEdit, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(form_->StockingTaxEdit->Text(), u"100"_s);
        EXPECT_EQ(form_->CostEdit->Text(), u"1,100"_s);
        Leave();
        EXPECT_EQ(form_->StockingFeeEdit->Text(), u"1,000"_s);
        Commit(form_->WarehousingManagementBtn);
        EXPECT_EQ(StoredFigures(goods), u"1000|100|1100"_s);
        EXPECT_EQ(HistoryCost(goods), u"1100"_s);
    }
}

} // namespace
} // namespace warehousing_testing
