// The main window's 出庫, 返品, 出庫 of several rows and 分解 on a row that another copy of the
// program moves into the trash, or deletes, while the command's window is up: the commit
// writes nothing, the re-read message tells it, and the list drops the row with its totals
// and the docked form following. A row listed in the trash's own list is no row gone for
// lying in the trash.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "movements/DeliveryFrm.h"
#include "movements/DivideNumFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/KeyWalk.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using testing_support::InAnotherCopy;

class MainFormTrashAtCommit : public testing_support::MainFormCommands {
protected:
    // Every stock row put into `folder`, listed there with its stock count, the docked form shown.
    void ShowIn(int folder)
    {
        Exec(u"UPDATE 在庫データ SET フォルダＩＤ=%1"_s.arg(folder));
        ShowColumns({dfGoodsTurn, dfTradeName, dfStockCount});
        SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(folder));
        ShowMainWindow();
        if (!MainForm->StockRefBtn->Down())
            MainForm->StockRefBtn->click();
    }
    void EmptyProject() const
    {
        for (const QString& table : {u"群体マスタ"_s, u"入庫履歴"_s, u"販売データ"_s, u"在庫データ"_s})
            Exec(u"DELETE FROM "_s + table);
    }
    // The totals row's cell of the column.
    static QString Total(int id)
    {
        MainForm->StockGrid->Repaint();
        return MainForm->StockGrid->GetCells(ColOf(id), 1);
    }
    // The stored count of every goods number, "A=5 B=3".
    QString Counts() const
    {
        QStringList out;
        for (const QStringList& row : Rows(u"SELECT 品番, 在庫数 FROM 在庫データ ORDER BY 品番"_s))
            out << row[0] + u'=' + row[1];
        return out.join(u' ');
    }
    // The docked form shows the list's selected row with its count as stored.
    void ExpectDockedAsStored() const
    {
        const ClsStockData* selected = MainForm->GetSelStockInfo();
        ASSERT_NE(selected, nullptr);
        const TWarehousingForm& form = *WarehousingForm;
        EXPECT_EQ(form.CurrentStock, selected);
        EXPECT_EQ(form.GoodsTurnEdit->Text() + u'=' + form.StockNumEdit->Text(),
                  selected->品番 + u'=' + QString::number(StoredCount(selected->品番)));
    }
    static QString BoxTexts(const testing_support::ScriptedBoxes& boxes)
    {
        QStringList texts;
        for (const testing_support::RecordedBox& box : boxes.Shown())
            texts << box.text;
        return texts.join(u" / "_s);
    }
    static void LeaveToTheTimer(TDeliveryForm& f)
    {
        for (int waited = 0; waited < 3000 && f.ContinuousShip; waited += 20)
            QTest::qWait(20);
    }
};

