// The options dialog and the goods-master copy setting, opened through their real menus
// and buttons on a project open with its main window; the options are read back from the
// project's settings.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/OptionFrm.h"
#include "mainwindow/ReflectSettingFrm.h"
#include "model/BackupSettings.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/TVRegIni.h"
#include "platform/vcl/ColorDialog.h"
#include "tests/support/AnotherCopySettings.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// Opens the options dialog through the main window's menu, works its controls as a person would,
// and compares what OK leaves in RateInf and ColorInf with what lies in the stored settings.
// RunOptions is the road nearly all cases take: it registers a script for the next dialog,
// triggers the menu and comes back when the dialog has closed. Message boxes are answered by
// boxes_, and an answer has to be queued before the box appears. The later cases let a second
// registry store on the same file play another copy of the program while the dialog is open, and
// check the grid after OK.
class OptionFrm : public MainWindowProject {
protected:
    // The window is shown for every case, since the options menu and the grid belong to it.
    void SetUp() override
    {
        MainWindowProject::SetUp();
        ShowMainWindow();
    }
    // Opens the options through the menu, runs the script and presses OK unless it closed.
    void RunOptions(const std::function<void(TOptionForm&)>& script, bool ok = true)
    {
        // Registered before the menu is triggered, because the dialog is modal and the trigger
        // does not return until it closes. That is also why capturing script and ok by reference
        // holds.
        modal_.On<TOptionForm>([&](TOptionForm& form) {
            script(form);
            // A script that presses OK or Cancel itself passes false, so that no second press
            // follows on a closed dialog.
            if (ok)
                form.OkBtn->click();
        });
        MainForm->OptionMenu->trigger();
    }
    // Reads the stored settings under the project's symbol and not RateInf, so a flag changed only
    // in memory does not pass.
    bool Stored(const QString& name) const { return TVRegItems().ReadBool(Symbol(), name, false); }

    ScriptedBoxes boxes_;
    ScriptedModal modal_;
};

