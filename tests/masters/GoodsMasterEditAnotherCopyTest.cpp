// The goods master edit while another copy of the program writes the same row: the save takes
// the fields the person changed onto the row as stored at the save, and a row the other copy
// deleted is refused, not made again.
#include "masters/GoodsMasterEditFrm.h"
#include "model/masters/GoodsMasterView.h"
#include "tests/masters/GoodsMasterWindow.h"
#include "tests/support/AnotherCopy.h"

namespace {

using masters_testing::GoodsMasterFrm;
using namespace Qt::StringLiterals;

using GoodsMasterEditAnotherCopy = GoodsMasterFrm;

TEST_F(GoodsMasterEditAnotherCopy, ASaveWritesWhatThePersonChangedOntoTheRowAsStored)
{
    struct Case {
        const char* name;
        QString other;     // what another copy writes while the edit form is open
        QString tradeName; // what the person types as 商品名; empty: left alone
        bool reflect;      // 商品マスタ保存して在庫情報にも反映, else 商品マスタに保存
        QString stored;    // 商品名|仕入|備考 of the master afterwards; "gone" without its row
    };
    const Case cases[] = {
        {"this copy alone", {}, u"ボールペン"_s, false, u"ボールペン|1000|メモ"_s},
        {"another copy's 仕入", u"UPDATE 商品マスタ SET 仕入=1200 WHERE 商品ID='AB-1'"_s, u"ボールペン"_s, false,
         u"ボールペン|1200|メモ"_s},
        {"another copy's 備考, reflected", u"UPDATE 商品マスタ SET 備考='他のメモ' WHERE 商品ID='AB-1'"_s,
         u"ボールペン"_s, true, u"ボールペン|1000|他のメモ"_s},
        {"another copy's 商品名, left alone here", u"UPDATE 商品マスタ SET 商品名='鉛筆' WHERE 商品ID='AB-1'"_s, {},
         false, u"鉛筆|1000|メモ"_s},
        {"both change 商品名: the last wins", u"UPDATE 商品マスタ SET 商品名='鉛筆' WHERE 商品ID='AB-1'"_s,
         u"ボールペン"_s, false, u"ボールペン|1000|メモ"_s},
        {"another copy deleted the row", u"DELETE FROM 商品マスタ WHERE 商品ID='AB-1'"_s, u"ボールペン"_s, false,
         u"gone"_s},
        {"another copy deleted the row, reflected", u"DELETE FROM 商品マスタ WHERE 商品ID='AB-1'"_s, u"ボールペン"_s,
         true, u"gone"_s},
    };
    const QString gone =
        u"指定の%1[AB-1]の商品マスタは他のTavrelによって削除されました。"_s.arg(Tavrel::GoodsMasterColumnTitle(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 商品マスタ"_s);
        Exec(u"DELETE FROM 在庫データ WHERE 品番 = 'S001'"_s);
        AddMaster(u"AB-1"_s, u"ペン"_s, u"1000"_s, u"備考"_s, u"'メモ'"_s);
        AddStock(u"S001"_s, u"商品ID"_s, u"'AB-1'"_s);
        const bool deleted = c.stored == u"gone"_s;
        const size_t shown = boxes_.Shown().size();
        OpenWindow([&](TGoodsMasterForm& form) {
            modal_.On<TGoodsMasterEditForm>([&](TGoodsMasterEditForm& edit) {
                if (!c.other.isEmpty())
                    testing_support::InAnotherCopy(c.other);
                if (!c.tradeName.isEmpty())
                    edit.TradeNameEdit->SetText(c.tradeName);
                if (c.reflect)
                    boxes_.Answer(vcl::IDYES);
                if (deleted)
                    boxes_.Answer(vcl::IDOK);
                (c.reflect ? edit.SaveAndReflectBtn : edit.OKBtn)->click();
                if (edit.ModalResult() == mrNone)
                    edit.CancelBtn->click();
            });
            SelectRow(form, 1);
            form.EditBtn->click();
        });
        const auto rows = Rows(u"SELECT 商品名, 仕入, 備考 FROM 商品マスタ WHERE 商品ID='AB-1'"_s);
        EXPECT_EQ(rows.empty() ? u"gone"_s : rows[0].join(u'|'), c.stored);
        EXPECT_EQ(boxes_.Shown().size(), shown + (c.reflect ? 1 : 0) + (deleted ? 1 : 0));
        if (deleted) {
            EXPECT_EQ(boxes_.Last().text, gone);
            EXPECT_EQ(Rows(u"SELECT 商品名 FROM 在庫データ WHERE 品番='S001'"_s)[0][0], u"S001の名"_s)
                << "nothing reflected";
        }
    }
}

} // namespace
