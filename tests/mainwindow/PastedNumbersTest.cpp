// A count pasted in full-width digits, separators, point or minus sign into a dialog the main
// window opens is the number it shows: in the field once it is left, and in the file after the
// dialog's commit. The half-width paste of the same number is the control.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/OptionFrm.h"
#include "mainwindow/SearchFrm.h"
#include "mainwindow/StockListSettingFrm.h"
#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/SrchCondTable.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"
#include "movements/DivideNumFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/MovementTexts.h"
#include "movements/ReturnFrm.h"
#include "movements/WarehousingRefFrm.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/MessageBox.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/ScopedSeam.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <iterator>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

class PastedNumbers : public MainFormCommands {
protected:
    void SetUp() override
    {
        MainFormCommands::SetUp();
        now_.emplace(vcl::SetNowForTesting, QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30)));
        GridSortDeliveryShipmentList = {};
    }
    void TearDown() override
    {
        QApplication::clipboard()->clear();
        MainFormCommands::TearDown();
    }

    void Goods(const QString& goods) const { AddStock(goods, u"原価"_s, u"100"_s); }
    static void Warehouse(const QString& goods, double count)
    {
        ClsWarehousingHistoryList list;
        ClsWarehousingHistory row;
        row.GoodsTurn = goods;
        row.Date = u"2026/01/01"_s;
        row.Time = u"090000"_s;
        row.WarehousingCount = count;
        row.Purchase = 500;
        row.Cost = 100;
        row.Kind = whWarehousing;
        ASSERT_TRUE(list.Add(&row, true));
    }
    static void Ship(const QString& goods, double count, double transfer)
    {
        ClsSalesDataList list;
        ClsSalesData row;
        row.GoodsTurn = goods;
        row.SalesDate = u"2026/01/05"_s;
        row.Time = u"120000"_s;
        row.ShipmentCount = count;
        row.TransferAmount = transfer;
        row.ShipmentName = u"客先A"_s;
        row.Kind = skShipment;
        ASSERT_TRUE(list.AddSales(&row, true));
    }
    static void Summarise(const QString& goods)
    {
        const ClsStockData key(goods);
        ASSERT_TRUE(Tavrel::UpdateOneStockSummaryField(&key, true));
    }
    // Goods prefix0..prefix(count-1), one per case, each with its history and sums.
    void GoodsPerCase(const QString& prefix, std::size_t count, const std::function<void(const QString&)>& history) const
    {
        for (std::size_t n = 0; n < count; ++n) {
            const QString goods = prefix + QString::number(n);
            Goods(goods);
            history(goods);
            Summarise(goods);
        }
    }
    QString Stored(const QString& goods, const QString& column) const
    {
        const auto rows = Rows(u"SELECT %1 FROM 在庫データ WHERE 品番='%2'"_s.arg(column, goods));
        return rows.empty() ? u"<none>"_s : rows[0][0];
    }
    void Select(const QString& goods) const
    {
        const int row = RowOf(goods);
        ASSERT_GE(row, 2);
        SelectRows(row, row);
        MainForm->SetButtonAndMenuEnabled(0);
    }
    static void ClickHistoryRow(THistoryDlgForm& form, int kind, bool shipment)
    {
        for (int row = 2; row < form.ShipmentGrid->RowCount(); ++row) {
            const ClsWSHistory* merged = Tavrel::HistoryRowObject(*form.ShipmentGrid, row);
            if (merged && merged->Kind == kind && merged->IsShipment == shipment) {
                const TRect cell = form.ShipmentGrid->CellRect(1, row);
                QTest::mouseClick(form.ShipmentGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
                return;
            }
        }
        ADD_FAILURE() << "no history row of kind " << kind;
    }
    // Pastes the text over the whole content of the field with Ctrl+V, as the person does from
    // another program: the field's key filter never sees its characters.
    static void Paste(QWidget* field, const QString& text)
    {
        QApplication::setActiveWindow(field->window());
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
            memo->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    static QString TextOf(const QWidget* field)
    {
        if (const auto* edit = qobject_cast<const QLineEdit*>(field))
            return edit->text();
        return qobject_cast<const QPlainTextEdit*>(field)->toPlainText();
    }

    std::optional<ScopedSeam<std::optional<QDateTime>>> now_;
};

struct PastedCount {
    const char* name;
    QString pasted;
    bool leave;        // the field is left before the commit, else the commit takes it as it stands
    QString leftAs;    // the field's text once left
    QString message;   // the box after the commit button: its question when written
    double stored;     // the stored figure the dialog writes
};

// 棚卸: the count pasted into 在庫数 is shown as the number when the field is left, and 棚卸 →
// はい stores it as 在庫数. Each goods starts with 5 in stock.
TEST_F(PastedNumbers, AStocktakingStoresThePastedCount)
{
    const QString question = u"棚卸処理を実行してもよろしいですか"_s;
    const PastedCount cases[] = {
        {"full-width", u"１２"_s, true, u"12"_s, question, 12},
        {"full-width, the commit pressed in the field", u"１２"_s, false, {}, question, 12},
        {"full-width separator", u"１，２３４"_s, true, u"1,234"_s, question, 1234},
        {"full-width point", u"１２．５"_s, true, u"12.5"_s, question, 12.5},
        {"full-width minus", u"－３"_s, true, u"-3"_s, question, -3},
        {"ideographic blanks around", u"　１２　"_s, true, u"12"_s, question, 12},
        {"half-width", u"12"_s, true, u"12"_s, question, 12},
        {"half-width minus", u"-3"_s, true, u"-3"_s, question, -3},
    };
    GoodsPerCase(u"C"_s, std::size(cases), [](const QString& goods) { Warehouse(goods, 5); });
    ShowMainWindow();
    int n = 0;
    for (const PastedCount& c : cases) {
        SCOPED_TRACE(c.name);
        const QString goods = u"C%1"_s.arg(n++);
        Select(goods);
        modal_.On<TInventoryForm>([&](TInventoryForm& f) {
            f.InventoryBtn->click();
            ASSERT_EQ(f.ManageMode, 2);
            Paste(f.NumberRemainEdit, c.pasted);
            if (c.leave) {
                f.StockingDayEdit->setFocus();
                EXPECT_EQ(TextOf(f.NumberRemainEdit), c.leftAs);
            }
            boxes_.Answer(vcl::IDYES);
            f.InventoryBtn->click();
            EXPECT_EQ(f.ManageMode, 1);
        });
        MainForm->InventoryBtn->click();
        EXPECT_EQ(boxes_.Last().text, c.message);
        EXPECT_EQ(Stored(goods, u"在庫数"_s).toDouble(), c.stored);
    }
}

// 入庫変更 of a warehousing row of 5: the pasted 入庫数 is the row's new count and the stock's.
TEST_F(PastedNumbers, AWarehousingChangeStoresThePastedCount)
{
    const QString question = u"選択されている入庫履歴を変更してもよろしいですか"_s;
    const PastedCount cases[] = {
        {"full-width", u"８"_s, true, u"8"_s, question, 8},
        {"full-width, the commit pressed in the field", u"８"_s, false, {}, question, 8},
        {"full-width separator", u"１，０００"_s, true, u"1,000"_s, question, 1000},
        {"half-width", u"8"_s, true, u"8"_s, question, 8},
    };
    GoodsPerCase(u"W"_s, std::size(cases), [](const QString& goods) { Warehouse(goods, 5); });
    ShowMainWindow();
    int n = 0;
    for (const PastedCount& c : cases) {
        SCOPED_TRACE(c.name);
        const QString goods = u"W%1"_s.arg(n++);
        Select(goods);
        modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
            ClickHistoryRow(f, whWarehousing, false);
            f.ShipmentChangeBtn->click();
            ASSERT_EQ(f.ManageMode, 3);
            Paste(f.SalesNumberEdit, c.pasted);
            if (c.leave) {
                f.SalesDayEdit->setFocus();
                EXPECT_EQ(TextOf(f.SalesNumberEdit), c.leftAs);
            }
            boxes_.Answer(vcl::IDYES);
            f.ShipmentChangeBtn->click();
            EXPECT_EQ(f.ManageMode, 1);
        });
        MainForm->WarehousingRefBtn->click();
        EXPECT_EQ(boxes_.Last().text, c.message);
        const auto rows = Rows(u"SELECT 入庫数 FROM 入庫履歴 WHERE 品番='%1'"_s.arg(goods));
        EXPECT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.empty() ? -1.0 : rows[0][0].toDouble(), c.stored);
        EXPECT_EQ(Stored(goods, u"在庫数"_s).toDouble(), c.stored);
    }
}

