// The input rules of the warehousing form's fields, typed key by key into the real form.
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "model/Globals.h"
#include "platform/vcl/StdCtrls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTextDocument>
#include <QTextOption>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

// The tests share one starting state: the project set up by the base fixture and the form already
// in warehousing mode. A test that needs the mode entered afresh puts ManageMode back to 0 and
// calls CallWarehousingManage again.
class WarehousingFormInput : public WarehousingProject {
protected:
    void SetUp() override
    {
        // form_ belongs to the base fixture, so the base SetUp has to run before the form is used.
        WarehousingProject::SetUp();
        form_->CallWarehousingManage(); // every input open
    }
};

TEST_F(WarehousingFormInput, EachFieldTakesOnlyItsCharacters)
{
    // The field is held as a plain QWidget because the table mixes line edits with memos; shown is
    // the text expected while the focus is still in the field.
    struct Case {
        QWidget* field;
        QString typed;
        QString shown;
    };
    TWarehousingForm& f = *form_;
    // Each typed text mixes accepted and refused characters. The goods number turns ab into AB and
    // drops the slash, comma, space and equals sign, while the goods ID keeps its slash. In the
    // fee, 1a2.5/,- loses the letter, slash, comma and minus, which leaves 12.5.
    const Case cases[] = {
        {f.GoodsTurnEdit, u"ab-1_%*+.z/, ="_s, u"AB-1_%*+.Z"_s},
        {f.GoodsIDEdit, u"ab-1/"_s, u"AB-1/"_s},
        {f.StockingFeeEdit, u"1a2.5/,-"_s, u"12.5"_s},
        {f.NStockEdit, u"3x.2"_s, u"3.2"_s},
        {f.OQEdit, u"9-9"_s, u"99"_s},
        {f.OPEdit, u"1a"_s, u"1a"_s}, // the reorder point filters nothing
        {f.StockingDayEdit, u"2016/1a/5-"_s, u"2016/1/5"_s},
        {f.NoteEdit, u"a/b,1"_s, u"a/b,1"_s},
    };
    for (const Case& c : cases) {
        // Entering the mode may have put text in the field, and the comparison is with the whole
        // content, so it is emptied first. The two kinds of field share no clearing method, hence
        // the casts.
        if (auto* edit = qobject_cast<QLineEdit*>(c.field))
            edit->clear();
        else if (auto* memo = qobject_cast<TMemo*>(c.field))
            memo->Clear();
        Type(c.field, c.typed);
        // All rows share this one check, so the object name tells which field failed; EXPECT lets
        // the remaining rows run.
        EXPECT_EQ(TextOf(c.field), c.shown) << c.field->objectName().toStdString();
    }
}

TEST_F(WarehousingFormInput, LeavingAFieldRewritesItsNumberOrDate)
{
    struct Case {
        int accuracy;
        QWidget* field;
        QString typed;
        QString shown;
    };
    TWarehousingForm& f = *form_;
    // Digits beyond the limit are cut, not rounded: 1.256 becomes 1.25, not 1.26. With ACCURACY 2,
    // 1234.5 gains its thousands separator but no padding zero, and 2016/1/5 is padded to
    // 2016/01/05.
    const Case cases[] = {
        {0, f.StockingFeeEdit, u"123.456"_s, u"123"_s},
        {0, f.NStockEdit, u"1.256"_s, u"1.25"_s},
        {0, f.NStockEdit, u"1.5"_s, u"1.5"_s},   // quantities keep two decimals whatever ACCURACY
        {0, f.OPEdit, u"2.5"_s, u"2.5"_s},
        {2, f.CostEdit, u"1234.5"_s, u"1,234.5"_s},
        {2, f.StockingDayEdit, u"2016/1/5"_s, u"2016/01/05"_s},
    };
    for (const Case& c : cases) {
        // RateInf is shared outside the form, so each row sets its own ACCURACY before typing
        // instead of inheriting the previous row's.
        RateInf.ACCURACY = c.accuracy;
        if (auto* edit = qobject_cast<QLineEdit*>(c.field))
            edit->clear();
        else if (auto* memo = qobject_cast<TMemo*>(c.field))
            memo->Clear();
        Type(c.field, c.typed);
        // The rewriting hangs on the loss of focus; without this step the field would still show
        // the text as typed.
        Leave();
        EXPECT_EQ(TextOf(c.field), c.shown) << c.field->objectName().toStdString() << " " << c.typed.toStdString();
    }
}

