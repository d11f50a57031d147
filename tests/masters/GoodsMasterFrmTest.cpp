// The goods master window and its edit form, opened from the main window's menu item (and in
// pick mode from the warehousing form's button), pressed through their real controls on a
// project made from the template.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "masters/GoodsMasterEditFrm.h"
#include "exchange/ImportForms.h"
#include "foundation/TSCommonLib.h"
#include "model/DisplaySettingsReset.h"
#include "model/FldDef.h"
#include "platform/shell/FilePicker.h"
#include "tests/support/GridDrag.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"
#include "tests/masters/GoodsMasterWindow.h"
#include "tests/support/AnotherCopy.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopedValueRollback>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using masters_testing::GoodsMasterFrm;

// Opens the window anew for each case over the same four records. Goods IDs match from their
// beginning: "ab" typed becomes "AB" and finds AB-1, but neither XAB, which holds AB further in,
// nor ab-2, whose stored ID is lower case. The other fields used here match anywhere in the text.
TEST_F(GoodsMasterFrm, SearchFieldsFilterByPrefixContainsAndAnd)
{
    AddMaster(u"AB-1"_s, u"赤いペン"_s);
    AddMaster(u"ab-2"_s, u"鉛筆"_s);
    AddMaster(u"XAB"_s, u"ペン立て"_s);
    // The extra values go in as SQL text, so a string brings its own quotes and a missing price is
    // written as NULL.
    AddMaster(u"AC-9"_s, u"青いペン"_s, u"NULL"_s, u"保管場所"_s, u"'棚1'"_s);
    const struct {
        const char* name;
        int field; // index of the search field
        QString typed;
        // A second search field to fill before the search; -1 when the case uses one field alone.
        int field2;
        QString typed2;
        // Goods IDs expected in list order. An empty list also means that the grid itself must be
        // hidden.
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
            // The second text is set first, so that the one search started below finds both fields
            // filled and has to combine them.
            if (c.field2 >= 0)
                form.SearchEdits[static_cast<std::size_t>(c.field2)]->SetText(c.typed2);
            Search(form.SearchEdits[static_cast<std::size_t>(c.field)], c.typed);
            shown = ShownIDs(form);
            hidden = form.StockGrid->isHidden();
            // Cases with matches end here; the button checks below are for the hidden grid.
            if (!hidden)
                return;
            // The buttons stay enabled with nothing listed, so each click has to be met with a box
            // instead of acting on a row. Both answers are queued before the clicks, because a box
            // is answered while the click is still running.
            EXPECT_TRUE(form.EditBtn->isEnabled());
            boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK);
            form.EditBtn->click();
            form.DeleteBtn->click();
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(hidden, c.shown.isEmpty());
        if (hidden) {
            // The count covers all boxes since the test began, so this also proves that the cases
            // with matches opened none.
            ASSERT_EQ(boxes_.Shown().size(), 2u);
            for (const auto& box : boxes_.Shown())
                EXPECT_EQ(box.text, u"商品マスタが一件も表示されていません。"_s);
        }
    }
}

// Three clicks on the purchase price title walk through the sort states: ascending, descending,
// none. P2 has no price, which shows where empty cells go.
TEST_F(GoodsMasterFrm, TitleClicksSortAscendingDescendingThenNone)
{
    AddMaster(u"P1"_s, u"a"_s, u"1200"_s);
    AddMaster(u"P2"_s, u"b"_s);
    AddMaster(u"P3"_s, u"c"_s, u"300"_s);
    QStringList titles;
    std::vector<QStringList> orders;
    OpenWindow([&](TGoodsMasterForm& form) {
        // ColOf turns a field's index into the grid column it is shown in, so the test does not
        // depend on the display order.
        const int col = ColOf(form, 5);
        // Row 0 holds the titles, so row 1 is the first record. The cell has a thousands
        // separator, which the sort must see through.
        EXPECT_EQ(form.StockGrid->GetCells(col, 1), u"1,200"_s);
        for (int click = 0; click < 3; ++click) {
            ClickTitle(form, col);
            // The title cell carries the sort mark in front of the name, so its text is taken
            // after each click together with the order.
            titles << form.StockGrid->GetCells(col, 0);
            orders.push_back(ShownIDs(form));
        }
    });
    const QString title = DSets[dfPurchase].GetDispName();
    EXPECT_EQ(titles, (QStringList{u"▽"_s + title, u"△"_s + title, title}));
    // Compared as text, "1,200" would come before "300". P3 ahead of P1 is therefore possible only
    // when the cells are compared as numbers.
    EXPECT_EQ(orders[0], (QStringList{u"P2"_s, u"P3"_s, u"P1"_s})) << "1,200 read as 1200, empty first";
    EXPECT_EQ(orders[1], (QStringList{u"P1"_s, u"P3"_s, u"P2"_s}));
    // The third click removes the mark but does not bring back the order P1, P2, P3 in which the
    // records were added; the rows stay as the descending sort left them.
    EXPECT_EQ(orders[2], orders[1]) << "no sort leaves the order";
}

// The new record's name does not match the search text, yet it must be listed after saving, so
// that the person sees what was just added.
TEST_F(GoodsMasterFrm, AddUnderAFilterAppendsTheSavedRecord)
{
    AddMaster(u"AB-1"_s, u"ペン"_s);
    QStringList shown;
    OpenWindow([&](TGoodsMasterForm& form) {
        Search(form.SearchEdits[1], u"ペン"_s);
        // The handler has to be registered before the button is clicked: the edit form runs
        // modally inside that click, and the click returns only when the form has closed.
        modal_.On<TGoodsMasterEditForm>([](TGoodsMasterEditForm& edit) {
            // Sent as key presses in lower case; the list and the stored row below both have ZZ-9.
            QTest::keyClicks(edit.GoodsIDEdit, u"zz-9"_s);
            edit.TradeNameEdit->SetText(u"消しゴム"_s);
            edit.StockingFeeEdit->SetText(u"1250"_s);
            edit.OKBtn->click();
        });
        form.AddBtn->click();
        shown = ShownIDs(form);
        // The added record becomes the selected row, and it is the last one. RowCount includes the
        // title row, hence the minus one.
        EXPECT_EQ(form.StockGrid->Row(), form.StockGrid->RowCount() - 1);
    });
    EXPECT_EQ(shown, (QStringList{u"AB-1"_s, u"ZZ-9"_s}));
    // The price is stored as a plain number, without the separator that the form and the grid
    // show.
    EXPECT_EQ(Rows(u"SELECT 商品名, 仕入 FROM 商品マスタ WHERE 商品ID = 'ZZ-9'"_s),
              (std::vector<QStringList>{{u"消しゴム"_s, u"1250"_s}}));
}