TEST_F(OptionFrm, EveryCheckBoxIsStoredAndShownAgain)
{
    // Pointers to members let one loop check every box: the control, the flag it sets and the name
    // it is stored under. The name has to match to the letter; the one for DISCRIMDOCSTOCKINGNUM
    // ends in a blank.
    struct Case {
        TCheckBox* TOptionForm::*box;
        bool RateStru::*flag;
        QString value;
    };
    const Case cases[] = {
        {&TOptionForm::PaymentMoneyCalcCBox, &RateStru::ISPAYMENTMONEYCALC, u"ISPAYMENTMONEYCALC"_s},
        {&TOptionForm::Expense1CBox, &RateStru::EXPENSE1, u"EXPENSE1"_s},
        {&TOptionForm::Expense2CBox, &RateStru::EXPENSE2, u"EXPENSE2"_s},
        {&TOptionForm::PaymentMoneyCBox, &RateStru::PAYMENTMONEY, u"PAYMENTMONEY"_s},
        {&TOptionForm::DefaultPaymentMoneyCBox, &RateStru::DEFAULTPAYMENTMONEY, u"DEFAULTPAYMENTMONEY"_s},
        {&TOptionForm::UpdateGoodsMasterCBox, &RateStru::ISUPDATEGOODSMASTER, u"ISUPDATEGOODSMASTER"_s},
        {&TOptionForm::StockingFeeStockingNumCBox, &RateStru::STOCKINGFEESTOCKINGNUM, u"STOCKINGFEESTOCKINGNUM"_s},
        {&TOptionForm::StockingTaxStockingNumCBox, &RateStru::STOCKINGTAXSTOCKINGNUM, u"STOCKINGTAXSTOCKINGNUM"_s},
        {&TOptionForm::ProcessCostStockingNumCBox, &RateStru::PROCESSCOSTSTOCKINGNUM, u"PROCESSCOSTSTOCKINGNUM"_s},
        {&TOptionForm::DiscrimDocStockingNumCBox, &RateStru::DISCRIMDOCSTOCKINGNUM, u"DISCRIMDOCSTOCKINGNUM "_s},
        {&TOptionForm::CostStockingNumCBox, &RateStru::COSTSTOCKINGNUM, u"COSTSTOCKINGNUM"_s},
        {&TOptionForm::WarehousingRangeCBox, &RateStru::WAREHOUSINGRANGE, u"WAREHOUSINGRANGE"_s},
        {&TOptionForm::ShipmentRangeCBox, &RateStru::SHIPMENTRANGE, u"SHIPMENTRANGE"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // The check works from whatever the flag is now, so the table needs no default values: a
        // box that starts off must end on, and the reverse.
        const bool before = RateInf.*c.flag;
        RunOptions([&](TOptionForm& form) {
            EXPECT_EQ((form.*c.box)->Checked(), before);
            (form.*c.box)->click();
        });
        // Memory and store are checked one after the other, as OK has to change both.
        EXPECT_EQ(RateInf.*c.flag, !before);
        EXPECT_EQ(Stored(c.value), !before);
        // The second opening only looks: it shows that the dialog fills its boxes from the new
        // value.
        RunOptions([&](TOptionForm& form) { EXPECT_EQ((form.*c.box)->Checked(), !before); }, false);
    }
}

TEST_F(OptionFrm, RatesRoundingDecimalsColoursWheelAndBackupAreStored)
{
    // Stands in for the colour dialog and gives the same colour for every button, so nothing waits
    // for a person.
    const testing_support::ScopedSeam<vcl::ColorPicker> picker{vcl::SetColorPicker,
                                                               [](QWidget*, TColor) { return TColor(0x123456); }};
    RunOptions([](TOptionForm& form) {
        form.StockingTaxRatioEdit->SetText(u"12.5"_s);
        // An empty rate is allowed and stays an empty string; it is not turned into 0.
        form.FeeEdit->Clear();
        // The first digit in the button's name picks the rate and the second the rounding: RB02
        // gives RATETYP01 the value 2, RB11 gives RATETYP02 the value 1.
        form.RB02->click();
        form.RB11->click();
        // 0 decimals is a real entry, unlike a blank, which the dialog refuses.
        form.StockingTaxRatioCNumEdit->SetText(u"0"_s);
        form.FeeCNumEdit->SetText(u"1"_s);
        // Button and panel share their index: 6 is the colour of necessary fields, 0 that of the
        // grid.
        form.ColorChangeBtns[6]->click();
        form.UseOPColorCBox->SetChecked(false);
        form.ScrolllRBtn->click();
        form.OnceParDayRBtn->click();
    });
    EXPECT_EQ(RateInf.RATE01, u"12.5"_s);
    EXPECT_EQ(RateInf.RATE02, QString());
    EXPECT_EQ(RateInf.RATETYP01, 2);
    EXPECT_EQ(RateInf.RATETYP02, 1);
    EXPECT_EQ(RateInf.RATEACCURACY01, 0);
    EXPECT_EQ(RateInf.RATEACCURACY02, 1);
    EXPECT_EQ(ColorInf.COLOR_NECESSARYCOLOR, TColor(0x123456));
    EXPECT_EQ(ColorInf.COLOR_USEOPCOLOR, 0);
    EXPECT_TRUE(RateInf.MOUSEWHEEL);
    // 1 is the stored form of once a day.
    EXPECT_EQ(Tavrel::LoadIntervalOfBackup(), 1);
    RunOptions(
        [](TOptionForm& form) {
            EXPECT_EQ(form.StockingTaxRatioEdit->Text(), u"12.5"_s);
            EXPECT_TRUE(form.RB02->Checked());
            EXPECT_EQ(form.CPanels[6]->Color(), TColor(0x123456));
            EXPECT_FALSE(form.UseOPColorCBox->Checked());
            EXPECT_TRUE(form.OnceParDayRBtn->Checked());
            // A colour changed and then cancelled stays as stored.
            form.ColorChangeBtns[0]->click();
            form.CancelBtn->click();
        },
        false);
    // The picker had already given the new colour when Cancel was pressed, so the dialog must hold
    // it back until OK.
    EXPECT_NE(ColorInf.COLOR_GRIDCOLOR, TColor(0x123456));
}

TEST_F(OptionFrm, BadRatesAndMissingDecimalsAreRefusedWithTheColumnsName)
{
    // One refused entry: the edit, the text put into it and the message expected.
    struct Case {
        TEdit* TOptionForm::*edit;
        QString text;
        QString message;
    };
    // Two rates that are not numbers, then two missing decimal counts, one a single blank and one
    // empty. The messages are built from the current display names, so a renamed column is named
    // as the person sees it.
    const Case cases[] = {
        {&TOptionForm::StockingTaxRatioEdit, u"1.2.3"_s, DSets[dfPurchaseTax].GetDispName() + u"の掛け率の値が不正です。"_s},
        {&TOptionForm::FeeEdit, u"."_s, OSets[ofFee].GetDispName() + u"の掛け率の値が不正です。"_s},
        {&TOptionForm::StockingTaxRatioCNumEdit, u" "_s,
         DSets[dfPurchaseTax].GetDispName() + u"の小数点以下の桁数が入力されていません。"_s},
        {&TOptionForm::FeeCNumEdit, {}, OSets[ofFee].GetDispName() + u"の小数点以下の桁数が入力されていません。"_s},
    };
    // A copy, not a reference, so it keeps the values from before the attempts.
    const RateStru before = RateInf;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Queued before OK is pressed, because the refusal box comes up inside that click.
        boxes_.Answer(vcl::IDOK);
        RunOptions(
            [&](TOptionForm& form) {
                (form.*c.edit)->SetText(c.text);
                // A valid change made beside the bad one: it must not be stored either, so the
                // entries have to be checked before anything is written.
                form.Expense1CBox->click();
                // Pressed by the script itself, as the dialog has to stay open after the refusal
                // and can then be looked at and cancelled.
                form.OkBtn->click();
                EXPECT_TRUE(form.isVisible());
                form.CancelBtn->click();
            },
            false);
        EXPECT_EQ(boxes_.Last().text, c.message);
        EXPECT_EQ(RateInf.EXPENSE1, before.EXPENSE1);
    }
}