TEST_F(WarehousingFormInput, APastedFigureWithSeparatorsIsKeptAndEditedWithout)
{
    TWarehousingForm& f = *form_;
    f.StockingFeeEdit->SetFocus();
    // A typed comma is dropped by the key filter, but a paste does not come in key by key, so the
    // comma in 1,000 survives both the paste and the leaving.
    QApplication::clipboard()->setText(u"1,000"_s);
    f.StockingFeeEdit->paste();
    Leave();
    EXPECT_EQ(f.StockingFeeEdit->Text(), u"1,000"_s);

    // The text is set while the focus is elsewhere, so that SetFocus is a real entry; focusing an
    // already focused field would trigger nothing.
    f.StockingFeeEdit->SetText(u"1,234.5"_s);
    f.StockingFeeEdit->SetFocus();
    EXPECT_EQ(f.StockingFeeEdit->Text(), u"1234.5"_s) << "entered, a figure loses its separators";
    EXPECT_EQ(f.StockingFeeEdit->textCursor().selectedText(), u"1234.5"_s) << "and is selected whole";
}

TEST_F(WarehousingFormInput, EnteringAQuantityKeepsItsTwoDecimals)
{
    // With ACCURACY 0 a quantity that followed the money rule would come back as 1001; keeping
    // 1001.5 shows that it does not.
    RateInf.ACCURACY = 0;
    TWarehousingForm& f = *form_;
    for (TMemo* quantity : {f.NStockEdit, f.OPEdit}) {
        quantity->SetText(u"1,001.5"_s);
        quantity->SetFocus();
        EXPECT_EQ(quantity->Text(), u"1001.5"_s) << quantity->objectName().toStdString();
        Leave();
    }
    // The same figure in a money field loses its .5 on leaving, so entering it again shows 1001.
    Type(f.StockingFeeEdit, u"1001.5"_s);
    Leave();
    f.StockingFeeEdit->SetFocus();
    EXPECT_EQ(f.StockingFeeEdit->Text(), u"1001"_s) << "money follows ACCURACY";
}

TEST_F(WarehousingFormInput, AWrongDateIsRefusedEmptiedAndFocusedAgain)
{
    TWarehousingForm& f = *form_;
    f.StockingDayEdit->clear();
    // Digits and slashes all pass the key filter, so month 13 and day 40 are caught only when the
    // field is left.
    Type(f.StockingDayEdit, u"2016/13/40"_s);
    // The answer is queued beforehand because the box opens inside Leave.
    boxes_->Answer(vcl::IDOK);
    Leave();
    ASSERT_EQ(boxes_->Shown().size(), 1u);
    EXPECT_EQ(boxes_->Last().text, u"日付の入力に誤りがあります"_s);
    EXPECT_EQ(boxes_->Last().icon, vcl::MsgIcon::Error);
    EXPECT_TRUE(f.StockingDayEdit->Text().isEmpty());
    EXPECT_TRUE(f.StockingDayEdit->hasFocus());
}

