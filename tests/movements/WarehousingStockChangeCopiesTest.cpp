// A stock change while another copy of the program writes the same row: the change takes the
// fields the person changed onto the row as stored at the commit, and the rest stays as the
// other copy left it. A stock add or change of a row the other copy deleted says so.
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "model/Globals.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/AnotherCopy.h"

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

using StockChangeAnotherCopy = WarehousingProject;

TEST_F(StockChangeAnotherCopy, AChangeWritesWhatThePersonChangedOntoTheRowAsStored)
{
    struct Case {
        const char* name;
        QString other;     // what another copy writes while the form shows the row
        QString tradeName; // what the person types as 商品名; empty: left alone
        QString stored;    // 商品名|原価|在庫金額|仕入日|備考 afterwards
    };
    const Case cases[] = {
        {"this copy alone", {}, u"新しい名"_s, u"新しい名|100|400|2024/01/01|"_s},
        {"another copy's stock add (仕入日)", u"UPDATE 在庫データ SET 仕入日='2024/05/05' WHERE 品番='A'"_s,
         u"新しい名"_s, u"新しい名|100|400|2024/05/05|"_s},
        {"another copy's 原価", u"UPDATE 在庫データ SET 原価=250 WHERE 品番='A'"_s, u"新しい名"_s,
         u"新しい名|250|1000|2024/01/01|"_s},
        {"another copy's goods master reflection", u"UPDATE 在庫データ SET 備考='反映' WHERE 品番='A'"_s,
         u"新しい名"_s, u"新しい名|100|400|2024/01/01|反映"_s},
        {"both change 商品名: the last wins", u"UPDATE 在庫データ SET 商品名='他の名' WHERE 品番='A'"_s,
         u"新しい名"_s, u"新しい名|100|400|2024/01/01|"_s},
        {"another copy's 商品名, left alone here", u"UPDATE 在庫データ SET 商品名='他の名' WHERE 品番='A'"_s, {},
         u"他の名|100|400|2024/01/01|"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        AddStock(u"A"_s, u"品物"_s, u"4"_s);
        Exec(u"UPDATE 在庫データ SET 原価=100, 仕入日='2024/01/01' WHERE 品番='A'"_s);
        ReloadStock();
        form_->StockChangeManagement(u"A"_s);
        ASSERT_EQ(form_->ManageMode, 3);
        if (!c.other.isEmpty())
            testing_support::InAnotherCopy(c.other);
        if (!c.tradeName.isEmpty())
            form_->TradeNameEdit->SetText(c.tradeName);
        boxes_->Answer(vcl::IDYES);
        form_->ChangeStockBtn->click();
        EXPECT_EQ(boxes_->Last().text, u"品番[A]の在庫情報変更してもよろしいですか"_s) << "no failure box";
        const auto rows = Rows(u"SELECT 商品名, 原価, 在庫金額, 仕入日, 備考 FROM 在庫データ WHERE 品番='A'"_s);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].join(u'|'), c.stored);
    }
}

TEST_F(StockChangeAnotherCopy, ARowAnotherCopyDeletedIsToldAndNothingIsWritten)
{
    AddStock(u"A"_s, u"品物"_s, u"4"_s);
    AddStock(u"C"_s, u"他の品物"_s, u"2"_s);
    ReloadStock();
    form_->StockChangeManagement(u"A"_s);
    ASSERT_EQ(form_->ManageMode, 3);
    testing_support::InAnotherCopy(u"DELETE FROM 在庫データ WHERE 品番='A'"_s);
    form_->TradeNameEdit->SetText(u"新しい名"_s);
    boxes_->Answer(vcl::IDYES).Answer(vcl::IDOK);
    form_->ChangeStockBtn->click();
    EXPECT_EQ(boxes_->Last().text,
              u"指定の品番[A]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s);
    const auto rows = Rows(u"SELECT 品番, 商品名 FROM 在庫データ"_s);
    ASSERT_EQ(rows.size(), 1u) << "nothing written back";
    EXPECT_EQ(rows[0].join(u'|'), u"C|他の品物"_s);
    EXPECT_EQ(Rows(u"SELECT 品番 FROM 入庫履歴 WHERE 品番='A'"_s).size(), 1u);
    EXPECT_EQ(form_->ManageMode, 3);
    EXPECT_EQ(form_->GoodsTurnEdit->Text(), u"A"_s);
    EXPECT_EQ(form_->TradeNameEdit->GetText(), u"新しい名"_s);
}

// Another copy deleted the item, or gave it another goods number, while the add was typed: the
// add reads its row again under the lock, says what happened and writes no warehousing row.
TEST_F(StockChangeAnotherCopy, AnAddOfARowAnotherCopyDeletedIsToldAndNothingIsWritten)
{
    struct Case {
        const char* name;
        QString other; // empty: this copy alone
        bool stored;
    };
    const Case cases[] = {
        {"this copy alone", {}, true},
        {"deleted", u"DELETE FROM 在庫データ WHERE 品番='A'"_s, false},
        {"renamed", u"UPDATE 在庫データ SET 品番='A2' WHERE 品番='A'"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        AddStock(u"A"_s, u"品物"_s, u"4"_s);
        ReloadStock();
        form_->StockAddManagement(u"A"_s, false);
        ASSERT_EQ(form_->ManageMode, 4);
        form_->NStockEdit->Clear();
        Type(form_->NStockEdit, u"3"_s);
        if (!c.other.isEmpty())
            testing_support::InAnotherCopy(c.other);
        const size_t shown = boxes_->Shown().size();
        boxes_->Answer(vcl::IDYES);
        if (!c.stored)
            boxes_->Answer(vcl::IDOK);
        form_->AddStockBtn->click();
        EXPECT_EQ(Rows(u"SELECT 品番 FROM 入庫履歴 WHERE 入庫数=3"_s).size(), c.stored ? 1u : 0u);
        if (c.stored) {
            EXPECT_EQ(boxes_->Shown().size(), shown + 1);
            EXPECT_EQ(Rows(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='A'"_s)[0][0], u"7"_s);
            continue;
        }
        EXPECT_EQ(boxes_->Shown().size(), shown + 2);
        EXPECT_EQ(boxes_->Last().text,
                  u"指定の品番[A]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。\n在庫追加を中止します。"_s);
        EXPECT_EQ(form_->ManageMode, 4) << "the inputs stay";
    }
}

} // namespace
} // namespace warehousing_testing