// 取戻 of a shipment of 4 for 2,000: the pasted 入庫数 is taken back; a pasted minus is refused
// as the half-width one is, by its value, not as a missing count.
TEST_F(PastedNumbers, ATakeBackStoresThePastedCount)
{
    const QString question = u"取戻処理を実行してもよろしいですか"_s;
    const QString notPositive = u"入庫数には0より大きい値を入力してください。"_s;
    const PastedCount cases[] = {
        {"full-width", u"３"_s, true, u"3"_s, question, 3},
        {"full-width, the commit pressed in the field", u"３"_s, false, {}, question, 3},
        {"full-width minus", u"－１"_s, false, {}, notPositive, 0},
        {"half-width", u"3"_s, true, u"3"_s, question, 3},
        {"half-width minus", u"-1"_s, false, {}, notPositive, 0},
    };
    GoodsPerCase(u"T"_s, std::size(cases), [](const QString& goods) { Ship(goods, 4, 2000); });
    ShowMainWindow();
    int n = 0;
    for (const PastedCount& c : cases) {
        SCOPED_TRACE(c.name);
        const QString goods = u"T%1"_s.arg(n++);
        Select(goods);
        const bool written = c.message == question;
        modal_.On<TReturnForm>([&](TReturnForm& f) {
            ClickHistoryRow(f, skShipment, true);
            f.ReturnBtn->click();
            Paste(f.SalesNumberEdit, c.pasted);
            if (c.leave) {
                f.SalesDayEdit->setFocus();
                EXPECT_EQ(TextOf(f.SalesNumberEdit), c.leftAs);
            }
            boxes_.Answer(written ? vcl::IDYES : vcl::IDOK);
            f.ReturnBtn->click();
            EXPECT_EQ(f.ManageMode, written ? 1 : 2);
            if (!written)
                f.CancelBtn->click();
        });
        MainForm->ShipmentReturnBtn->click();
        EXPECT_EQ(boxes_.Last().text, c.message);
        const auto rows = Rows(u"SELECT 入庫数 FROM 入庫履歴 WHERE 品番='%1' AND 種別=1"_s.arg(goods));
        EXPECT_EQ(rows.size(), written ? 1u : 0u);
        if (written && !rows.empty()) {
            EXPECT_EQ(rows[0][0].toDouble(), c.stored);
        }
    }
}