// Characters the store holds as look-alikes ("〜" as "～") are saved as the store gives them
// back: the inputs, the list and the stored row all hold the look-alikes.
TEST_F(GoodsMasterFrm, AnAddedRecordWithLookAlikesIsSavedAndListedAsTheStoreGivesItBack)
{
    AddMaster(u"AB-1"_s, u"ペン"_s);
    QStringList shown;
    QString tradeNameListed;
    QString inputAfter;
    OpenWindow([&](TGoodsMasterForm& form) {
        modal_.On<TGoodsMasterEditForm>([&](TGoodsMasterEditForm& edit) {
            edit.GoodsIDEdit->SetText(u"W〜1"_s);
            edit.TradeNameEdit->SetText(u"10〜20cm−5—‖"_s);
            edit.OKBtn->click();
            // Read after the save but inside the handler, while the form can still be reached:
            // saving must have put the replaced characters into the input too.
            inputAfter = edit.TradeNameEdit->Text();
        });
        form.AddBtn->click();
        shown = ShownIDs(form);
        // AB-1 is in row 1, so the added record is in row 2.
        tradeNameListed = form.RecordOfRow(2)->TradeName;
    });
    // Replacing a look-alike is not an error and is not reported, unlike a character the store
    // cannot hold at all.
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(inputAfter, u"10～20cm－5―∥"_s);
    EXPECT_EQ(shown, (QStringList{u"AB-1"_s, u"W～1"_s}));
    EXPECT_EQ(tradeNameListed, u"10～20cm－5―∥"_s);
    // Selects the new row by what it is not. A query by its goods ID would have to choose one of
    // the two spellings and would find nothing if the other were stored.
    EXPECT_EQ(Rows(u"SELECT 商品ID, 商品名 FROM 商品マスタ WHERE 商品ID <> 'AB-1'"_s),
              (std::vector<QStringList>{{u"W～1"_s, u"10～20cm－5―∥"_s}}));
}

// Each case presses OK on input that must not be saved, then checks three things: the form stays
// open, the box names the reason, and neither the list nor the number of stored rows has changed.
TEST_F(GoodsMasterFrm, EditFormRefusesAndReportsWithoutChangingTheRecord)
{
    AddMaster(u"AB-1"_s, u"ペン"_s, u"100"_s);
    const struct {
        const char* name;
        // True goes through the add button and fills in a goods ID; false edits the one existing
        // record and leaves its ID alone.
        bool add;
        QString id;
        QString tradeName;
        // Makes the database refuse the update, so that the input passes the form's own checks and
        // the write itself fails.
        bool trigger;
        QString message;
    } cases[] = {
        {"blank goods ID", true, u"   "_s, u"x"_s, false, DSets[dfGoodsID].GetDispName() + u"が入力されていません"_s},
        {"empty trade name", true, u"N-1"_s, u""_s, false, DSets[dfTradeName].GetDispName() + u"が入力されていません"_s},
        {"duplicate goods ID", true, u"AB-1"_s, u"x"_s, false,
         u"商品マスタには、%1[AB-1]が既に存在します。"_s.arg(DSets[dfGoodsID].GetDispName())},
        {"save refused by the engine", false, {}, u"変更"_s, true, u"商品マスタの更新に失敗しました。"_s},
        // The store holds CP932: "X?1" would be stored for both, and "?" in the name.
        {"a goods ID the store cannot hold", true, u"X😀1"_s, u"x"_s, false,
         u"[%1]の「😀」は保存できない文字です。\n別の文字に置き換えてください。"_s.arg(DSets[dfGoodsID].GetDispName())},
        {"a trade name the store cannot hold", false, {}, u"絵😀한글€ß𠀋"_s, false,
         u"[%1]の「😀한글€ß𠀋」は保存できない文字です。\n別の文字に置き換えてください。"_s.arg(DSets[dfTradeName].GetDispName())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger aborts every UPDATE of the master table. It is dropped right after the
        // window closes, or it would still refuse updates in the cases that follow.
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
                // Has to be read before Cancel is pressed, since Cancel closes the form whatever
                // OK did.
                stayedOpen = edit.isVisible();
                edit.CancelBtn->click();
            });
            if (c.add) {
                form.AddBtn->click();
            } else {
                SelectRow(form, 1);
                form.EditBtn->click();
            }
            // Read while the window is still open: a refused "変更" must not have reached the record
            // that the list holds in memory.
            tradeNameAfter = form.RecordOfRow(1)->TradeName;
        });
        if (c.trigger)
            Exec(u"DROP TRIGGER refuse"_s);
        EXPECT_TRUE(stayedOpen);
        // Only the beginning is compared, so a box may add details after the message. The full
        // text is printed on failure.
        EXPECT_TRUE(boxes_.Last().text.startsWith(c.message)) << boxes_.Last().text.toStdString();
        EXPECT_EQ(tradeNameAfter, u"ペン"_s) << "the list shows only stored values";
        // One row means that none of the refused additions was written.
        EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM 商品マスタ"_s).front().front(), u"1"_s);
    }
}

// The tax has to follow the price as it is entered, and the price has to be formatted when its
// field is left.
TEST_F(GoodsMasterFrm, PurchaseTaxFollowsThePriceByTheProjectsRounding)
{
    AddMaster(u"AB-1"_s, u"ペン"_s);
    // Ten percent with no decimals in the tax. 1,255 then gives 125.5, which falls exactly between
    // two whole values and so depends on the rounding type.
    RateInf.RATE01 = u"10"_s;
    RateInf.RATEACCURACY01 = 0;
    const struct {
        // The expected values show the types apart: 125.5 becomes 125 with type 0 and 126 with
        // types 1 and 2. The 1.2345 from a price of 12.345 becomes 1 with type 2, so type 2 rounds
        // to the nearest value and does not always go up.
        int rateType;
        QString price;
        QString tax;
        // The price after its field has been left: with separators, and with 12.345 reduced to
        // 12.34.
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
                // Typed, then replaced by a paste (a comma cannot be typed).
                edit.StockingFeeEdit->setFocus();
                QTest::keyClicks(edit.StockingFeeEdit, u"1"_s);
                // Selecting everything makes the paste or the Delete key replace the typed "1"
                // instead of adding to it.
                edit.StockingFeeEdit->selectAll();
                // An empty text cannot stand for a paste, so the empty price is made by deleting.
                // The tax must become empty as well, not 0.
                if (c.price.isEmpty()) {
                    QTest::keyClick(edit.StockingFeeEdit, Qt::Key_Delete);
                } else {
                    QApplication::clipboard()->setText(c.price);
                    QTest::keyClick(edit.StockingFeeEdit, Qt::Key_V, Qt::ControlModifier);
                }
                // Checked before the focus moves on, so the tax must have followed the change of
                // text itself and not the leaving of the field.
                EXPECT_EQ(edit.StockingTaxEdit->Text(), c.tax);
                edit.PlannedPriceEdit->setFocus();
                // The leave handler is called directly, because the window is not made active here
                // and Qt delivers focus events only within an active window.
                edit.DecimalPointModificationMoneyExit(edit.StockingFeeEdit);
                EXPECT_EQ(edit.StockingFeeEdit->Text(), c.shownPrice);
                // Cancelled, so that every case starts from the record as it was added.
                edit.CancelBtn->click();
            });
            SelectRow(form, 1);
            form.EditBtn->click();
        });
    }
}