TEST_F(OptionFrm, TheCopySettingSharesFifteenFlagsWithTheOptionsAndNamesBoxesAsTheList)
{
    // A renamed column shows that the boxes take their captions from the column definitions and
    // not from fixed text.
    DSets[dfTradeName].SetDispName(u"品名");
    // Both flags start on, so that the clicks below turn them off.
    RateInf.GMREFLECT_TRADENAME = true;
    RateInf.GMREFLECT_SUPPLIERNAME = true;
    modal_.On<TReflectSettingForm>([](TReflectSettingForm& form) {
        // The first fifteen boxes are the ones the options dialog has too; the supplier at index
        // 15 is the first of the three found only here.
        ASSERT_EQ(form.FlagBoxes.size(), 18u);
        EXPECT_EQ(form.FlagBoxes[0]->Caption(), u"品名"_s);
        form.FlagBoxes[0]->click();    // 商品名
        form.FlagBoxes[15]->click();   // 仕入先
        form.OkBtn->click();
    });
    ReflectSettingForm->ShowModal();
    EXPECT_FALSE(RateInf.GMREFLECT_TRADENAME);
    EXPECT_FALSE(RateInf.GMREFLECT_SUPPLIERNAME);
    EXPECT_FALSE(Stored(u"GMREFLECT_TRADENAME"_s) || Stored(u"GMREFLECT_SUPPLIERNAME"_s));
    // This opening ends with OK, so the options dialog writes its fifteen flags. The supplier flag
    // must come through that untouched.
    RunOptions([](TOptionForm& form) {
        ASSERT_EQ(form.FlagBoxes.size(), 15u);
        EXPECT_EQ(form.FlagBoxes[0]->Caption(), u"品名"_s);
        EXPECT_FALSE(form.FlagBoxes[0]->Checked());
        // The other fourteen are still ticked: the copy setting changed just the one box that was
        // clicked.
        for (std::size_t i = 1; i < form.FlagBoxes.size(); ++i)
            EXPECT_EQ(form.FlagBoxes[i]->Checked(), true) << i;
    });
    EXPECT_FALSE(RateInf.GMREFLECT_SUPPLIERNAME) << "the options dialog leaves the supplier flag alone";
}

} // namespace

