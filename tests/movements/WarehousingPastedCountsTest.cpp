// A component count pasted into the set goods' count dialog in full-width digits or point is
// the number it shows: taken by セット, shown in the component list and stored by the
// commit, whether the component is added or its count changed. The half-width paste is the
// control.
#include "tests/movements/SetGoodsDialogs.h"
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/ScriptedModal.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

class PastedSetCounts : public WarehousingProject {
protected:
    void TearDown() override
    {
        QApplication::clipboard()->clear();
        WarehousingProject::TearDown();
    }
    QString One(const QString& sql) const
    {
        const auto rows = Rows(sql);
        return rows.empty() ? u"<none>"_s : rows.front().join(u'|');
    }
    // Pastes over the dialog's count with Ctrl+V and presses セット; a refusal is a box no row
    // expects. True when the dialog took the count.
    static bool PasteCount(TCellNumForm& f, const QString& pasted)
    {
        QApplication::setActiveWindow(&f);
        f.CellNumEdit->setFocus();
        f.CellNumEdit->selectAll();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(f.CellNumEdit, Qt::Key_V, Qt::ControlModifier);
        f.SetModalResult(mrNone);
        f.SetBtn->click();
        if (f.ModalResult() == mrOk)
            return true;
        f.CancelBtn->click();
        return false;
    }

    SetGoodsDialogs dialogs_;
};

// A new set S of 4 made of P1 and one P2 (10 of each in stock) by collecting: the count pasted
// when P1 is added, or pasted over a count of 1 by 変更, is the count of the list, of the set's
// composition and the times 4 taken out of P1.
TEST_F(PastedSetCounts, APastedComponentCountIsTheCountStored)
{
    struct Case {
        const char* name;
        bool change; // pasted by 変更 over an added count of 1, else when P1 is added
        QString pasted;
        QString listed;
        QString composed;
        QString taken;
    } const cases[] = {
        {"added, half-width", false, u"2"_s, u"2"_s, u"2"_s, u"8"_s},
        {"changed, half-width", true, u"2"_s, u"2"_s, u"2"_s, u"8"_s},
        {"added, full-width", false, u"２"_s, u"2"_s, u"2"_s, u"8"_s},
        {"added, full-width point", false, u"０．５"_s, u"0.5"_s, u"0.5"_s, u"2"_s},
        {"changed, full-width", true, u"２"_s, u"2"_s, u"2"_s, u"8"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 群体マスタ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        Exec(u"DELETE FROM 販売データ"_s);
        Exec(u"DELETE FROM 在庫データ"_s);
        AddStock(u"P1"_s, u"部品1"_s, u"10"_s);
        AddStock(u"P2"_s, u"部品2"_s, u"10"_s);
        bool taken = true;
        QString picked;
        testing_support::ScriptedModal modal;
        modal.On<TAddSetForm>([&picked](TAddSetForm& f) {
            f.GoodsTurnEdit->SetText(picked);
            f.GoodsTurnSrchBtn->click();
            ASSERT_EQ(f.StockListView->topLevelItemCount(), 1);
            f.StockListView->setCurrentItem(f.StockListView->topLevelItem(0));
            f.AddBtn->click();
        });
        // P1's count pasted, P2's typed as 1.
        modal.On<TCellNumForm>([&](TCellNumForm& f) {
            if (picked == u"P1"_s) {
                taken = PasteCount(f, c.change ? u"1"_s : c.pasted);
            } else {
                f.CellNumEdit->SetText(u"1"_s);
                f.SetBtn->click();
            }
        });
        modal.On<TSetMethodForm>([](TSetMethodForm& f) { f.CollectBtn->click(); });

        form_->CallWarehousingManage();
        form_->SetListView->clear(); // what a refused row of before left
        form_->GoodsTurnEdit->SetText(u"S"_s);
        form_->TradeNameEdit->SetText(u"セット"_s);
        form_->NStockEdit->Clear();
        Type(form_->NStockEdit, u"4"_s);
        for (const QString& goods : {u"P1"_s, u"P2"_s}) {
            picked = goods;
            form_->AddSetBtn->click();
        }
        EXPECT_EQ(form_->SetListView->topLevelItemCount(), 2);
        QTreeWidgetItem* const first = form_->SetListView->topLevelItem(0);
        if (c.change && first) {
            modal.On<TCellNumForm>([&](TCellNumForm& f) { taken = PasteCount(f, c.pasted); });
            form_->SetListView->setCurrentItem(first);
            form_->ModifySetBtn->click();
        }
        EXPECT_TRUE(taken);
        EXPECT_EQ(first ? first->text(0) + u' ' + first->text(2) : u"<none>"_s, u"P1 "_s + c.listed);
        boxes_->Answer(vcl::IDYES);
        form_->WarehousingManagementBtn->click();
        EXPECT_EQ(One(u"SELECT 個数 FROM 群体マスタ WHERE 親品番='S' AND 子品番='P1'"_s).toDouble(), c.composed.toDouble());
        EXPECT_EQ(One(u"SELECT 出庫数 FROM 販売データ WHERE 品番='P1'"_s).toDouble(), c.taken.toDouble());
    }
}

} // namespace
} // namespace warehousing_testing