// 分解 of a set S (1 A and 3 B, 5 in stock): the pasted count is taken out of S and its
// components come back that many times.
TEST_F(PastedNumbers, ADivisionTakesThePastedCount)
{
    struct Case {
        const char* name;
        QString pasted;
        double count;
    } const cases[] = {
        {"full-width", u"２"_s, 2},
        {"full-width point", u"１．５"_s, 1.5},
        {"half-width", u"2"_s, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 群体マスタ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        Exec(u"DELETE FROM 販売データ"_s);
        Exec(u"DELETE FROM 在庫データ"_s);
        AddStockWithCount(u"A"_s, 10);
        AddStockWithCount(u"B"_s, 10);
        AddStockWithCount(u"S"_s, 5, true);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'A', 1, 0)"_s);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'B', 3, 1)"_s);
        ShowMainWindow();
        SelectRows(RowOf(u"S"_s), RowOf(u"S"_s));
        bool taken = false;
        modal_.On<TDivideNumForm>([&](TDivideNumForm& f) {
            Paste(f.CellNumEdit, c.pasted);
            f.DivideBtn->click(); // a refusal is a box nobody expects
            taken = f.ModalResult() == mrOk;
            if (!taken)
                f.CancelBtn->click();
        });
        boxes_.Answer(vcl::IDYES).Answer(vcl::IDYES);
        MainForm->DivideBtn->setEnabled(true);
        MainForm->DivideBtn->click();
        EXPECT_TRUE(taken);
        EXPECT_EQ(boxes_.Last().text, u"品番[S] 商品名[Sの名]を分解してもよろしいですか"_s);
        EXPECT_EQ(StoredCount(u"S"_s), 5 - c.count);
        EXPECT_EQ(StoredCount(u"A"_s), 10 + c.count);
        EXPECT_EQ(StoredCount(u"B"_s), 10 + 3 * c.count);
    }
}