// Another copy stores the backup interval while the options are open: OK stores it only when
// the person changed it here.
TEST_F(OptionFrm, OkStoresTheBackupIntervalOnlyWhenThePersonChangedIt)
{
    // The interval is written under the STANDARD key, not under the project's own.
    const QString key = TVRegIni().FileName() + u"\\STANDARD"_s;
    const struct {
        const char* name;
        bool choose; // the person chooses once a day
        // Empty means that the other copy writes nothing; 0 is a value it really stores.
        std::optional<int> other; // what the other copy stores meanwhile
        int stored;
    } cases[] = {
        {"left alone: the other copy's choice stays", false, 1, 1},
        {"both change it: this later save wins", true, 0, 1},
        {"alone", true, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 0, as the one before leaves 1. Without this, choosing once a day
        // would be no change at all.
        Tavrel::SaveIntervalOfBackup(Tavrel::LoadIntervalOfBackup(), 0);
        RunOptions([&](TOptionForm& form) {
            // Runs while the dialog is open, after it has read its own value. In the first case
            // the dialog holds 0 and the store then gets 1; an OK that wrote without asking would
            // put the 0 back.
            if (c.other) {
                // A store object of its own on the same file, as another running copy would have.
                registry::RegistryStore other(registry::CurrentStore().FilePath());
                other.WriteValue(key, u"INTERVALOFBACKUP"_s, registry::RegValue::DWord(static_cast<std::uint32_t>(*c.other)));
            }
            if (c.choose)
                form.OnceParDayRBtn->click();
        });
        EXPECT_EQ(Tavrel::LoadIntervalOfBackup(), c.stored);
    }
}

// Another copy unregisters the project while this copy's options are open: OK stores nothing,
// tells the person so, and this copy goes on with what its person set (the tax rate, a flag,
// the grid's colour at once), never the defaults read back from a section that is gone. The
// same OK on a registered project stores it all without a box.
TEST_F(OptionFrm, AfterAnotherCopyUnregisteredTheProjectOkKeepsWhatThePersonSetAndSaysSo)
{
    const testing_support::ScopedSeam<vcl::ColorPicker> picker{vcl::SetColorPicker,
                                                               [](QWidget*, TColor) { return TColor(0x123456); }};
    // The registered case runs first, because the other one deletes the project's settings.
    const struct {
        const char* name;
        bool unregistered;
        // The rates differ, so the second case cannot pass on what the first left in memory.
        QString rate;
    } cases[] = {
        {"alone", false, u"7"_s},
        {"another copy unregistered the project", true, u"8"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions([&](TOptionForm& form) {
            form.StockingTaxRatioEdit->SetText(c.rate);
            // Set to the opposite of the current flag. It is off at the start of each case, so
            // this ticks it.
            form.Expense1CBox->SetChecked(!RateInf.EXPENSE1);
            form.ColorChangeBtns[0]->click();
            if (c.unregistered) {
                // Queued only where a box is expected; the registered case must show none.
                boxes_.Answer(vcl::IDOK);
                // The section goes after the dialog was filled and before RunOptions presses OK,
                // which is the moment this case is about.
                registry::RegistryStore(registry::CurrentStore().FilePath())
                    .DeleteKey(testing_support::ProjectSettingsKey(Symbol()));
            }
        });
        // Holds in both cases: with the section gone, reading the settings back would give the
        // default in place of the person's rate.
        EXPECT_EQ(RateInf.RATE01, c.rate) << "what the person set, not the default 10";
        EXPECT_EQ(ColorInf.COLOR_GRIDCOLOR, TColor(0x123456));
        EXPECT_EQ(MainForm->StockGrid->DefaultCellBackColor(), TColor(0x123456)) << "the colour applies at once";
        if (c.unregistered) {
            // The count covers the whole test, so it also says that the registered case showed
            // nothing.
            ASSERT_EQ(boxes_.Shown().size(), 1u);
            EXPECT_EQ(boxes_.Last().text,
                      u"在庫案件[%1]の登録は他のTavrelによって解除されたため、オプションを保存できませんでした。"_s.arg(
                          SelectAnken->NAME));
            // OK must not create the section again by writing a single value into it.
            EXPECT_FALSE(testing_support::StoredSetting(Symbol(), u"RATE01"_s).has_value()) << "nothing written";
            EXPECT_TRUE(RateInf.EXPENSE1) << "the flag as ticked";
        } else {
            EXPECT_TRUE(boxes_.Shown().empty());
            const std::optional<registry::RegValue> stored = testing_support::StoredSetting(Symbol(), u"RATE01"_s);
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->text, c.rate);
            // Untick it again for the next case, which ticks it.
            RunOptions([](TOptionForm& form) { form.Expense1CBox->SetChecked(false); });
            ASSERT_FALSE(RateInf.EXPENSE1);
        }
    }
}

// Ticking or unticking 「…の表示を［仕入個数×…］にする」 changes what the cells show at once,
// and the totals row with them: drawn after OK, it adds up the cells it stands above. The
// control changes an option that changes no cell.
TEST_F(OptionFrm, TheCountTimesBoxesChangeTheTotalsWithTheCells)
{
    // The counts are 3 and 2, and every amount differs between the rows, so multiplying by the
    // count gives a sum no plain addition gives.
    AddStock(u"A"_s, u"仕入個数, 仕入, 仕入税, 経費１, 経費２, 原価"_s, u"3, 100, 10, 5, 2, 117"_s);
    AddStock(u"B"_s, u"仕入個数, 仕入, 仕入税, 経費１, 経費２, 原価"_s, u"2, 50, 5, 1, 1, 57"_s);
    ShowColumns({dfGoodsTurn, dfPurchase, dfPurchaseTax, dfExpense1, dfExpense2, dfCost});
    // The rows were added with the window already up, so the grid has to read them before it can
    // add them.
    MainForm->DispLatestInfo(false, false);
    Settle();
    const auto shownSum = [](int col) {
        double sum = 0;
        for (int row = 2; row < MainForm->StockGrid->RowCount(); ++row)
            sum += MainForm->StockGrid->GetDispCellStr(row, col).remove(u',').toDouble();
        return sum;
    };
    const auto drawnTotal = [](int col) {
        // The totals row is worked out when it is drawn, so its cell is current only after a
        // repaint.
        MainForm->StockGrid->Repaint();
        return MainForm->StockGrid->GetCells(col, 1).remove(u',').toDouble();
    };
    // For 仕入 ticked gives 3×100 + 2×50 = 400 and unticked 100 + 50 = 150; for 原価 it is 3×117 +
    // 2×57 = 465 against 174.
    const struct {
        const char* name;
        TCheckBox* TOptionForm::*box; // null: the control
        int id;
        double once;  // the cells' sum with the box ticked
        double plain; // and unticked
    } cases[] = {
        {"仕入", &TOptionForm::StockingFeeStockingNumCBox, dfPurchase, 400, 150},
        {"仕入税", &TOptionForm::StockingTaxStockingNumCBox, dfPurchaseTax, 40, 15},
        {"経費１", &TOptionForm::ProcessCostStockingNumCBox, dfExpense1, 17, 6},
        {"経費２", &TOptionForm::DiscrimDocStockingNumCBox, dfExpense2, 8, 3},
        {"原価", &TOptionForm::CostStockingNumCBox, dfCost, 465, 174},
        {"the control: the fee's rate", nullptr, dfCost, 174, 174},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int col = ColOf(c.id);
        // Each case has to begin unticked; the loop below ends with false and so leaves it that
        // way for the next.
        ASSERT_EQ(drawnTotal(col), c.plain);
        for (const bool ticked : {true, false}) {
            RunOptions([&](TOptionForm& form) {
                // The control has no box: it sets the fee's rate to 5 and then empties it, and
                // both sums must stay 174.
                if (c.box)
                    (form.*c.box)->SetChecked(ticked);
                else
                    form.FeeEdit->SetText(ticked ? u"5"_s : QString());
            });
            // No refresh is asked for between OK and this check, so the dialog itself has to bring
            // the cells up to date.
            EXPECT_EQ(shownSum(col), ticked ? c.once : c.plain) << "the cells change at once";
            EXPECT_EQ(drawnTotal(col), ticked ? c.once : c.plain) << "the totals with them";
        }
    }
}