TEST_F(WarehousingFormInput, TheDayButtonsStepOverTheYearAndIgnoreAnEmptyField)
{
    TWarehousingForm& f = *form_;
    f.StockingDayEdit->SetText(u"2016/12/31"_s);
    f.StockingDayNextBtn->click();
    EXPECT_EQ(f.StockingDayEdit->Text(), u"2017/01/01"_s);
    // Two steps back from 2017/01/01 cross the year again: 2016/12/31, then 2016/12/30.
    f.StockingDayPrevBtn->click();
    f.StockingDayPrevBtn->click();
    EXPECT_EQ(f.StockingDayEdit->Text(), u"2016/12/30"_s);
    f.StockingDayEdit->clear();
    f.StockingDayNextBtn->click();
    EXPECT_TRUE(f.StockingDayEdit->Text().isEmpty());
    f.StockingDayEdit->SetText(u"2016/13/40"_s);
    // click() does not move the focus, so the check made on leaving the field, with its message
    // box, plays no part here.
    f.StockingDayNextBtn->click();
    EXPECT_EQ(f.StockingDayEdit->Text(), u"2016/13/40"_s) << "a text that is no date stays, without a box";
}

TEST_F(WarehousingFormInput, EnterOnTheDateGoesBackToTheGoodsNumber)
{
    TWarehousingForm& f = *form_;
    f.StockingDayEdit->SetFocus();
    Press(f.StockingDayEdit, Qt::Key_Return);
    EXPECT_TRUE(f.GoodsTurnEdit->hasFocus());
    Press(f.GoodsTurnEdit, Qt::Key_Return);
    EXPECT_FALSE(f.GoodsTurnEdit->hasFocus()) << "elsewhere Enter moves on";
}

TEST_F(WarehousingFormInput, TabStaysInTheNote)
{
    form_->NoteEdit->SetFocus();
    // Tab would normally move to the next field; in the note the focus has to stay.
    Press(form_->NoteEdit, Qt::Key_Tab);
    EXPECT_TRUE(form_->NoteEdit->hasFocus());
    Press(form_->NoteEdit, Qt::Key_Up);
    EXPECT_FALSE(form_->NoteEdit->hasFocus()) << "Up goes back a field";
}

TEST_F(WarehousingFormInput, AFocusedInputIsYellowAndGoesBackToWhiteWhenLeft)
{
    TWarehousingForm& f = *form_;
    f.NoteEdit->SetFocus();
    // The value is in VCL order, blue-green-red: blue 80, green FF and red FF give a light yellow.
    EXPECT_EQ(f.NoteEdit->Color(), 0x80FFFF);
    f.URLEdit->SetFocus();
    EXPECT_EQ(f.NoteEdit->Color(), clWindow);
    EXPECT_EQ(f.StockNumEdit->Color(), 0xD9D9D9) << "the stock count is no input while warehousing";
    EXPECT_EQ(f.StockNumEdit->document()->defaultTextOption().alignment(), Qt::AlignRight)
        << "a figure that is no input stands to the right";
}

TEST_F(WarehousingFormInput, TheInputTargetToggleWaitsForTheNextModeEntry)
{
    TWarehousingForm& f = *form_;
    // The popup handler is called directly with the field, which decides what the toggle then
    // applies to; a checked item means the field is an input.
    f.EditPopupMenuPopup(f.NoteEdit);
    ASSERT_TRUE(f.InputTargetMenu->isVisible());
    EXPECT_TRUE(f.InputTargetMenu->isChecked());
    boxes_->Answer(vcl::IDOK);
    f.InputTargetMenu->trigger();
    ASSERT_EQ(boxes_->Shown().size(), 1u);
    EXPECT_EQ(boxes_->Last().text, u"入力対象の有無の設定を行いました。\n次回入力時(入庫、在庫追加、在庫変更)に反映されます。"_s);
    EXPECT_FALSE(f.InputTargetMenu->isChecked());
    EXPECT_FALSE(f.NoteEdit->ReadOnly()) << "the field changes only at the next entry";
    // The setting is already in the table at this point, although the field itself is still
    // editable.
    EXPECT_EQ(Rows(u"SELECT INPUT_NG FROM 入力対象 WHERE CTRL_NAME='NoteEdit'"_s).size(), 1u);

    // Entering the mode anew is what applies the stored setting: the note becomes read-only, grey
    // and skipped by Tab.
    f.ManageMode = 0;
    f.CallWarehousingManage();
    EXPECT_TRUE(f.NoteEdit->ReadOnly());
    EXPECT_EQ(f.NoteEdit->Color(), 0xD9D9D9);
    EXPECT_FALSE(f.NoteEdit->TabStop());

    f.EditPopupMenuPopup(f.GoodsTurnEdit);
    EXPECT_FALSE(f.InputTargetMenu->isVisible()) << "the goods number is always an input";
}