// The detailed search: a money bound and a whole-number bound pasted in full-width digits are
// the condition it searches by and saves.
TEST_F(PastedNumbers, ASearchBoundIsThePastedNumber)
{
    using Edit = TEdit* TSearchForm::*;
    struct Case {
        const char* name;
        Edit edit;
        QString pasted;
        double read; // the condition's value; NullValue for unset
        QString column;
        QString stored;
    } const cases[] = {
        {"money, full-width", &TSearchForm::StockingFeeLowerEdit, u"１，５００．５"_s, 1500.5, u"下限_仕入"_s, u"1500.5"_s},
        {"money, full-width minus", &TSearchForm::GrossProfitLowerEdit, u"－２００"_s, -200, u"粗利下限"_s, u"-200"_s},
        {"money, half-width", &TSearchForm::StockingFeeLowerEdit, u"1,500.5"_s, 1500.5, u"下限_仕入"_s, u"1500.5"_s},
        {"whole, full-width", &TSearchForm::SerialNumberLowerEdit, u"１２"_s, 12, u"通し番号下限"_s, u"12"_s},
        {"whole, half-width", &TSearchForm::SerialNumberLowerEdit, u"12"_s, 12, u"通し番号下限"_s, u"12"_s},
    };
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Srchs = ClsSrchCond();
        SearchForm->UpdateSrchCondDisp(false);
        SearchForm->show();
        Paste(SearchForm->*c.edit, c.pasted);
        SearchForm->OkBtn->click();
        const bool money = c.edit != &TSearchForm::SerialNumberLowerEdit;
        EXPECT_EQ(money ? (c.edit == &TSearchForm::StockingFeeLowerEdit ? Srchs.PurchaseMin.value : Srchs.GrossProfitMin.value)
                        : double(Srchs.SerialNumberMin.value),
                  c.read);
        const auto rows = Rows(u"SELECT %1 FROM 検索条件マスタ WHERE 検索ID='NULL_SRCH'"_s.arg(c.column));
        EXPECT_EQ(rows.size() == 1 ? rows[0][0] : u"<%1 rows>"_s.arg(rows.size()), c.stored);
    }
    SearchForm->hide();
}

// The options: a ratio pasted in full-width digits and point is taken and kept in half-width
// digits for the rules that read it; a count of decimals pasted in a full-width digit is that
// count.
TEST_F(PastedNumbers, AnOptionsRatioAndDecimalsAreThePastedNumbers)
{
    struct Case {
        const char* name;
        QString ratio;
        QString decimals;
        QString storedRatio;
        int storedDecimals;
    } const cases[] = {
        {"full-width", u"８．５"_s, u"１"_s, u"8.5"_s, 1},
        {"half-width", u"8.5"_s, u"1"_s, u"8.5"_s, 1},
        {"full-width, other figures", u"１２"_s, u"０"_s, u"12"_s, 0},
    };
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RateInf.RATE01 = u"10"_s;
        RateInf.RATEACCURACY01 = 2;
        const size_t before = boxes_.Shown().size();
        bool closed = false;
        modal_.On<TOptionForm>([&](TOptionForm& f) {
            Paste(f.StockingTaxRatioEdit, c.ratio);
            Paste(f.StockingTaxRatioCNumEdit, c.decimals);
            f.OkBtn->click(); // a refusal is a box nobody expects
            closed = f.ModalResult() == mrOk;
            if (!closed)
                f.CancelBtn->click();
        });
        MainForm->OptionMenu->trigger();
        EXPECT_TRUE(closed);
        EXPECT_EQ(boxes_.Shown().size(), before);
        EXPECT_EQ(RateInf.RATE01, c.storedRatio);
        EXPECT_EQ(RateInf.RATEACCURACY01, c.storedDecimals);
    }
}

// The stock list's settings: row heights pasted in full-width digits are the heights the list
// takes, not refused as out of range.
TEST_F(PastedNumbers, AStockListRowHeightIsThePastedNumber)
{
    struct Case {
        const char* name;
        QString row, title;
        int storedRow, storedTitle;
    } const cases[] = {
        {"half-width", u"40"_s, u"30"_s, 40, 30},
        {"full-width", u"４０"_s, u"３０"_s, 40, 30},
    };
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorInf.STOCKGRID_ROW_HEIGHT = 17;
        ColorInf.STOCKGRID_TITLE_ROW_HEIGHT = 17;
        const size_t before = boxes_.Shown().size();
        modal_.On<TStockListSettingForm>([&](TStockListSettingForm& f) {
            Paste(f.RowHeightEdit, c.row);
            Paste(f.TitleRowHeightEdit, c.title); // leaves the row height: a refusal is a box nobody expects
            f.OkBtn->click();
            if (f.ModalResult() != mrOk)
                f.CancelBtn->click();
        });
        MainForm->StockListSettingMenu->trigger();
        EXPECT_EQ(boxes_.Shown().size(), before);
        EXPECT_EQ(ColorInf.STOCKGRID_ROW_HEIGHT, c.storedRow);
        EXPECT_EQ(ColorInf.STOCKGRID_TITLE_ROW_HEIGHT, c.storedTitle);
    }
}

} // namespace
} // namespace testing_support