// The stored tax is 80, while ten percent of the price would be 100. A tax worked out again
// without need therefore shows up at once as 100.
TEST_F(GoodsMasterFrm, ThePurchaseTaxFollowsOnlyAPriceThePersonChanges)
{
    // A record taken in at a reduced 8 % in a 10 % shop; the tax rounded up to whole yen.
    const QScopedValueRollback rate(RateInf.RATE01, u"10"_s);
    // QScopedValueRollback puts the shared rate settings back when the test ends, also when a
    // failed ASSERT leaves it early.
    const QScopedValueRollback rounding(RateInf.RATETYP01, 1);
    const QScopedValueRollback decimals(RateInf.RATEACCURACY01, 0);
    // The ways a person can touch the price: two that end at the old value and two that end at a
    // new one.
    enum class Road { Retyped, TypedAndUndone, CutOnLeaving, NewPrice };
    const struct {
        const char* name;
        Road road;
        bool reflect; // 商品マスタ保存して在庫情報にも反映, else 商品マスタに保存
        QString fee, tax; // as the form shows them before the save
        QString stored;   // 仕入|仕入税 of the master, and of its stock rows after a reflect
    } cases[] = {
        {"retyped as it stands", Road::Retyped, false, u"1,000"_s, u"80"_s, u"1000|80"_s},
        {"a digit typed and undone", Road::TypedAndUndone, false, u"1,000"_s, u"80"_s, u"1000|80"_s},
        {"a digit typed and undone, reflected", Road::TypedAndUndone, true, u"1,000"_s, u"80"_s, u"1000|80"_s},
        {"cut on leaving", Road::CutOnLeaving, false, u"2,000"_s, u"200"_s, u"2000|200"_s},
        {"cut on leaving, reflected", Road::CutOnLeaving, true, u"2,000"_s, u"200"_s, u"2000|200"_s},
        {"a new price", Road::NewPrice, false, u"2,000"_s, u"200"_s, u"2000|200"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 商品マスタ"_s);
        // Stock rows are a table of their own and are cleared separately, so that a row reflected
        // in one case is not taken for the result of the next.
        Exec(u"DELETE FROM 在庫データ WHERE 商品ID = 'AB-1'"_s);
        AddMaster(u"AB-1"_s, u"ペン"_s, u"1000"_s, u"仕入税, 予定価格"_s, u"80, 1500"_s);
        // The stock row starts at 900 and 72, different from the master, so the final check can
        // tell a row that was written from one left alone.
        AddStock(u"S001"_s, u"商品ID, 仕入, 仕入税"_s, u"'AB-1', 900, 72"_s);
        OpenWindow([&](TGoodsMasterForm& form) {
            modal_.On<TGoodsMasterEditForm>([&](TGoodsMasterEditForm& edit) {
                // Without an active window the focus events would not arrive, and neither the
                // selection on entering nor the formatting on leaving would take place.
                QApplication::setActiveWindow(&edit);
                edit.StockingFeeEdit->setFocus(); // entered: the whole text selected
                switch (c.road) {
                case Road::Retyped:
                    QTest::keyClicks(edit.StockingFeeEdit, u"1000"_s);
                    break;
                case Road::TypedAndUndone:
                    // End drops the selection and puts the cursor behind the last digit; otherwise
                    // the 5 would replace the whole price.
                    QTest::keyClick(edit.StockingFeeEdit, Qt::Key_End);
                    QTest::keyClicks(edit.StockingFeeEdit, u"5"_s);
                    QTest::keyClick(edit.StockingFeeEdit, Qt::Key_Z, Qt::ControlModifier);
                    break;
                case Road::CutOnLeaving:
                    // Rounded up to whole yen, the tax of 2000.001 is 200.0001 and so 201. Leaving
                    // the field cuts the price to 2,000, and the tax must then be worked out again
                    // as 200 to fit the price that is saved.
                    QTest::keyClicks(edit.StockingFeeEdit, u"2000.001"_s);
                    break;
                case Road::NewPrice:
                    QTest::keyClicks(edit.StockingFeeEdit, u"2000"_s);
                    break;
                }
                // Moving the focus away ends the entry of the price: the cut and the separators
                // are applied here, before both fields are read.
                edit.PlannedPriceEdit->setFocus();
                EXPECT_EQ(edit.StockingFeeEdit->Text(), c.fee);
                EXPECT_EQ(edit.StockingTaxEdit->Text(), c.tax);
                if (c.reflect) {
                    // Saving with reflection asks before it writes to the stock rows, so the Yes
                    // has to be waiting when the button is pressed.
                    boxes_.Answer(vcl::IDYES);
                    edit.SaveAndReflectBtn->click();
                } else {
                    edit.OKBtn->click();
                }
            });
            SelectRow(form, 1);
            form.EditBtn->click();
        });
        EXPECT_EQ(Rows(u"SELECT 仕入, 仕入税 FROM 商品マスタ WHERE 商品ID = 'AB-1'"_s).front().join(u'|'), c.stored);
        // Without reflection the stock row must still hold its own 900 and 72, even when the
        // master has got a new price.
        EXPECT_EQ(Rows(u"SELECT 仕入, 仕入税 FROM 在庫データ WHERE 品番 = 'S001'"_s).front().join(u'|'),
                  c.reflect ? c.stored : u"900|72"_s);
    }
}

// A tax the person types (a reduced rate) stays theirs while the price is typed again as it
// stands or a digit of it is taken back: 追加, 編集, and 商品マスタ保存して在庫情報にも反映
// store it, in the master and in its stock rows; a new price still proposes its tax.
TEST_F(GoodsMasterFrm, ATypedTaxComesBackWithThePriceItWasTypedAt)
{
    const QScopedValueRollback rate(RateInf.RATE01, u"10"_s);
    const QScopedValueRollback rounding(RateInf.RATETYP01, 0);
    const QScopedValueRollback decimals(RateInf.RATEACCURACY01, 2);
    // Add starts from an empty master, Edit saves the master alone, and Reflect writes the stock
    // row too.
    enum class Save { Add, Edit, Reflect };
    // The first key replaces the selected text, so the price passes through 1, 10 and 100 before
    // it is 1000 again. The typed tax has to survive these other prices and come back at the last
    // key.
    const auto retyped = [](TGoodsMasterEditForm& edit) {
        edit.StockingFeeEdit->setFocus(); // entered: the whole text selected
        QTest::keyClicks(edit.StockingFeeEdit, u"1000"_s);
    };
    // Takes the digit back with Backspace, which is an ordinary further edit and not the undo step
    // used in the test above.
    const auto undone = [](TGoodsMasterEditForm& edit) {
        edit.StockingFeeEdit->setFocus();
        QTest::keyClick(edit.StockingFeeEdit, Qt::Key_End);
        QTest::keyClicks(edit.StockingFeeEdit, u"5"_s);
        QTest::keyClick(edit.StockingFeeEdit, Qt::Key_Backspace);
    };
    const struct {
        const char* name;
        Save save;
        // 85 is neither the stored 80 nor the 100 that the rate gives, so the stored result tells
        // which of the three taxes was kept.
        QString tax; // typed
        std::function<void(TGoodsMasterEditForm&)> road;
        QString stored; // 仕入|仕入税 of the master, and of its stock rows after a reflect
    } cases[] = {
        {"追加, the price typed again", Save::Add, u"80"_s, retyped, u"1000|80"_s},
        {"編集, the price typed again", Save::Edit, u"85"_s, retyped, u"1000|85"_s},
        {"編集, a digit of the price taken back", Save::Edit, u"85"_s, undone, u"1000|85"_s},
        {"reflected, the price typed again", Save::Reflect, u"85"_s, retyped, u"1000|85"_s},
        // Controls: a new price proposes its tax; a click through the price changes nothing.
        {"編集, a new price", Save::Edit, u"85"_s,
         [](TGoodsMasterEditForm& edit) {
             edit.StockingFeeEdit->setFocus();
             QTest::keyClicks(edit.StockingFeeEdit, u"2000"_s);
         },
         u"2000|200"_s},
        {"編集, a click through the price", Save::Edit, u"85"_s,
         [](TGoodsMasterEditForm& edit) { edit.StockingFeeEdit->setFocus(); }, u"1000|85"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 商品マスタ"_s);
        Exec(u"DELETE FROM 在庫データ WHERE 商品ID = 'AB-1'"_s);
        // An added AB-1 would be refused as a duplicate if the record were already there, so the
        // add case starts without one.
        if (c.save != Save::Add) {
            AddMaster(u"AB-1"_s, u"ペン"_s, u"1000"_s, u"仕入税"_s, u"80"_s);
            AddStock(u"S001"_s, u"商品ID, 仕入, 仕入税"_s, u"'AB-1', 1000, 80"_s);
        }
        OpenWindow([&](TGoodsMasterForm& form) {
            modal_.On<TGoodsMasterEditForm>([&](TGoodsMasterEditForm& edit) {
                QApplication::setActiveWindow(&edit);
                if (c.save == Save::Add) {
                    QTest::keyClicks(edit.GoodsIDEdit, u"AB-1"_s);
                    edit.TradeNameEdit->SetText(u"ペン"_s);
                    edit.StockingFeeEdit->setFocus();
                    QTest::keyClicks(edit.StockingFeeEdit, u"1000"_s);
                    // A price in a new record first proposes its own tax, 10 % of 1000. The typed
                    // 80 below then replaces a proposal, not an empty field.
                    ASSERT_EQ(edit.StockingTaxEdit->Text(), u"100"_s);
                }
                // The tax is typed while the price stands at 1000; that is the price it has to
                // come back with.
                edit.StockingTaxEdit->setFocus();
                QTest::keyClicks(edit.StockingTaxEdit, c.tax);
                // Touches the price after the tax was typed. The order matters: the other way
                // round, the typed tax would simply be the last word.
                c.road(edit);
                edit.PlannedPriceEdit->setFocus();
                if (c.save == Save::Reflect) {
                    boxes_.Answer(vcl::IDYES);
                    edit.SaveAndReflectBtn->click();
                } else {
                    edit.OKBtn->click();
                }
            });
            if (c.save == Save::Add) {
                form.AddBtn->click();
            } else {
                SelectRow(form, 1);
                form.EditBtn->click();
            }
        });
        const auto master = Rows(u"SELECT 仕入, 仕入税 FROM 商品マスタ WHERE 商品ID = 'AB-1'"_s);
        // Checked first and fatally, because front() on an empty result is undefined.
        ASSERT_EQ(master.size(), 1u);
        EXPECT_EQ(master.front().join(u'|'), c.stored);
        if (c.save == Save::Reflect) {
            EXPECT_EQ(Rows(u"SELECT 仕入, 仕入税 FROM 在庫データ WHERE 品番 = 'S001'"_s).front().join(u'|'), c.stored);
        }
    }
}

// 「１０００」 or 「１，０００」 pasted into the edit form's 仕入 is 1,000 with its tax, as stored.
TEST_F(GoodsMasterFrm, APricePastedInFullWidthDigitsIsTheNumberItShows)
{
    const QScopedValueRollback rate(RateInf.RATE01, u"10"_s);
    const QScopedValueRollback rounding(RateInf.RATETYP01, 0);
    const QScopedValueRollback decimals(RateInf.RATEACCURACY01, 2);
    const struct {
        const char* name;
        QString pasted;
    } cases[] = {
        {"full-width", u"１０００"_s},
        {"full-width with a full-width separator", u"１，０００"_s},
        {"half-width", u"1,000"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds AB-1 itself, so the record of the case before has to go first or the save
        // would be refused as a duplicate.
        Exec(u"DELETE FROM 商品マスタ"_s);
        OpenWindow([&](TGoodsMasterForm& form) {
            modal_.On<TGoodsMasterEditForm>([&](TGoodsMasterEditForm& edit) {
                QApplication::setActiveWindow(&edit);
                QTest::keyClicks(edit.GoodsIDEdit, u"AB-1"_s);
                edit.TradeNameEdit->SetText(u"ペン"_s);
                edit.StockingFeeEdit->setFocus();
                QApplication::clipboard()->setText(c.pasted);
                QTest::keyClick(edit.StockingFeeEdit, Qt::Key_V, Qt::ControlModifier);
                // The tax is read directly after the paste, so the full-width text must already
                // count as a number before leaving the field rewrites it.
                EXPECT_EQ(edit.StockingTaxEdit->Text(), u"100"_s);
                edit.PlannedPriceEdit->setFocus();
                EXPECT_EQ(edit.StockingFeeEdit->Text(), u"1,000"_s);
                edit.OKBtn->click();
            });
            form.AddBtn->click();
        });
        EXPECT_EQ(Rows(u"SELECT 仕入, 仕入税 FROM 商品マスタ WHERE 商品ID = 'AB-1'"_s),
                  (std::vector<QStringList>{{u"1000"_s, u"100"_s}}));
    }
    // The clipboard belongs to the application and outlives the test; emptied, it cannot feed a
    // paste in a later one.
    QApplication::clipboard()->clear();
}

// Covers the question before a delete and both ways it can end without deleting: the person says
// No, or the database refuses.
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
        // Refuses the delete of any row, so here the very first selected row already fails.
        if (c.refuse)
            Exec(u"CREATE TRIGGER refuse BEFORE DELETE ON 商品マスタ BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        // Answers are used in the order they are queued: this one is for the question, the next
        // for the error box that a refused delete opens.
        boxes_.Answer(c.answer);
        if (c.refuse)
            boxes_.Answer(vcl::IDOK);
        QStringList shown;
        OpenWindow([&](TGoodsMasterForm& form) {
            // Left, top, right, bottom: all columns of rows 1 and 2, which are A and B. C lies
            // outside and must remain in every case.
            form.StockGrid->SetSelection({0, 1, form.StockGrid->ColCount() - 1, 2});
            form.DeleteBtn->click();
            shown = ShownIDs(form);
        });
        if (c.refuse) {
            Exec(u"DROP TRIGGER refuse"_s);
            // Only the first line is compared, as the box may give more about the failure below
            // it.
            EXPECT_EQ(boxes_.Last().text.section(u'\n', 0, 0), u"商品マスタ削除処理に失敗しました"_s);
        }
        EXPECT_EQ(shown, c.left);
    }
}

// The delete of the selected rows is one write: a row another copy of the program deleted since
// the window showed it is gone as the person wanted, and a row the engine refuses keeps every
// selected row.
TEST_F(GoodsMasterFrm, TheSelectedRowsAreDeletedAllOrNone)
{
    const struct {
        const char* name;
        // Run after the window has read its list, so the window still shows a row that is already
        // gone from the table.
        QString other;   // what another copy does while the window shows the rows
        QString refused; // the goods ID whose delete the engine refuses; empty: none
        QStringList left;
    } cases[] = {
        {"another copy deleted a selected row", u"DELETE FROM 商品マスタ WHERE 商品ID='B'"_s, {}, {u"D"_s}},
        {"the last selected row refused", {}, u"C"_s, {u"A"_s, u"B"_s, u"C"_s, u"D"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 商品マスタ"_s);
        for (const QString& id : {u"A"_s, u"B"_s, u"C"_s, u"D"_s})
            AddMaster(id, u"n"_s);
        // The WHEN clause limits the refusal to one goods ID. With C refused, A and B can be
        // deleted first, and the test shows that those deletes are taken back.
        if (!c.refused.isEmpty())
            Exec(u"CREATE TRIGGER refuse BEFORE DELETE ON 商品マスタ WHEN OLD.商品ID='%1' "
                 u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s.arg(c.refused));
        // Boxes add up over the cases, so the number before each one is kept for the comparison
        // below.
        const size_t shown = boxes_.Shown().size();
        boxes_.Answer(vcl::IDYES);
        if (!c.refused.isEmpty())
            boxes_.Answer(vcl::IDOK);
        QStringList left;
        OpenWindow([&](TGoodsMasterForm& form) {
            // Makes sure that all four rows were read before the other copy deletes one; otherwise
            // the case would not test a list that is out of date.
            ASSERT_EQ(ShownIDs(form), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
            if (!c.other.isEmpty())
                testing_support::InAnotherCopy(c.other);
            // Rows 1 to 3, that is A, B and C; D is never selected.
            form.StockGrid->SetSelection({0, 1, form.StockGrid->ColCount() - 1, 3});
            form.DeleteBtn->click();
            left = ShownIDs(form);
        });
        if (!c.refused.isEmpty()) {
            Exec(u"DROP TRIGGER refuse"_s);
            EXPECT_EQ(boxes_.Last().text.section(u'\n', 0, 0), u"商品マスタ削除処理に失敗しました"_s);
        }
        // One box is the question, the second the report of the refusal. The row that another copy
        // had deleted must not cause a box of its own.
        EXPECT_EQ(boxes_.Shown().size(), shown + (c.refused.isEmpty() ? 1 : 2));
        EXPECT_EQ(left, c.left);
        QStringList stored;
        for (const QStringList& row : Rows(u"SELECT 商品ID FROM 商品マスタ ORDER BY 商品ID"_s))
            stored << row.front();
        // The list and the table are compared with the same expectation, so neither can have lost
        // a row that the other still has.
        EXPECT_EQ(stored, c.left);
    }
}

// In pick mode the window only serves to choose: the buttons that change or transfer records are
// disabled, and a double click hands the row's goods ID to the warehousing form.
TEST_F(GoodsMasterFrm, PickModeFromTheWarehousingButton)
{
    AddMaster(u"AB-1"_s, u"ペン"_s);
    AddMaster(u"AC-2"_s, u"定規"_s);
    // Sets the mode directly; it is the value that pressing 入庫 gives, as the next test checks.
    WarehousingForm->ManageMode = 2;
    std::vector<bool> enabled;
    modal_.On<TGoodsMasterForm>([&](TGoodsMasterForm& form) {
        for (TButton* b : {form.AddBtn, form.EditBtn, form.DeleteBtn, form.CSVInputBtn, form.CSVOutputBtn})
            enabled.push_back(b->isEnabled());
        EXPECT_TRUE(form.SelectBtn->isVisible());
        // Column 1 of row 2, which is AC-2. Not being the first row, it shows that the row under
        // the mouse was picked and not simply the top one.
        const TRect r = form.StockGrid->CellRect(1, 2);
        SelectRow(form, 2);
        // The event goes to the viewport, the widget inside a Qt scroll area that receives the
        // mouse; the few pixels added keep the point off the cell's border.
        QTest::mouseDClick(form.StockGrid->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
    });
    WarehousingForm->GoodsMasterRefBtn->click();
    EXPECT_EQ(enabled, std::vector<bool>(5, false));
    EXPECT_EQ(WarehousingForm->GoodsIDEdit->text(), u"AC-2"_s);
    // The button must be hidden again once the window has closed, because the same form object can
    // still be reached afterwards.
    EXPECT_TRUE(GoodsMasterForm->SelectBtn->isHidden());
}

// A double click acts on the row under the mouse: on a column title it neither opens the edit
// form for the selected row (an edit form shown would fail the test) nor, in pick mode, picks
// that row and closes the window.
TEST_F(GoodsMasterFrm, ADoubleClickOnATitleNeitherEditsNorPicks)
{
    AddMaster(u"AB-1"_s, u"ペン"_s);
    AddMaster(u"AC-2"_s, u"定規"_s);
    const struct {
        const char* name;
        bool pick;
    } cases[] = {{"from the main window's menu", false}, {"in pick mode from the warehousing form", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool stillOpen = false;
        QString picked;
        const auto doubleClickTitle = [&](TGoodsMasterForm& form) {
            // Clears what an earlier pick may have left, so that an empty value at the end really
            // means that nothing was picked here.
            form.SelectGoodsID.clear();
            // Row 2 is selected on purpose: an action that used the selection instead of the mouse
            // position would pick AC-2 or open its edit form.
            SelectRow(form, 2);
            const TRect title = form.StockGrid->CellRect(1, 0);
            QTest::mouseDClick(form.StockGrid->viewport(), Qt::LeftButton, {}, QPoint(title.Left + 5, title.Top + 5));
            // mrNone means that nothing has asked the modal window to close. It has to be read
            // before Cancel below sets a result.
            stillOpen = form.ModalResult() == mrNone;
            picked = form.SelectGoodsID;
            // Closes the window only if the double click has not already done so.
            if (form.isVisible())
                form.CancelBtn->click();
        };
        if (!c.pick) {
            OpenWindow(doubleClickTitle);
        } else {
            // Uses the real button to enter the mode, and the check below stops the test if that
            // did not work.
            WarehousingForm->WarehousingManagementBtn->click();
            ASSERT_EQ(WarehousingForm->ManageMode, 2) << "入庫 pressed";
            // Compared afterwards, so the check holds whatever the field contained before.
            const QString before = WarehousingForm->GoodsIDEdit->text();
            modal_.On<TGoodsMasterForm>(doubleClickTitle);
            WarehousingForm->GoodsMasterRefBtn->click();
            EXPECT_EQ(WarehousingForm->GoodsIDEdit->text(), before) << "the warehousing form takes no goods ID";
        }
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(picked.toStdString(), "") << "nothing picked";
    }
}

// Painting a photo cell needs an image, and the window keeps count of those it holds. The count
// must depend on the cells shown, not on how often they are painted.
TEST_F(GoodsMasterFrm, RepaintedPhotoCellsKeepTheImageCountBounded)
{
    const QString folder = ProjectFolder() + u"/IMAGE/000"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder + u"/p.jpg"_s, "JPG"));
    // Stored photo paths are relative to the project's IMAGE folder and use a backslash, written
    // doubled in C++. Both photo columns name the same file, so the row has two photo cells.
    AddMaster(u"AB-1"_s, u"ペン"_s, u"NULL"_s, u"写真１, 写真２"_s, u"'000\\p.jpg', '000\\p.jpg'"_s);
    int before = -1;
    int after = -1;
    OpenWindow([&](TGoodsMasterForm& form) {
        // Painted once before counting, so that the first count already includes what the visible
        // cells need.
        form.StockGrid->Repaint();
        before = form.HeldImageCount();
        for (int i = 0; i < 1000; ++i)
            form.StockGrid->Repaint();
        after = form.HeldImageCount();
    });
    // An image held for every paint would bring the count to a thousand or more; the second check
    // caps it at one for each of the two photo cells.
    EXPECT_LE(after, before + 2);
    EXPECT_LE(after, 2);
}

TEST_F(GoodsMasterFrm, DraggingADataRowScrollsTheGrid)
{
    // Thirty rows give the grid something to scroll. The numbers are padded to two digits, D00 to
    // D29.
    for (int i = 0; i < 30; ++i)
        AddMaster(u"D%1"_s.arg(i, 2, 10, QChar(u'0')), u"品"_s);
    const struct {
        const char* name;
        int pressCol;
        int pressRow; // the top row is 4 when the press comes
        // Every distance is measured from the press, not from the move before. Thus 130 twice is
        // the mouse held at one place, and each of the two moves scrolls two rows: from 4 to 6,
        // then to 8.
        std::vector<int> moves; // vertical distances from the press, one mouse move each
        int top;                // the top row after the moves
    } cases[] = {
        {"two rows down, twice while held there", 1, 5, {5, 130, 130}, 8},
        {"above the start point scrolls up", 1, 5, {-5, -70}, 3},
        {"never above the first data row", 1, 7, {-5, -190, -190}, 1},
        {"less than the threshold starts no drag", 1, 5, {2}, 4},
        {"a press in the first column starts no drag", 0, 5, {-5, -70}, 4},
        {"over the title row the drag is not accepted", 1, 5, {5, -400}, 4},
    };
    OpenWindow([&](TGoodsMasterForm& form) {
        XnsGrid& grid = *form.StockGrid;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // All cases share one window, so the top row is put back before each of them.
            grid.SetTopRow(4);
            // Taken after the scroll, because the place of a row on the screen depends on the top
            // row.
            const TRect cell = grid.CellRect(c.pressCol, c.pressRow);
            testing_support::DragGrid(grid, QPoint(cell.Left + 10, cell.Top + 20), c.moves);
            EXPECT_EQ(grid.TopRow(), c.top);
        }
    });
}

// Covers how the bytes of a CSV file become rows, and that exceeding a limit gives a box instead
// of a partly filled import dialog.
TEST_F(GoodsMasterFrm, CsvLinesAreCutAtCrLfAndLimitsStopTheRead)
{
    testing_support::TempFolder folder;
    // The leading A is a field too, so as many ",x" as the limit allows make one field too many.
    const QByteArray tooManyFields = QByteArray("A").append(QByteArray(",x").repeated(static_cast<int>(TSCommonLib::CSVFieldsMax)));
    const QByteArray tooLongField = QByteArray("A,").append(QByteArray(static_cast<int>(TSCommonLib::CSVFieldMax) + 1, 'x'));
    // Built from pieces of 101 bytes, a comma and 100 characters. The division rounds down and one
    // piece is added, so the line is longer than the limit whatever its value.
    const QByteArray tooLongLine =
        QByteArray("A").append(QByteArray(",").append(QByteArray(100, 'x')).repeated(static_cast<int>(TSCommonLib::CSVLineMax) / 101 + 1));
    const struct {
        const char* name;
        QByteArray bytes;
        // The header line is included. A line feed inside a quoted field arrives written out as
        // the characters \r\n, with real backslashes, and does not start a new row.
        std::vector<QStringList> rows; // what the import dialog is handed
        int limit;                     // 0: read; else the splitter's answer named in the box
    } cases[] = {
        {"no CR LF at the end keeps the last line", "ID,NAME\r\nA,x\r\nB,y", {{u"ID"_s, u"NAME"_s}, {u"A"_s, u"x"_s}, {u"B"_s, u"y"_s}}, 0},
        {"a CR LF at the end gives no empty row", "ID,NAME\r\nA,x\r\nB,y\r\n", {{u"ID"_s, u"NAME"_s}, {u"A"_s, u"x"_s}, {u"B"_s, u"y"_s}}, 0},
        {"blanks after the last CR LF give no row", "ID,NAME\r\nA,x\r\n  ", {{u"ID"_s, u"NAME"_s}, {u"A"_s, u"x"_s}}, 0},
        {"a line feed alone stays inside its field", "ID,NAME\r\nA,\"x\ny\"", {{u"ID"_s, u"NAME"_s}, {u"A"_s, u"x\\r\\ny"_s}}, 0},
        {"too many fields", "ID\r\n" + tooManyFields, {}, TSCommonLib::CSVTooManyFields},
        {"a field too long", "ID\r\n" + tooLongField, {}, TSCommonLib::CSVFieldTooLong},
        {"a line too long", "ID\r\n" + tooLongLine, {}, TSCommonLib::CSVLineTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Write(u"in.csv"_s, c.bytes);
        // Answers the file choice with the written file, so that no real dialog opens. The path is
        // captured by value and the replacement lasts for one case.
        testing_support::ScopedSeam<shell::FilePicker> picker(
            shell::SetFilePicker, [path](const shell::FilePickRequest&) { return std::optional<QString>(path); });
        std::vector<QStringList> handed;
        bool shown = false;
        // Runs only when the import dialog opens, so shown stays false if the read stopped at a
        // limit. The rows are copied out because the test needs them after the dialog has gone.
        modal_.On<TGoodsMasterInportForm>([&](TGoodsMasterInportForm& import) {
            shown = true;
            for (const auto& row : import.ReadTable)
                handed.emplace_back(row.begin(), row.end());
        });
        const std::size_t boxesBefore = boxes_.Shown().size();
        if (c.limit != 0)
            boxes_.Answer(vcl::IDOK);
        OpenWindow([](TGoodsMasterForm& form) { form.CSVInputBtn->click(); });
        EXPECT_EQ(shown, c.limit == 0);
        EXPECT_EQ(handed, c.rows);
        if (c.limit == 0) {
            EXPECT_EQ(boxes_.Shown().size(), boxesBefore);
            continue;
        }
        ASSERT_EQ(boxes_.Shown().size(), boxesBefore + 1);
        EXPECT_TRUE(boxes_.Last().text.contains(TSCommonLib::CSVLimitText(c.limit))) << boxes_.Last().text.toStdString();
    }
}

// Opening the window sets the widths of its columns, which must not be mistaken for a person's
// drag and written back to the settings.
TEST_F(GoodsMasterFrm, ShowingTheWindowKeepsTheStoredWidthsAndADraggedWidthIsStored)
{
    AddMaster(u"AB-1"_s, u"ペン"_s);
    ASSERT_EQ(Tavrel::ReadGSets(false), 19);
    // Widths derived from the display rank differ from column to column, so a width that ends up
    // at the wrong column is noticed.
    for (DFldStru& def : GSets)
        def.Width = 100 + def.DispRank;
    ASSERT_TRUE(Tavrel::WriteGSets());
    // Ordered by display rank, which is also the order of the grid's columns, so both lists can be
    // compared position by position.
    const auto stored = [this] {
        std::vector<int> widths;
        for (const QStringList& row : Rows(u"SELECT 表示幅 FROM 商品マスタ表示設定 ORDER BY 表示順位"_s))
            widths.push_back(row.front().toInt());
        return widths;
    };
    const std::vector<int> before = stored();
    ASSERT_EQ(before.size(), 19u);
    std::vector<int> shown;
    OpenWindow([&](TGoodsMasterForm& form) {
        for (int c = 0; c < form.StockGrid->ColCount(); ++c)
            shown.push_back(form.StockGrid->ColWidths(c));
        form.StockGrid->SetColWidths(0, 77); // as a drag of the title's edge ends
    });
    EXPECT_EQ(shown, before) << "every column as stored";
    std::vector<int> after = before;
    after[0] = 77;
    EXPECT_EQ(stored(), after) << "only the changed width differs";
}

// Another copy of the program changes the column settings on its own connection while this
// copy's window shows them; this copy then drags one width. Only that column is written: the
// other's change of another column stays, and a width both changed takes this copy's.
TEST_F(GoodsMasterFrm, ADraggedWidthLeavesAnotherCopysColumnSettingsAsTheyAre)
{
    AddMaster(u"AB-1"_s, u"ペン"_s);
    const struct {
        const char* name;
        QString other;
        QStringList stored; // 表示幅 of 商品ID, 表示幅 and 表示名称 of 商品名
    } cases[] = {
        {"this copy alone", {}, {u"77"_s, u"120"_s, u"商品名"_s}},
        {"the other widened 商品名", u"UPDATE 商品マスタ表示設定 SET 表示幅=150 WHERE 項目='商品名'"_s,
         {u"77"_s, u"150"_s, u"商品名"_s}},
        {"the other renamed 商品名", u"UPDATE 商品マスタ表示設定 SET 表示名称='名前' WHERE 項目='商品名'"_s,
         {u"77"_s, u"120"_s, u"名前"_s}},
        {"both changed 商品ID: the later wins", u"UPDATE 商品マスタ表示設定 SET 表示幅=60 WHERE 項目='商品ID'"_s,
         {u"77"_s, u"120"_s, u"商品名"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Tavrel::ReadGSets(true), 1);
        // Fixed starting widths, written before the window opens: 100 for 商品ID and 120 for 商品名, so
        // that 77, 60 and 150 can each be traced to the copy that set them.
        GSets[0].Width = 100;
        GSets[1].Width = 120;
        ASSERT_TRUE(Tavrel::WriteGSets());
        OpenWindow([&](TGoodsMasterForm& form) {
            // Comes after the window has read its settings, so what this copy holds in memory is
            // out of date when the drag is stored.
            if (!c.other.isEmpty())
                testing_support::InAnotherCopy(c.other);
            // GridCol gives the grid column in which this setting is shown, so the drag hits 商品ID
            // wherever it stands.
            form.StockGrid->SetColWidths(GSets[0].GridCol, 77); // as a drag of the title's edge ends
        });
        const auto width = [this](const QString& item) {
            return Rows(u"SELECT 表示幅, 表示名称 FROM 商品マスタ表示設定 WHERE 項目='%1'"_s.arg(item));
        };
        // Fatal checks, as the indexing below needs exactly one row for each item.
        ASSERT_EQ(width(u"商品ID"_s).size(), 1u);
        ASSERT_EQ(width(u"商品名"_s).size(), 1u);
        EXPECT_EQ((QStringList{width(u"商品ID"_s)[0][0], width(u"商品名"_s)[0][0], width(u"商品名"_s)[0][1]}), c.stored);
    }
}

// A press exactly on the edge between 商品ID's title and 商品名's, dragged 30 pixels right,
// sizes 商品ID and sorts nothing; a press inside 商品名's title sorts by it (the control).
// Another copy renames or hides 商品ID on its own connection while the window shows: the drag
// writes the width alone, and the other's change stays.
TEST_F(GoodsMasterFrm, ATitlesEdgeDraggedStoresTheWidthAloneAndSortsNothing)
{
    AddMaster(u"P2"_s, u"b"_s);
    AddMaster(u"P1"_s, u"a"_s);
    enum class Press { EdgeDragged, InsideTitle };
    const struct {
        const char* name;
        QString other;
        Press press;
        // Pixels added to 商品ID by the drag; 0 where no width may change, and then the stored width
        // must stay as it was too.
        int widened;
        // Name of the field sorted by afterwards; empty means no sort.
        QString sort;
        QStringList stored; // 表示名称 and 表示 of 商品ID
    } cases[] = {
        {"the edge dragged, this copy alone", {}, Press::EdgeDragged, 30, {}, {u"商品ID"_s, u"1"_s}},
        {"the edge dragged; the other renamed 商品ID 「コード」",
         u"UPDATE 商品マスタ表示設定 SET 表示名称 = 'コード' WHERE 項目 = '商品ID'"_s, Press::EdgeDragged, 30, {},
         {u"コード"_s, u"1"_s}},
        {"the edge dragged; the other hid 商品ID", u"UPDATE 商品マスタ表示設定 SET 表示 = 0 WHERE 項目 = '商品ID'"_s,
         Press::EdgeDragged, 30, {}, {u"商品ID"_s, u"0"_s}},
        {"inside 商品名's title", {}, Press::InsideTitle, 0, u"商品名"_s, {u"商品ID"_s, u"1"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the initial column settings, because the case before may have renamed or hidden
        // 商品ID.
        ASSERT_TRUE(Tavrel::ReinitGoodsMasterTable());
        // The sort is cleared in memory and then stored, so the window cannot open with the sort
        // of an earlier case.
        GridSortGoodsMasterList = GridSortStru{};
        Tavrel::SetTVCondtion();
        const auto stored = [this] {
            const std::vector<QStringList> rows =
                Rows(u"SELECT 表示名称, 表示, 表示幅 FROM 商品マスタ表示設定 WHERE 項目 = '商品ID'"_s);
            // Gives an empty list unless there is exactly one row, which makes the comparison
            // below fail instead of reading past the end.
            return rows.size() == 1 ? rows.front() : QStringList();
        };
        const QString storedWidth = stored().value(2);
        int width = 0;
        int shownWidth = 0;
        QString title;
        OpenWindow([&](TGoodsMasterForm& form) {
            XnsGrid& grid = *form.StockGrid;
            // The press is made at the right border of 商品ID, which is the edge shared with 商品名
            // only when the two stand side by side.
            ASSERT_EQ(ColOf(form, 1), ColOf(form, 0) + 1) << "商品名 right of 商品ID";
            if (!c.other.isEmpty())
                testing_support::InAnotherCopy(c.other);
            width = grid.ColWidths(ColOf(form, 0));
            const TRect id = grid.CellRect(ColOf(form, 0), 0);
            // The same press height in both titles would not matter; what counts is the horizontal
            // place: on the border it sizes the left column, inside the title it sorts.
            if (c.press == Press::EdgeDragged)
                testing_support::DragGridAcross(grid, QPoint(id.Right, (id.Top + id.Bottom) / 2), c.widened);
            else
                ClickTitle(form, ColOf(form, 1));
            shownWidth = grid.ColWidths(ColOf(form, 0));
            // The title of 商品名 is read, since that is where a sort mark would appear if the press
            // on the edge were taken for a click.
            title = grid.GetCells(ColOf(form, 1), 0);
        });
        EXPECT_EQ(shownWidth, width + c.widened);
        EXPECT_EQ(title, c.sort.isEmpty() ? u"商品名"_s : u"▽商品名"_s);
        EXPECT_EQ(GridSortGoodsMasterList.FldName, c.sort);
        // The name and the visibility must be as the other copy left them, while the width is this
        // copy's: its width before the drag plus 30.
        EXPECT_EQ(stored(), c.stored + QStringList{c.widened ? QString::number(width + c.widened) : storedWidth});
        // Cleared before it is read back, so the value compared next can come only from the store
        // and not from what the window left in memory.
        GridSortGoodsMasterList = GridSortStru{};
        Tavrel::GetTVCondtion();
        EXPECT_EQ(GridSortGoodsMasterList.FldName, c.sort) << "as stored";
    }
}

} // namespace

// With no records the window has no rows to show; the first one added must appear with the grid at
// its leftmost column, so that its goods ID is in view.
TEST_F(GoodsMasterFrm, TheFirstRecordOfAnEmptyMasterShowsFromTheFirstColumn)
{
    // Not a possible column, so the test fails if the window's handler never ran.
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