TEST_F(MainFormTrashAtCommit, ARowTrashedWhileTheWindowIsUpTakesNoMovement)
{
    enum class Road { Shipment, Return, Run, Divide };
    const QString trash = u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='%1'"_s;
    struct Case {
        const char* name;
        Road road;
        int folder;    // the list: 0 the root, 999999 the trash
        QString other; // what another copy does to the row while the window is up (%1 its goods number)
        QString counts; // stored afterwards
        QString total;  // the totals row under 在庫数
    };
    const Case cases[] = {
        {"出庫 alone", Road::Shipment, 0, {}, u"A=4 B=3"_s, u"7"_s},
        {"出庫, another copy trashes A", Road::Shipment, 0, trash, u"A=5 B=3"_s, u"3"_s},
        {"出庫 in the trash's own list", Road::Shipment, 999999, {}, u"A=4 B=3"_s, u"7"_s},
        {"返品 alone", Road::Return, 0, {}, u"A=3 B=3"_s, u"6"_s},
        {"返品, another copy trashes A", Road::Return, 0, trash, u"A=5 B=3"_s, u"3"_s},
        {"返品 in the trash's own list", Road::Return, 999999, {}, u"A=3 B=3"_s, u"6"_s},
        {"several rows alone", Road::Run, 0, {}, u"A=4 B=2"_s, u"6"_s},
        {"several rows, another copy trashes B", Road::Run, 0, trash, u"A=5 B=3"_s, u"5"_s},
        {"several rows in the trash's own list", Road::Run, 999999, {}, u"A=4 B=2"_s, u"6"_s},
        {"分解 alone", Road::Divide, 0, {}, u"A=6 B=8 S=4"_s, u"18"_s},
        {"分解, another copy trashes S", Road::Divide, 0, trash, u"A=5 B=5 S=5"_s, u"10"_s},
        {"分解 in the trash's own list", Road::Divide, 999999, {}, u"A=6 B=8 S=4"_s, u"18"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyProject();
        AddStockWithCount(u"A"_s, 5);
        AddStockWithCount(u"B"_s, c.road == Road::Divide ? 5 : 3);
        QString target = u"A"_s;
        QString stop = u"出庫を中止します。"_s;
        if (c.road == Road::Divide) {
            AddStockWithCount(u"S"_s, 5, true);
            Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'A', 1, 0)"_s);
            Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'B', 3, 1)"_s);
            target = u"S"_s;
            stop = u"分解を中止します。"_s;
        } else if (c.road == Road::Run) {
            target = u"B"_s;
            stop = u"出庫処理を中止します。"_s;
        } else if (c.road == Road::Return) {
            stop = u"返品処理を中止します。"_s;
        }
        ShowIn(c.folder);
        const QString other = c.other.isEmpty() ? QString() : c.other.arg(target);
        const bool gone = !other.isEmpty();
        testing_support::ScriptedBoxes boxes; // this case's own: an answer left over stays with it
        switch (c.road) {
        case Road::Shipment:
            SelectRows(RowOf(u"A"_s), RowOf(u"A"_s));
            modal_.On<TDeliveryForm>([&other](TDeliveryForm& f) {
                testing_support::TypeInto(f.SalesNumberEdit, u"1"_s);
                if (!other.isEmpty())
                    InAnotherCopy(other);
                f.ShipmentManagementBtn->click();
            });
            boxes.Answer(vcl::IDYES);
            if (gone)
                boxes.Answer(vcl::IDOK);
            MainForm->ShipmentBtn->click();
            break;
        case Road::Return:
            SelectRows(RowOf(u"A"_s), RowOf(u"A"_s));
            modal_.On<TDeliveryForm>([&other](TDeliveryForm& f) {
                f.WarehousingReturnBtn->click();
                testing_support::TypeInto(f.SalesNumberEdit, u"2"_s);
                if (!other.isEmpty())
                    InAnotherCopy(other);
                f.WarehousingReturnBtn->click();
                if (f.ModalResult() == mrNone)
                    f.CancelBtn->click();
            });
            boxes.Answer(vcl::IDYES);
            if (gone)
                boxes.Answer(vcl::IDOK);
            MainForm->WareHousingReturnBtn->click();
            break;
        case Road::Run: {
            SelectRows(RowOf(u"A"_s), RowOf(u"B"_s));
            int windows = 0;
            modal_.On<TDeliveryForm>([&other, &windows](TDeliveryForm& f) {
                // While the second window is up.
                if (++windows == 2 && !other.isEmpty())
                    InAnotherCopy(other);
                LeaveToTheTimer(f);
            });
            boxes.Answer(vcl::IDYES);
            if (gone)
                boxes.Answer(vcl::IDOK);
            MainForm->ShipmentBtn->click();
            break;
        }
        case Road::Divide:
            SelectRows(RowOf(u"S"_s), RowOf(u"S"_s));
            modal_.On<TDivideNumForm>([&other](TDivideNumForm& f) {
                f.CellNumEdit->SetText(u"1"_s);
                if (!other.isEmpty())
                    InAnotherCopy(other);
                f.DivideBtn->click();
            });
            boxes.Answer(vcl::IDYES).Answer(vcl::IDYES);
            if (gone)
                boxes.Answer(vcl::IDOK);
            MainForm->DivideBtn->setEnabled(true);
            MainForm->DivideBtn->click();
            break;
        }
        EXPECT_EQ(boxes.Pending(), 0u) << BoxTexts(boxes).toStdString();
        EXPECT_EQ(Counts(), c.counts);
        if (gone) {
            EXPECT_EQ(boxes.Shown().empty() ? QString() : boxes.Last().text,
                      u"指定の品番[%1]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。\n%2"_s.arg(target, stop));
            EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ"_s), 0) << "nothing shipped";
            EXPECT_EQ(CountRows(u"SELECT * FROM 入庫履歴 WHERE 種別<>0"_s), 0) << "nothing taken back";
            EXPECT_EQ(RowOf(target), -1) << "the list no longer shows it";
            EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(target), nullptr);
        } else {
            EXPECT_NE(RowOf(target), -1);
            EXPECT_EQ(Rows(u"SELECT フォルダＩＤ FROM 在庫データ WHERE 品番='%1'"_s.arg(target))[0][0],
                      QString::number(c.folder));
        }
        EXPECT_EQ(Total(dfStockCount), c.total);
        ExpectDockedAsStored();
    }
}

} // namespace
