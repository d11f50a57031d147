// The goods master edit while another copy of the program writes the same row: the save takes
// the fields the person changed onto the row as stored at the save, and a row the other copy
// deleted is refused, not made again. A new goods ID that the other copy adds at the same time
// is stored once.
#include "masters/GoodsMasterEditFrm.h"
#include "model/masters/GoodsMasterView.h"
#include "tests/masters/GoodsMasterWindow.h"
#include "tests/support/AnotherCopy.h"

#include <chrono>
#include <thread>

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

// 商品マスタ保存して在庫情報にも反映 is one write: a reflect into the stock rows that fails leaves
// the master as it was too, and the window open with the person's inputs.
TEST_F(GoodsMasterEditAnotherCopy, AFailedReflectLeavesTheMasterUnchanged)
{
    AddMaster(u"AB-1"_s, u"ペン"_s, u"1000"_s);
    AddStock(u"S001"_s, u"商品ID"_s, u"'AB-1'"_s);
    Exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON 在庫データ BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    const size_t shown = boxes_.Shown().size();
    bool open = false;
    OpenWindow([&](TGoodsMasterForm& form) {
        modal_.On<TGoodsMasterEditForm>([&](TGoodsMasterEditForm& edit) {
            edit.TradeNameEdit->SetText(u"ボールペン"_s);
            boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
            edit.SaveAndReflectBtn->click();
            open = edit.ModalResult() == mrNone;
            EXPECT_EQ(edit.TradeNameEdit->Text(), u"ボールペン"_s);
            if (open)
                edit.CancelBtn->click();
        });
        SelectRow(form, 1);
        form.EditBtn->click();
    });
    Exec(u"DROP TRIGGER refuse"_s);
    EXPECT_TRUE(open);
    ASSERT_EQ(boxes_.Shown().size(), shown + 2);
    EXPECT_EQ(boxes_.Last().text.section(u'\n', 0, 0), u"在庫情報の更新に失敗しました。"_s);
    EXPECT_EQ(Rows(u"SELECT 商品名, 仕入 FROM 商品マスタ WHERE 商品ID='AB-1'"_s),
              (std::vector<QStringList>{{u"ペン"_s, u"1000"_s}}));
    EXPECT_EQ(Rows(u"SELECT 商品名 FROM 在庫データ WHERE 品番='S001'"_s)[0][0], u"S001の名"_s);
}

// Two copies add one goods ID: the other stores it while this copy's form is open, or holds
// its insert uncommitted when this copy saves and commits within this copy's wait for the lock.
// This copy's 新規 finds the row under the lock and refuses; the ID keeps the other's one row.
TEST_F(GoodsMasterEditAnotherCopy, TwoCopiesAddingOneGoodsIDStoreOneRow)
{
    enum class Other { None, StoredBefore, CommitsDuringTheSave };
    const struct {
        const char* name;
        Other other;
        QStringList stored; // 商品名 of the rows of N-1
    } cases[] = {
        {"this copy alone", Other::None, {u"こちら"_s}},
        {"the other stored it while the form was open", Other::StoredBefore, {u"あちら"_s}},
        {"the other commits it while this copy waits for the lock", Other::CommitsDuringTheSave, {u"あちら"_s}},
    };
    const QString insert = u"INSERT INTO 商品マスタ (商品ID, 商品名) VALUES ('N-1', 'あちら')"_s;
    const QString exists = u"商品マスタには、%1[N-1]が既に存在します。"_s.arg(Tavrel::GoodsMasterColumnTitle(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 商品マスタ"_s);
        AddMaster(u"AB-1"_s, u"ペン"_s);
        const size_t shown = boxes_.Shown().size();
        OpenWindow([&](TGoodsMasterForm& form) {
            modal_.On<TGoodsMasterEditForm>([&](TGoodsMasterEditForm& edit) {
                edit.GoodsIDEdit->SetText(u"N-1"_s);
                edit.TradeNameEdit->SetText(u"こちら"_s);
                if (c.other != Other::None)
                    boxes_.Answer(vcl::IDOK);
                if (c.other == Other::StoredBefore) {
                    testing_support::InAnotherCopy(insert);
                    edit.OKBtn->click();
                } else if (c.other == Other::CommitsDuringTheSave) {
                    nsDAODataBase other;
                    ASSERT_TRUE(other.Init());
                    ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false,
                                                          Tavrel::GetProjectDBPassword()));
                    ASSERT_TRUE(other.BeginTrans());
                    ASSERT_TRUE(other.Execute(insert));
                    // This copy's save has looked and waits for the lock long before the other
                    // commits, and waits far longer than that.
                    std::thread commit([&other] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(400));
                        EXPECT_TRUE(other.CommitTrans());
                    });
                    edit.OKBtn->click();
                    commit.join();
                    other.Close();
                } else {
                    edit.OKBtn->click();
                }
                if (edit.ModalResult() == mrNone)
                    edit.CancelBtn->click();
            });
            form.AddBtn->click();
        });
        QStringList names;
        for (const QStringList& row : Rows(u"SELECT 商品名 FROM 商品マスタ WHERE 商品ID='N-1'"_s))
            names << row.front();
        EXPECT_EQ(names, c.stored);
        EXPECT_EQ(boxes_.Shown().size(), shown + (c.other == Other::None ? 0 : 1));
        if (c.other != Other::None) {
            EXPECT_EQ(boxes_.Last().text, exists);
        }
    }
}

} // namespace