TEST_F(WarehousingFormInput, ARememberedTradeNameCanBeDeleted)
{
    Inpts.AddInputData(u"TradeNameEdit"_s, u"古い名前"_s);
    Inpts.AddInputData(u"TradeNameEdit"_s, u"新しい名前"_s);
    TWarehousingForm& f = *form_;
    // SetUp entered the mode before these names were remembered, so it is entered again to fill
    // the list with them.
    f.ManageMode = 0;
    f.CallWarehousingManage();
    ASSERT_EQ(f.TradeNameEdit->Items().Count(), 2);

    // The candidate is passed by name, and the delete item acts on that name.
    f.TradeNameCandidatePopup(u"古い名前"_s, QPoint());
    boxes_->Answer(vcl::IDNO);
    f.UDelMenu->trigger();
    EXPECT_EQ(boxes_->Last().text, u"項目[古い名前]を削除してもよろしいですか。"_s);
    EXPECT_EQ(f.TradeNameEdit->Items().Count(), 2) << "No changes nothing";

    boxes_->Answer(vcl::IDYES);
    // The popup is not opened again: the chosen name outlives a No.
    f.UDelMenu->trigger();
    ASSERT_EQ(f.TradeNameEdit->Items().Count(), 1);
    EXPECT_EQ(f.TradeNameEdit->Items().Strings(0), u"新しい名前"_s);
    EXPECT_TRUE(Rows(u"SELECT * FROM データ入力 WHERE VALUE='古い名前'"_s).empty());
}

// Two spellings of one name are two remembered names: deleting one leaves the other, in the
// list and in the table.
TEST_F(WarehousingFormInput, DeletingOneSpellingOfARememberedNameKeepsTheOther)
{
    // The names differ only in letter case, so a comparison that ignores case would merge them
    // here or delete both below.
    Inpts.AddInputData(u"TradeNameEdit"_s, u"ABCペン"_s);
    Inpts.AddInputData(u"TradeNameEdit"_s, u"abcペン"_s);
    TWarehousingForm& f = *form_;
    f.ManageMode = 0;
    f.CallWarehousingManage();
    ASSERT_EQ(f.TradeNameEdit->Items().Count(), 2);

    f.TradeNameCandidatePopup(u"abcペン"_s, QPoint());
    boxes_->Answer(vcl::IDYES);
    f.UDelMenu->trigger();
    ASSERT_EQ(f.TradeNameEdit->Items().Count(), 1);
    EXPECT_EQ(f.TradeNameEdit->Items().Strings(0), u"ABCペン"_s);
    // The remaining value is compared by its exact spelling, since a row count alone would not
    // show which of the two was deleted.
    EXPECT_EQ(Rows(u"SELECT VALUE FROM データ入力 WHERE KEY='TradeNameEdit'"_s), (std::vector<QStringList>{{u"ABCペン"_s}}));
    ASSERT_TRUE(Inpts.Load()); // the project opened again
    TStringList remembered;
    // The names are looked up by the field's object name, the same key they were added under.
    Inpts.GetInputDataList(f.TradeNameEdit->objectName(), &remembered);
    ASSERT_EQ(remembered.Count(), 1);
    EXPECT_EQ(remembered.Strings(0), u"ABCペン"_s);
}

} // namespace
} // namespace warehousing_testing
