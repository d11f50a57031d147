// The goods master window and its edit form, opened from the main window's menu item (and in
// pick mode from the warehousing form's button), pressed through their real controls on a
// project made from the template.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "mainwindow/MainFrm.h"
#include "masters/GoodsMasterEditFrm.h"
#include "masters/GoodsMasterFrm.h"
#include "model/ColumnSettings.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "movements/WarehousingFrm.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

class GoodsMasterFrm : public MainWindowProject {
protected:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        ShowMainWindow();
        WarehousingForm->ManageMode = 1;
        GridSortGoodsMasterList = GridSortStru{};
        SortGoodsMasterList = SortStru{};
        Exec(u"DELETE FROM 商品マスタ"_s);
    }
    void TearDown() override
    {
        WarehousingForm->ManageMode = 0;
        MainWindowProject::TearDown();
    }
    void AddMaster(const QString& id, const QString& name, const QString& fee = u"NULL"_s, const QString& more = {},
                   const QString& values = {}) const
    {
        Exec(u"INSERT INTO 商品マスタ (商品ID, 商品名, 仕入%1) VALUES ('%2', '%3', %4%5)"_s.arg(
            more.isEmpty() ? QString() : u", "_s + more, id, name, fee, values.isEmpty() ? QString() : u", "_s + values));
    }
    // The goods IDs the grid shows, top to bottom; empty when it is hidden.
    static QStringList ShownIDs(const TGoodsMasterForm& form)
    {
        QStringList ids;
        if (form.StockGrid->isHidden())
            return ids;
        for (int row = 1; row < form.StockGrid->RowCount(); ++row)
            if (const typGoodsMasterData* record = form.RecordOfRow(row))
                ids << record->GoodsID;
        return ids;
    }
    // Types into a search field (Japanese text arrives whole, as from the input method) and
    // presses Enter there.
    static void Search(TEdit* edit, const QString& text)
    {
        edit->Clear();
        edit->setFocus();
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->SetText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static int ColOf(const TGoodsMasterForm& form, int id)
    {
        return GSets[static_cast<std::size_t>(id)].GridCol + 0 * form.StockGrid->ColCount();
    }
    static void ClickTitle(TGoodsMasterForm& form, int col)
    {
        const TRect r = form.StockGrid->CellRect(col, 0);
        QTest::mouseClick(form.StockGrid->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
    }
    void OpenWindow(const std::function<void(TGoodsMasterForm&)>& script)
    {
        modal_.On<TGoodsMasterForm>([script](TGoodsMasterForm& form) {
            script(form);
            if (form.isVisible())
                form.CancelBtn->click();
        });
        // The main window's refresh after each showing ends the warehousing form's reference.
        WarehousingForm->ManageMode = 1;
        MainForm->GoodsMasterMenu->trigger();
    }
    static void SelectRow(TGoodsMasterForm& form, int row)
    {
        form.StockGrid->SetSelection({0, row, form.StockGrid->ColCount() - 1, row});
        form.StockGrid->SetRow(row);
    }

    ScriptedBoxes boxes_;
    ScriptedModal modal_;
};

TEST_F(GoodsMasterFrm, SearchFieldsFilterByPrefixContainsAndAnd)
{
    AddMaster(u"AB-1"_s, u"赤いペン"_s);
    AddMaster(u"ab-2"_s, u"鉛筆"_s);
    AddMaster(u"XAB"_s, u"ペン立て"_s);
    AddMaster(u"AC-9"_s, u"青いペン"_s, u"NULL"_s, u"保管場所"_s, u"'棚1'"_s);
    const struct {
        const char* name;
        int field; // index of the search field
        QString typed;
        int field2;
        QString typed2;
        QStringList shown;
    } cases[] = {
        {"goods ID: the beginning only, typed lower case becomes upper", 0, u"ab"_s, -1, {}, {u"AB-1"_s}},
        {"trade name contains", 1, u"ペン"_s, -1, {}, {u"AB-1"_s, u"XAB"_s, u"AC-9"_s}},
        {"blanks around the text ignored", 1, u" ペン "_s, -1, {}, {u"AB-1"_s, u"XAB"_s, u"AC-9"_s}},
        {"two fields combine with AND", 1, u"ペン"_s, 9, u"棚1"_s, {u"AC-9"_s}},
        {"no match hides the grid", 1, u"消しゴム"_s, -1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        bool hidden = false;
        OpenWindow([&](TGoodsMasterForm& form) {
            if (c.field2 >= 0)
                form.SearchEdits[static_cast<std::size_t>(c.field2)]->SetText(c.typed2);
            Search(form.SearchEdits[static_cast<std::size_t>(c.field)], c.typed);
            shown = ShownIDs(form);
            hidden = form.StockGrid->isHidden();
            if (!hidden)
                return;
            EXPECT_TRUE(form.EditBtn->isEnabled());
            boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK);
            form.EditBtn->click();
            form.DeleteBtn->click();
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(hidden, c.shown.isEmpty());
        if (hidden) {
            ASSERT_EQ(boxes_.Shown().size(), 2u);
            for (const auto& box : boxes_.Shown())
                EXPECT_EQ(box.text, u"商品マスタが一件も表示されていません。"_s);
        }
    }
}

TEST_F(GoodsMasterFrm, TitleClicksSortAscendingDescendingThenNone)
{
    AddMaster(u"P1"_s, u"a"_s, u"1200"_s);
    AddMaster(u"P2"_s, u"b"_s);
    AddMaster(u"P3"_s, u"c"_s, u"300"_s);
    QStringList titles;
    std::vector<QStringList> orders;
    OpenWindow([&](TGoodsMasterForm& form) {
        const int col = ColOf(form, 5);
        EXPECT_EQ(form.StockGrid->GetCells(col, 1), u"1,200"_s);
        for (int click = 0; click < 3; ++click) {
            ClickTitle(form, col);
            titles << form.StockGrid->GetCells(col, 0);
            orders.push_back(ShownIDs(form));
        }
    });
    const QString title = DSets[dfPurchase].GetDispName();
    EXPECT_EQ(titles, (QStringList{u"▽"_s + title, u"△"_s + title, title}));
    EXPECT_EQ(orders[0], (QStringList{u"P2"_s, u"P3"_s, u"P1"_s})) << "1,200 read as 1200, empty first";
    EXPECT_EQ(orders[1], (QStringList{u"P1"_s, u"P3"_s, u"P2"_s}));
    EXPECT_EQ(orders[2], orders[1]) << "no sort leaves the order";
}

TEST_F(GoodsMasterFrm, AddUnderAFilterAppendsTheSavedRecord)
{
    AddMaster(u"AB-1"_s, u"ペン"_s);
    QStringList shown;
    OpenWindow([&](TGoodsMasterForm& form) {
        Search(form.SearchEdits[1], u"ペン"_s);
        modal_.On<TGoodsMasterEditForm>([](TGoodsMasterEditForm& edit) {
            QTest::keyClicks(edit.GoodsIDEdit, u"zz-9"_s);
            edit.TradeNameEdit->SetText(u"消しゴム"_s);
            edit.StockingFeeEdit->SetText(u"1250"_s);
            edit.OKBtn->click();
        });
        form.AddBtn->click();
        shown = ShownIDs(form);
        EXPECT_EQ(form.StockGrid->Row(), form.StockGrid->RowCount() - 1);
    });
    EXPECT_EQ(shown, (QStringList{u"AB-1"_s, u"ZZ-9"_s}));
    EXPECT_EQ(Rows(u"SELECT 商品名, 仕入 FROM 商品マスタ WHERE 商品ID = 'ZZ-9'"_s),
              (std::vector<QStringList>{{u"消しゴム"_s, u"1250"_s}}));
}

TEST_F(GoodsMasterFrm, EditFormRefusesAndReportsWithoutChangingTheRecord)
{
    AddMaster(u"AB-1"_s, u"ペン"_s, u"100"_s);
    const struct {
        const char* name;
        bool add;
        QString id;
        QString tradeName;
        bool trigger;
        QString message;
    } cases[] = {
        {"blank goods ID", true, u"   "_s, u"x"_s, false, DSets[dfGoodsID].GetDispName() + u"が入力されていません"_s},
        {"empty trade name", true, u"N-1"_s, u""_s, false, DSets[dfTradeName].GetDispName() + u"が入力されていません"_s},
        {"duplicate goods ID", true, u"AB-1"_s, u"x"_s, false,
         u"商品マスタには、%1[AB-1]が既に存在します。"_s.arg(DSets[dfGoodsID].GetDispName())},
        {"save refused by the engine", false, {}, u"変更"_s, true, u"商品マスタの更新に失敗しました。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.trigger)
            Exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON 商品マスタ BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        QString tradeNameAfter;
        bool stayedOpen = false;
        OpenWindow([&](TGoodsMasterForm& form) {
            boxes_.Answer(vcl::IDOK);
            modal_.On<TGoodsMasterEditForm>([&](TGoodsMasterEditForm& edit) {
                if (c.add)
                    edit.GoodsIDEdit->SetText(c.id);
                edit.TradeNameEdit->SetText(c.tradeName);
                edit.OKBtn->click();
                stayedOpen = edit.isVisible();
                edit.CancelBtn->click();
            });
            if (c.add) {
                form.AddBtn->click();
            } else {
                SelectRow(form, 1);
                form.EditBtn->click();
            }
            tradeNameAfter = form.RecordOfRow(1)->TradeName;
        });
        if (c.trigger)
            Exec(u"DROP TRIGGER refuse"_s);
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(boxes_.Last().text.startsWith(c.message)) << boxes_.Last().text.toStdString();
        EXPECT_EQ(tradeNameAfter, u"ペン"_s) << "the list shows only stored values";
        EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM 商品マスタ"_s).front().front(), u"1"_s);
    }
}

TEST_F(GoodsMasterFrm, PurchaseTaxFollowsThePriceByTheProjectsRounding)
{
    AddMaster(u"AB-1"_s, u"ペン"_s);
    RateInf.RATE01 = u"10"_s;
    RateInf.RATEACCURACY01 = 0;
    const struct {
        int rateType;
        QString price;
        QString tax;
        QString shownPrice;
    } cases[] = {
        {2, u"1,255"_s, u"126"_s, u"1,255"_s}, {0, u"1255"_s, u"125"_s, u"1,255"_s}, {1, u"1255"_s, u"126"_s, u"1,255"_s},
        {2, u"12.345"_s, u"1"_s, u"12.34"_s},  {2, u""_s, u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rateType);
        SCOPED_TRACE(c.price.toStdString());
        RateInf.RATETYP01 = c.rateType;
        OpenWindow([&](TGoodsMasterForm& form) {
            modal_.On<TGoodsMasterEditForm>([&](TGoodsMasterEditForm& edit) {
                edit.StockingFeeEdit->setFocus();
                edit.StockingFeeEdit->SetText(u"1"_s);
                edit.StockingFeeEdit->SetText(c.price);
                EXPECT_EQ(edit.StockingTaxEdit->Text(), c.tax);
                edit.PlannedPriceEdit->setFocus();
                edit.DecimalPointModificationMoneyExit(edit.StockingFeeEdit);
                EXPECT_EQ(edit.StockingFeeEdit->Text(), c.shownPrice);
                edit.CancelBtn->click();
            });
            SelectRow(form, 1);
            form.EditBtn->click();
        });
    }
}

TEST_F(GoodsMasterFrm, DeleteAskedAnsweredAndRefused)
{
    const struct {
        const char* name;
        int answer;
        bool refuse;
        QStringList left;
    } cases[] = {
        {"Yes deletes the selected rows", vcl::IDYES, false, {u"C"_s}},
        {"No keeps them", vcl::IDNO, false, {u"A"_s, u"B"_s, u"C"_s}},
        {"a refused delete stops with a box", vcl::IDYES, true, {u"A"_s, u"B"_s, u"C"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 商品マスタ"_s);
        for (const QString& id : {u"A"_s, u"B"_s, u"C"_s})
            AddMaster(id, u"n"_s);
        if (c.refuse)
            Exec(u"CREATE TRIGGER refuse BEFORE DELETE ON 商品マスタ BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        boxes_.Answer(c.answer);
        if (c.refuse)
            boxes_.Answer(vcl::IDOK);
        QStringList shown;
        OpenWindow([&](TGoodsMasterForm& form) {
            form.StockGrid->SetSelection({0, 1, form.StockGrid->ColCount() - 1, 2});
            form.DeleteBtn->click();
            shown = ShownIDs(form);
        });
        if (c.refuse) {
            Exec(u"DROP TRIGGER refuse"_s);
            EXPECT_EQ(boxes_.Last().text.section(u'\n', 0, 0), u"商品マスタ削除処理に失敗しました"_s);
        }
        EXPECT_EQ(shown, c.left);
    }
}

TEST_F(GoodsMasterFrm, PickModeFromTheWarehousingButton)
{
    AddMaster(u"AB-1"_s, u"ペン"_s);
    AddMaster(u"AC-2"_s, u"定規"_s);
    WarehousingForm->ManageMode = 2;
    std::vector<bool> enabled;
    modal_.On<TGoodsMasterForm>([&](TGoodsMasterForm& form) {
        for (TButton* b : {form.AddBtn, form.EditBtn, form.DeleteBtn, form.CSVInputBtn, form.CSVOutputBtn})
            enabled.push_back(b->isEnabled());
        EXPECT_TRUE(form.SelectBtn->isVisible());
        const TRect r = form.StockGrid->CellRect(1, 2);
        SelectRow(form, 2);
        QTest::mouseDClick(form.StockGrid->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
    });
    WarehousingForm->GoodsMasterRefBtn->click();
    EXPECT_EQ(enabled, std::vector<bool>(5, false));
    EXPECT_EQ(WarehousingForm->GoodsIDEdit->text(), u"AC-2"_s);
    EXPECT_TRUE(GoodsMasterForm->SelectBtn->isHidden());
}

TEST_F(GoodsMasterFrm, RepaintedPhotoCellsKeepTheImageCountBounded)
{
    const QString folder = ProjectFolder() + u"/IMAGE/000"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder + u"/p.jpg"_s, "JPG"));
    AddMaster(u"AB-1"_s, u"ペン"_s, u"NULL"_s, u"写真１, 写真２"_s, u"'000\\p.jpg', '000\\p.jpg'"_s);
    int before = -1;
    int after = -1;
    OpenWindow([&](TGoodsMasterForm& form) {
        form.StockGrid->Repaint();
        before = form.HeldImageCount();
        for (int i = 0; i < 1000; ++i)
            form.StockGrid->Repaint();
        after = form.HeldImageCount();
    });
    EXPECT_LE(after, before + 2);
    EXPECT_LE(after, 2);
}

} // namespace

TEST_F(GoodsMasterFrm, TheFirstRecordOfAnEmptyMasterShowsFromTheFirstColumn)
{
    int leftCol = -1;
    OpenWindow([&](TGoodsMasterForm& form) {
        modal_.On<TGoodsMasterEditForm>([](TGoodsMasterEditForm& edit) {
            QTest::keyClicks(edit.GoodsIDEdit, u"g-100"_s);
            edit.TradeNameEdit->SetText(u"鉛筆"_s);
            edit.OKBtn->click();
        });
        form.AddBtn->click();
        leftCol = form.StockGrid->LeftCol();
    });
    EXPECT_EQ(leftCol, 0);
}
