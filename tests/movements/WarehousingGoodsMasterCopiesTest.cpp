// The goods master row a warehousing, a stock add or a stock change writes (with the option that
// updates the goods master) while another copy of the program edits that row in its goods master
// window: the commit puts into the master what the person changed in the form, onto the row as
// stored then, and what the other copy stored of the rest stays.
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "model/Globals.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/AnotherCopy.h"

#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

using GoodsMasterFromWarehousing = WarehousingProject;

TEST_F(GoodsMasterFromWarehousing, TheMasterTakesWhatThePersonChangedOntoTheRowAsStored)
{
    enum class Command { Warehousing, Add, Change };
    struct Case {
        const char* name;
        Command command;
        bool other;     // another copy stores 商品名 大皿 and 仕入 120 while the form shows its inputs
        QString fee;    // what the person gives as 仕入; empty: left as the form showed it
        QString stored; // 商品名|仕入 of the goods master row afterwards
    };
    using enum Command;
    const Case cases[] = {
        // 入庫 of a new item whose goods ID the person looked up: the form showed the master's values.
        {"入庫, this copy alone", Warehousing, false, u"150"_s, u"皿|150"_s},
        {"入庫, another copy's edit stays", Warehousing, true, {}, u"大皿|120"_s},
        {"入庫, 仕入 changed here too", Warehousing, true, u"150"_s, u"大皿|150"_s},
        {"在庫追加, this copy alone", Add, false, u"150"_s, u"皿|150"_s},
        {"在庫追加, another copy's edit stays", Add, true, {}, u"大皿|120"_s},
        {"在庫追加, 仕入 changed here too", Add, true, u"150"_s, u"大皿|150"_s},
        {"在庫変更, this copy alone", Change, false, u"150"_s, u"皿|150"_s},
        {"在庫変更, another copy's edit stays", Change, true, {}, u"大皿|120"_s},
        {"在庫変更, 仕入 changed here too", Change, true, u"150"_s, u"大皿|150"_s},
    };
    const QScopedValueRollback masterUpdated(RateInf.ISUPDATEGOODSMASTER, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        Exec(u"DELETE FROM 商品マスタ"_s);
        Exec(u"INSERT INTO 商品マスタ (商品ID, 商品名, 仕入) VALUES ('G-1', '皿', 100)"_s);
        AddStock(u"A"_s, u"皿"_s, u"4"_s);
        Exec(u"UPDATE 在庫データ SET 商品ID='G-1', 仕入=100 WHERE 品番='A'"_s);
        ReloadStock();
        TButton* commit = nullptr;
        switch (c.command) {
        case Warehousing:
            Stock.LastGoodsTurn = u"B000"_s;
            form_->CallWarehousingManage();
            ASSERT_EQ(form_->ManageMode, 2);
            Type(form_->GoodsIDEdit, u"G-1"_s);
            Press(form_->GoodsIDEdit, Qt::Key_Return);
            ASSERT_EQ(form_->TradeNameEdit->GetText(), u"皿"_s) << "the master's values shown";
            commit = form_->WarehousingManagementBtn;
            break;
        case Add:
            form_->StockAddManagement(u"A"_s, false);
            ASSERT_EQ(form_->ManageMode, 4);
            form_->NStockEdit->Clear();
            Type(form_->NStockEdit, u"3"_s);
            commit = form_->AddStockBtn;
            break;
        case Change:
            form_->StockChangeManagement(u"A"_s);
            ASSERT_EQ(form_->ManageMode, 3);
            commit = form_->ChangeStockBtn;
            break;
        }
        ASSERT_EQ(form_->StockingFeeEdit->Text(), u"100"_s);
        if (c.other)
            testing_support::InAnotherCopy(u"UPDATE 商品マスタ SET 商品名='大皿', 仕入=120 WHERE 商品ID='G-1'"_s);
        if (!c.fee.isEmpty())
            form_->StockingFeeEdit->SetText(c.fee);
        const size_t shown = boxes_->Shown().size();
        boxes_->Answer(vcl::IDYES);
        commit->click();
        EXPECT_EQ(boxes_->Shown().size(), shown + 1) << "the question alone: the commit went through";
        const auto rows = Rows(u"SELECT 商品名, 仕入 FROM 商品マスタ WHERE 商品ID='G-1'"_s);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].join(u'|'), c.stored);
    }
}

} // namespace
} // namespace warehousing_testing
