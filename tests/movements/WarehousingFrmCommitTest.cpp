// Warehousing of new stock through the real form: its validations, questions and writes,
// read back from the project database.
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "foundation/nsLib.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/MovementCommit.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/EngineRefusals.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

#include <sqlcipher/sqlite3.h>

#include <functional>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

// The form with its stock change and stock add commits counted.
class RecordingForm : public TWarehousingForm {
public:
    int changeCommits = 0;
    int addCommits = 0;

protected:
    // These overrides only count and leave the mode as it is, so a test can tell which commit a
    // key press chose without any question or write.
    void CommitStockChange() override { ++changeCommits; }
    void CommitStockAdd() override { ++addCommits; }
};

// Every test starts in mode 2, a warehousing in progress, with valid inputs for the proposed
// number A001: three pieces at a fee of 100. A test then spoils or adds what it needs and presses
// the warehousing button. Answers to the message boxes are queued before the press, because the
// press returns only after the boxes are answered.
class WarehousingFormCommit : public WarehousingProject {
protected:
    std::unique_ptr<TWarehousingForm> MakeForm() override { return std::make_unique<RecordingForm>(); }
    // The cast holds because MakeForm above makes nothing but a RecordingForm.
    RecordingForm& Form() { return static_cast<RecordingForm&>(*form_); }

    void SetUp() override
    {
        WarehousingProject::SetUp();
        // The form proposes the number after the last one used, so A000 leads to A001.
        Stock.LastGoodsTurn = u"A000"_s;
        // Read before the form is used, so that the tests can compare the running number with its
        // value before the commit.
        counter_ = Counter();
        form_->CallWarehousingManage();
        ASSERT_EQ(form_->GoodsTurnEdit->Text(), u"A001"_s);
        Type(form_->GoodsIDEdit, u"G-1"_s);
        // Japanese text comes from the input method, which offers it to the edit whole.
        form_->TradeNameEdit->SetText(u"新品"_s);
        // The blanks around the name matter: the commit test expects them kept in the stock row
        // and trimmed in the history row.
        form_->SupplierEdit->SetText(u" 問屋 "_s);
        form_->ChargePersonEdit->SetText(u"担当"_s);
        form_->NStockEdit->Clear();
        Type(form_->NStockEdit, u"3"_s);
        Type(form_->StockingFeeEdit, u"100"_s);
    }

    // The next running number to be given out. A warehousing uses two of them, one for the stock
    // row and one for its history row.
    int Counter() const { return Rows(u"SELECT 番号 FROM 通し番号テーブル"_s).at(0).at(0).toInt(); }
    size_t StockRows() const { return Rows(u"SELECT 品番 FROM 在庫データ"_s).size(); }
    size_t HistoryRows() const { return Rows(u"SELECT ID FROM 入庫履歴"_s).size(); }
    // Looks at the tables, at the mode and at the lists in memory, since a failed commit could
    // leave a trace in just one of them. It expects empty stock and history tables, so a test that
    // adds stock beforehand has to make its own checks.
    void ExpectNothingWritten()
    {
        EXPECT_EQ(StockRows(), 0u);
        EXPECT_EQ(HistoryRows(), 0u);
        EXPECT_EQ(Counter(), counter_);
        EXPECT_EQ(form_->ManageMode, 2);
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A001"_s), nullptr);
        EXPECT_TRUE(form_->WarehousingHistory.empty());
    }

    int counter_ = 0;
};

TEST_F(WarehousingFormCommit, EachValidationStopsWithItsMessageAndFocus)
{
    // Each case spoils one input, presses the button, checks the box and mends the input again, so
    // the next case meets its own fault alone. The mode stays 2 throughout, which is why the same
    // button keeps validating.
    TWarehousingForm& f = *form_;
    struct Case {
        std::function<void()> spoil;
        QString message;
        QWidget* focus;
        std::function<void()> mend;
    };
    // The order counts for the end of the table. The case of T001 leaves its stock row in the
    // project, which the count after the loop allows for, and the last case needs no mending
    // because nothing is pressed after it. That case empties 仕入個数's input but expects the focus in
    // the stock count's.
    const Case cases[] = {
        {[&] { f.GoodsTurnEdit->SetText(u"  "_s); }, u"品番が入力されていません"_s, f.GoodsTurnEdit,
         [&] { f.GoodsTurnEdit->SetText(u"A001"_s); }},
        {[&] { new QTreeWidgetItem(f.SetListView, {u"A001"_s, u"x"_s, u"1"_s}); },
         u"セット商品構成の中で同じ品番は設定できません"_s, nullptr, [&] { f.SetListView->clear(); }},
        {[&] { AddStock(u"T001"_s, u"捨てた品"_s, {}, {}, 999999); f.GoodsTurnEdit->SetText(u"T001"_s); },
         u"品番[T001]は既に登録済みです。\n以前同じ品番を使用して在庫削除した場合はごみ箱に残っている場合があります。"_s,
         f.GoodsTurnEdit, [&] { f.GoodsTurnEdit->SetText(u"A001"_s); }},
        {[&] { f.TradeNameEdit->SetText({}); }, u"商品名が入力されていません"_s, f.TradeNameEdit,
         [&] { f.TradeNameEdit->SetText(u"新品"_s); }},
        {[&] { f.StockingDayEdit->SetText({}); }, u"仕入日が入力されていません"_s, f.StockingDayEdit,
         [&] { f.StockingDayEdit->SetText(u"2024/02/10"_s); }},
        {[&] { Empty(f.NStockEdit); }, u"在庫数が無効です。"_s, f.StockNumEdit, [] {}},
    };
    for (const Case& c : cases) {
        c.spoil();
        boxes_->Answer(vcl::IDOK);
        f.WarehousingManagementBtn->click();
        ASSERT_FALSE(boxes_->Shown().empty());
        EXPECT_EQ(boxes_->Last().text, c.message);
        EXPECT_EQ(boxes_->Last().icon, vcl::MsgIcon::Error);
        // The case of the set list names no widget, so its focus is left unchecked.
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.message.toStdString();
        }
        c.mend();
    }
    // One row is expected here, not none, so ExpectNothingWritten would not fit.
    EXPECT_EQ(Rows(u"SELECT 品番 FROM 在庫データ"_s).size(), 1u) << "only the trash row of the test";
    EXPECT_EQ(HistoryRows(), 0u);
    EXPECT_EQ(Counter(), counter_);
    EXPECT_EQ(f.ManageMode, 2);
}

// Text the store cannot hold (it keeps CP932) would be stored with "?" in place of each such
// character: the commit refuses it before it asks anything, naming the field and the
// characters, and focuses the field.
TEST_F(WarehousingFormCommit, TextTheStoreCannotHoldIsRefusedNamingTheCharactersBeforeAnythingIsAsked)
{
    TWarehousingForm& f = *form_;
    struct Case {
        const char* name;
        std::function<void(const QString&)> set;
        QString typed;
        QString message;
        QWidget* focus;
    };
    // The message lists each refused character once, in the order of its first appearance. The
    // trade name "絵😀한글€ß𠀋" loses only 絵 from the list, as CP932 holds it, while the two € of the
    // remarks are named once. 😀 and 𠀋 take two UTF-16 units each and have to be named whole, not
    // as halves.
    const Case cases[] = {
        {"trade name", [&](const QString& t) { f.TradeNameEdit->SetText(t); }, u"絵😀한글€ß𠀋"_s,
         u"[商品名]の「😀한글€ß𠀋」は保存できない文字です。\n別の文字に置き換えてください。"_s, f.TradeNameEdit},
        {"goods number", [&](const QString& t) { f.GoodsTurnEdit->SetText(t); }, u"X😀1"_s,
         u"[品番]の「😀」は保存できない文字です。\n別の文字に置き換えてください。"_s, f.GoodsTurnEdit},
        {"remarks", [&](const QString& t) { f.NoteEdit->SetText(t); }, u"ユーロ€とユーロ€"_s,
         u"[備考]の「€」は保存できない文字です。\n別の文字に置き換えてください。"_s, f.NoteEdit},
        {"supplier", [&](const QString& t) { f.SupplierEdit->SetText(t); }, u"Straße"_s,
         u"[仕入先]の「ß」は保存できない文字です。\n別の文字に置き換えてください。"_s, f.SupplierEdit},
        // Stored as "\\": refused, its full-width form proposed.
        {"yen sign", [&](const QString& t) { f.TradeNameEdit->SetText(t); }, u"定価¥100"_s,
         u"[商品名]の「¥」は保存できない文字です。「¥」の代わりに全角の「￥」を使ってください。\n別の文字に置き換えてください。"_s,
         f.TradeNameEdit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four inputs are saved and put back after the case. A refused text left in one field
        // would otherwise stop the next case with the wrong message.
        const QString goodsTurn = f.GoodsTurnEdit->Text(), tradeName = f.TradeNameEdit->GetText();
        const QString note = f.NoteEdit->Text(), supplier = f.SupplierEdit->GetText();
        c.set(c.typed);
        // Counting from here shows that exactly one box came up, so the refusal came before the
        // warehousing question.
        const size_t shown = boxes_->Shown().size();
        boxes_->Answer(vcl::IDOK);
        f.WarehousingManagementBtn->click();
        ASSERT_EQ(boxes_->Shown().size(), shown + 1) << "no question after the refusal";
        EXPECT_EQ(boxes_->Last().text, c.message);
        EXPECT_EQ(boxes_->Last().icon, vcl::MsgIcon::Error);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        ExpectNothingWritten();
        f.GoodsTurnEdit->SetText(goodsTurn);
        f.TradeNameEdit->SetText(tradeName);
        f.NoteEdit->SetText(note);
        f.SupplierEdit->SetText(supplier);
    }
    // Japanese text CP932 holds, "～" and "①" among it, is stored as typed.
    f.TradeNameEdit->SetText(u"絵～①髙"_s);
    // Yes answers the warehousing question, which comes up now that every field can be stored.
    boxes_->Answer(vcl::IDYES);
    f.WarehousingManagementBtn->click();
    EXPECT_EQ(Rows(u"SELECT 商品名 FROM 在庫データ"_s), (std::vector<QStringList>{{u"絵～①髙"_s}}));
}

// What an input method types for 〜, −, — and the like, CP932 holds as a look-alike (～, －,
// ―): the commit stores each as that look-alike, the inputs show it, and the stock list holds
// what the database holds.
TEST_F(WarehousingFormCommit, LookAlikesAreStoredAsTheStoreGivesThemBack)
{
    TWarehousingForm& f = *form_;
    struct Case {
        const char* column;
        std::function<void(const QString&)> set;
        std::function<QString()> shown;
        QString typed, stored;
    };
    // Each case ties a column to the input that fills it and to the text that input shows
    // afterwards. The last one puts three look-alikes into a single field, so the replacement has
    // to reach every character and not just the first.
    const Case cases[] = {
        {"品番", [&](const QString& t) { f.GoodsTurnEdit->SetText(t); }, [&] { return f.GoodsTurnEdit->Text(); },
         u"X〜1"_s, u"X～1"_s},
        {"商品名", [&](const QString& t) { f.TradeNameEdit->SetText(t); }, [&] { return f.TradeNameEdit->GetText(); },
         u"サイズ10〜20cm"_s, u"サイズ10～20cm"_s},
        {"備考", [&](const QString& t) { f.NoteEdit->SetText(t); }, [&] { return f.NoteEdit->Text(); }, u"温度−5度"_s,
         u"温度－5度"_s},
        {"保管場所", [&](const QString& t) { f.StockPlaceEdit->SetText(t); }, [&] { return f.StockPlaceEdit->GetText(); },
         u"A—B棚"_s, u"A―B棚"_s},
        {"追加１", [&](const QString& t) { f.ExStr1Edit->SetText(t); }, [&] { return f.ExStr1Edit->Text(); }, u"‖"_s,
         u"∥"_s},
        {"追加２", [&](const QString& t) { f.ExStr2Edit->SetText(t); }, [&] { return f.ExStr2Edit->Text(); },
         u"¢1 £2 ¬3"_s, u"￠1 ￡2 ￢3"_s},
    };
    // All the inputs are filled before the one press, so a single commit covers every column. The
    // order of the cases must match heldTexts below.
    for (const Case& c : cases)
        c.set(c.typed);
    f.SupplierEdit->SetText(u"A—B型"_s); // stored with the warehousing only
    boxes_->Answer(vcl::IDYES);
    f.WarehousingManagementBtn->click();
    ASSERT_EQ(boxes_->Shown().size(), 1u) << "only the question";
    // The question already shows the replaced characters, so the texts are converted before the
    // person is asked and not only on their way into the table.
    EXPECT_EQ(boxes_->Last().text, u"品番[X～1] 商品名[サイズ10～20cm]を入庫してもよろしいですか"_s);
    // The list is searched by the stored number X～1, not by the typed X〜1.
    const ClsStockData* held = Stock.GetStockDataFromGoodsTurn(u"X～1"_s);
    ASSERT_NE(held, nullptr);
    // Compared with the cases by index, so a new case needs its member added here at the same
    // position.
    const std::vector<QString> heldTexts{held->品番, held->商品名, held->備考, held->保管場所, held->追加１, held->追加２};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.column);
        // No condition is needed, because the project holds only the stock row written here.
        EXPECT_EQ(Rows(u"SELECT %1 FROM 在庫データ"_s.arg(QString::fromUtf8(c.column))),
                  (std::vector<QStringList>{{c.stored}}));
        EXPECT_EQ(heldTexts[i], c.stored);
        EXPECT_EQ(c.shown(), c.stored);
    }
    // The supplier is read from the history table and from the input, which both have to show the
    // replaced dash.
    EXPECT_EQ(Rows(u"SELECT 品番,入庫先 FROM 入庫履歴"_s), (std::vector<QStringList>{{u"X～1"_s, u"A―B型"_s}}));
    EXPECT_EQ(f.SupplierEdit->GetText(), u"A―B型"_s);
}

// A paste or a drop passes no key filter: the goods number it brings in lower case is
// stored in upper case, as typed keys are, and not beside the same number as a second item.
TEST_F(WarehousingFormCommit, AGoodsNumberPastedInLowerCaseIsStoredInUpperCase)
{
    TWarehousingForm& f = *form_;
    // Sends the drag-enter and the drop straight to the edit. The mime data can live on the stack
    // because sendEvent returns only after the event was handled.
    const auto drop = [&f](const QString& text) {
        QMimeData mime;
        mime.setText(text);
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.GoodsTurnEdit, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.GoodsTurnEdit, &dropped);
    };
    // Each case has its own number, so the rows of the earlier ones do not get in its way. In the
    // drop's case the full-width ｘｙ turns into the full-width ＸＹ: the letters change case but not
    // width.
    const struct {
        const char* road;
        QString pasted;
        std::function<void()> paste;
        QString stored;
    } cases[] = {
        {"Ctrl+V", u"abc-1"_s, [&f] { QTest::keyClick(f.GoodsTurnEdit, Qt::Key_V, Qt::ControlModifier); }, u"ABC-1"_s},
        {"the context menu", u"abc-2"_s,
         [&f] {
             f.EditPopupMenuPopup(f.GoodsTurnEdit);
             f.PasteMenuItem->trigger();
         },
         u"ABC-2"_s},
        {"a drop", u"ｘｙ-3"_s, [&] { drop(u"ｘｙ-3"_s); }, u"ＸＹ-3"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        // A commit leaves the form in mode 1, so the second and third case begin a new warehousing
        // and fill in the name and count again. The first case uses what SetUp entered.
        if (f.ManageMode != 2) {
            f.CallWarehousingManage();
            f.TradeNameEdit->SetText(u"新品"_s);
            f.NStockEdit->Clear();
            Type(f.NStockEdit, u"3"_s);
        }
        Empty(f.GoodsTurnEdit);
        // Set in every case, though the drop carries its own text and does not read the clipboard.
        QApplication::clipboard()->setText(c.pasted);
        c.paste();
        // The input still shows lower case here, which proves that the upper case found below
        // comes from the commit and not from the edit.
        ASSERT_EQ(f.GoodsTurnEdit->Text(), c.pasted) << "the paste passes no key filter";
        boxes_->Answer(vcl::IDYES);
        f.WarehousingManagementBtn->click();
        EXPECT_EQ(boxes_->Last().text, u"品番[%1] 商品名[新品]を入庫してもよろしいですか"_s.arg(c.stored));
        // The condition uses the pasted spelling and the result is the stored one, so the query
        // counts on the column comparing without regard to case, full-width letters included. A
        // second row in lower case would turn up here as an extra result.
        EXPECT_EQ(Rows(u"SELECT 品番 FROM 在庫データ WHERE 品番='%1'"_s.arg(c.pasted)),
                  (std::vector<QStringList>{{c.stored}}));
        EXPECT_EQ(Rows(u"SELECT 品番 FROM 入庫履歴 WHERE 品番='%1'"_s.arg(c.pasted)),
                  (std::vector<QStringList>{{c.stored}}));
        EXPECT_NE(Stock.GetStockDataFromGoodsTurn(c.stored), nullptr);
        EXPECT_EQ(f.ManageMode, 1);
    }
}

TEST_F(WarehousingFormCommit, NoKeepsTheModeAndTheInputsAndAsksAgain)
{
    // No ends the commit before any write. The cost still reads 110 afterwards, the fee of 100 and
    // its tax of 10, so the derived inputs are kept along with the typed ones.
    boxes_->Answer(vcl::IDNO);
    form_->WarehousingManagementBtn->click();
    ASSERT_EQ(boxes_->Shown().size(), 1u);
    EXPECT_EQ(boxes_->Last().text, u"品番[A001] 商品名[新品]を入庫してもよろしいですか"_s);
    ExpectNothingWritten();
    EXPECT_EQ(form_->GoodsTurnEdit->Text(), u"A001"_s);
    EXPECT_EQ(form_->TradeNameEdit->GetText(), u"新品"_s);
    EXPECT_EQ(form_->CostEdit->Text(), u"110"_s);
    boxes_->Answer(vcl::IDNO);
    // The second press asks the same question again, which shows that No left the warehousing in
    // progress.
    form_->WarehousingManagementBtn->click();
    EXPECT_EQ(boxes_->Shown().size(), 2u);
}

TEST_F(WarehousingFormCommit, ANegativeStockIsAskedAbout)
{
    form_->NStockEdit->Clear();
    form_->NStockEdit->SetFocus();
    QApplication::clipboard()->setText(u"-3"_s);
    form_->NStockEdit->paste();
    // The stock count follows the pieces entered: a new item has nothing in stock, so -3 pieces
    // make a count of -3.
    ASSERT_EQ(form_->StockNumEdit->Text(), u"-3"_s);
    // Two boxes come up in this order: Yes to the warehousing itself, then No to the count below
    // zero.
    boxes_->Answer(vcl::IDYES).Answer(vcl::IDNO);
    form_->WarehousingManagementBtn->click();
    ASSERT_EQ(boxes_->Shown().size(), 2u);
    EXPECT_EQ(boxes_->Last().text, u"在庫数が0未満になります。\n処理を続行しますか。"_s);
    EXPECT_EQ(boxes_->Last().icon, vcl::MsgIcon::Warning);
    // The focus goes to the stock count, though the -3 was pasted into the input of the pieces.
    EXPECT_EQ(QApplication::focusWidget(), form_->StockNumEdit);
    ExpectNothingWritten();
}

TEST_F(WarehousingFormCommit, ACommitStoresTheRowItsFirstHistoryRowAndItsSums)
{
    // Two lines joined by CR LF, to be read back unchanged further down.
    form_->ProductsMemo->SetText(u"一行目\r\n二行目"_s);
    boxes_->Answer(vcl::IDYES);
    form_->WarehousingManagementBtn->click();
    ASSERT_EQ(boxes_->Shown().size(), 1u);

    // The checks below go by position, so a column added to this list in the middle shifts every
    // index after it.
    const auto stock = Rows(u"SELECT 品番, 商品ID, 商品名, 仕入個数, 仕入, 仕入税, 原価, 仕入日, 初回仕入日, 通し番号, "
                            u"在庫数, 在庫金額, 仕入先, 担当者, 商品説明 FROM 在庫データ"_s);
    ASSERT_EQ(stock.size(), 1u);
    const QStringList& s = stock[0];
    EXPECT_EQ(s.mid(0, 3), (QStringList{u"A001"_s, u"G-1"_s, u"新品"_s}));
    EXPECT_EQ(s[3].toDouble(), 3);
    // The fee of 100 carries a tax of 10, which makes the cost 110, and three pieces at that cost
    // make the stock amount 330.
    EXPECT_EQ(s[4].toDouble(), 100);
    EXPECT_EQ(s[5].toDouble(), 10);
    EXPECT_EQ(s[6].toDouble(), 110);
    // A first warehousing sets both the purchase date and the first purchase date to the same day.
    EXPECT_EQ(s.mid(7, 2), (QStringList{u"2024/02/10"_s, u"2024/02/10"_s}));
    // The stock row takes the running number first and its history row the one after it. Starting
    // from 5, the stock row gets 5, the history row 6, and the table is left at 7.
    EXPECT_EQ(s[9].toInt(), counter_);
    EXPECT_EQ(s[10].toDouble(), 3) << "the summary columns are written";
    EXPECT_EQ(s[11].toDouble(), 330);
    // The stock row keeps the supplier with its blanks, whereas the history row below holds it
    // trimmed.
    EXPECT_EQ(s.mid(12, 2), (QStringList{u" 問屋 "_s, u"担当"_s}));
    ASSERT_NE(Stock.GetStockDataFromGoodsTurn(u"A001"_s), nullptr);
    // This reads the record in the list, while the query above read the table.
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A001"_s)->商品説明, u"一行目\r\n二行目"_s) << "read back as written";

    const auto history = Rows(u"SELECT 品番, 種別, 入庫数, 通し番号, 日付, 時刻, 入庫先, 担当者, 原価 FROM 入庫履歴"_s);
    ASSERT_EQ(history.size(), 1u);
    const QStringList& h = history[0];
    EXPECT_EQ(h[0], u"A001"_s);
    EXPECT_EQ(h[1].toInt(), 0);
    EXPECT_EQ(h[2].toDouble(), 3);
    EXPECT_EQ(h[3].toInt(), counter_ + 1);
    // The date is the one in the form, and the time is written as six digits, 10:20:30.
    EXPECT_EQ(h.mid(4, 4), (QStringList{u"2024/02/10"_s, u"102030"_s, u"問屋"_s, u"担当"_s}));
    EXPECT_EQ(h[8].toDouble(), 110);
    EXPECT_EQ(Counter(), counter_ + 2);

    // The last number moves from A000 to A001 only with a commit that succeeded; the test of a
    // failed insert expects A000 to stay.
    EXPECT_EQ(Stock.LastGoodsTurn, u"A001"_s);
    EXPECT_EQ(Rows(u"SELECT 商品名 FROM 商品マスタ WHERE 商品ID='G-1'"_s), (std::vector<QStringList>{{u"新品"_s}}));
    EXPECT_EQ(Rows(u"SELECT VALUE FROM データ入力 WHERE KEY='TradeNameEdit'"_s), (std::vector<QStringList>{{u"新品"_s}}));
    ASSERT_EQ(form_->LastWarehousedList.size(), 1u);
    EXPECT_EQ(refreshes_, 1);
    EXPECT_EQ(form_->ManageMode, 1) << "the refresh shows the new row for reference";
    EXPECT_EQ(form_->GoodsTurnEdit->Text(), u"A001"_s);
    EXPECT_EQ(form_->StockNumEdit->Text(), u"3"_s);
}

// Counts the commits of every connection opened while it lives: each one is a sync of the
// journal, which is what a warehousing waits for.
class CommitCounter {
public:
    // SQLite calls a registered entry point for each connection opened from then on, so
    // connections that are already open are not counted. The cast is needed because the function
    // is registered as one without parameters, though SQLite calls it with three.
    CommitCounter() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Hook)); }
    // The registration is process-wide, so without this the connections of later tests would be
    // hooked as well.
    ~CommitCounter() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Hook)); }
    // A copy would cancel the registration when it is destroyed, while the first object still
    // relies on it.
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;
    // Static because the hook is a plain function without an object behind it. It is not cleared
    // by the constructor, so a test sets it to zero itself.
    static int count;

private:
    static int Hook(sqlite3* db, const char**, const void*)
    {
        // The hook runs just before a commit takes effect. Its comma expression counts and then
        // gives 0, which lets the commit go on; any other value would make SQLite roll it back.
        sqlite3_commit_hook(db, [](void*) { return ++count, 0; }, nullptr);
        return SQLITE_OK;
    }
};
int CommitCounter::count = 0;

TEST_F(WarehousingFormCommit, OneWarehousingIsOneCommit)
{
    // Switched on so that the goods master's row belongs to the writes that have to share the one
    // commit.
    RateInf.ISUPDATEGOODSMASTER = true;
    // Has to exist before the project is opened again, since only new connections get the hook.
    const CommitCounter commits;
    DB.Close(); // the project opens again with its commits counted
    ASSERT_TRUE(Tavrel::OpenDataBase(DataBasePath()));
    // Commits made while the project was being opened do not count.
    CommitCounter::count = 0;
    boxes_->Answer(vcl::IDYES);
    form_->WarehousingManagementBtn->click();
    // Separate commits for the tables would give a higher number here, and could leave a project
    // half written if the program stopped between them.
    EXPECT_EQ(CommitCounter::count, 1) << "the history, stock, sums, master and remembered name together";
    EXPECT_EQ(StockRows(), 1u);
    EXPECT_EQ(HistoryRows(), 1u);
    EXPECT_EQ(Rows(u"SELECT 商品名 FROM 商品マスタ WHERE 商品ID='G-1'"_s), (std::vector<QStringList>{{u"新品"_s}}));
    EXPECT_EQ(Rows(u"SELECT VALUE FROM データ入力 WHERE KEY='TradeNameEdit'"_s), (std::vector<QStringList>{{u"新品"_s}}));
}

// A remembered trade name is known by its exact spelling, as the list offers it: with
// "ABCペン" remembered, a warehousing of "abcペン" remembers that spelling beside it, offered
// first once the project is opened again; the same spelling only stamps its entry again.
TEST_F(WarehousingFormCommit, ATradeNameIsRememberedByItsExactSpelling)
{
    // Both cases start from a table with the single entry ABCペン, stamped 20240101000000, and store
    // one more warehousing. They differ only in the typed spelling.
    const struct {
        const char* name;
        QString typed;
        std::vector<QStringList> stored; // oldest first
        QStringList offered;
    } cases[] = {
        {"another spelling", u"abcペン"_s, {{u"ABCペン"_s, u"20240101000000"_s}, {u"abcペン"_s, u"20240210102030"_s}},
         {u"abcペン"_s, u"ABCペン"_s}},
        {"the same spelling (control)", u"ABCペン"_s, {{u"ABCペン"_s, u"20240210102030"_s}}, {u"ABCペン"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM データ入力"_s);
        Exec(u"INSERT INTO データ入力 (KEY, VALUE, RANK) VALUES ('TradeNameEdit', 'ABCペン', '20240101000000')"_s);
        // The entry was written past the list in memory, which therefore has to be loaded from the
        // table.
        ASSERT_TRUE(Inpts.Load());
        // Puts the form out of any mode first, so that a pass does not depend on where the one
        // before it ended.
        form_->ManageMode = 0;
        form_->CallWarehousingManage();
        Type(form_->GoodsIDEdit, u"G-1"_s);
        form_->TradeNameEdit->SetText(c.typed);
        form_->NStockEdit->Clear();
        Type(form_->NStockEdit, u"3"_s);
        // The boxes of the earlier pass are still in the record, so only the difference counts.
        const std::size_t shown = boxes_->Shown().size();
        boxes_->Answer(vcl::IDYES);
        form_->WarehousingManagementBtn->click();
        ASSERT_EQ(boxes_->Shown().size(), shown + 1) << boxes_->Last().text.toStdString();
        // RANK is a time stamp of fixed length, so ordering it as text puts the oldest first. For
        // abcペン the new entry, 20240210102030, comes after ABCペン; for the same spelling there is
        // still one row, with only its stamp changed.
        EXPECT_EQ(Rows(u"SELECT VALUE, RANK FROM データ入力 WHERE KEY='TradeNameEdit' ORDER BY RANK"_s), c.stored);

        // The project opened again: what the form offers comes from the table.
        ASSERT_TRUE(Inpts.Load());
        form_->ManageMode = 0;
        form_->CallWarehousingManage();
        // The form offers the names newest first, the reverse of the order in the query above.
        QStringList offered;
        for (int i = 0; i < form_->TradeNameEdit->Items().Count(); ++i)
            offered << form_->TradeNameEdit->Items().Strings(i);
        EXPECT_EQ(offered, c.offered);
    }
}

// A commit the engine refuses takes the master row and the remembered name back with the stock.
TEST_F(WarehousingFormCommit, ARefusedCommitLeavesNoMasterRowAndNoRememberedName)
{
    // With the master's update on, the commit has a master row to take back too.
    RateInf.ISUPDATEGOODSMASTER = true;
    const size_t masterRows = Rows(u"SELECT 商品ID FROM 商品マスタ"_s).size();
    // Another copy reads the project while the person answers: the commit cannot have the file.
    nsDAODataBase other;
    ASSERT_TRUE(other.Init());
    // Opened for reading: its transaction holds a read lock only, which a commit waits for.
    ASSERT_TRUE(other.GetDataBaseFromPath(DataBasePath(), false, true, Tavrel::GetProjectDBPassword()));
    // With no waiting time on either connection, a lock that is held gives an error at once
    // instead of delaying the test.
    other.GetDataBase()->SetBusyTimeout(0);
    DB.GetDataBase()->SetBusyTimeout(0);
    // In SQLite a reader's lock lets another connection write within its transaction and stops it
    // only when it commits. The failure therefore comes after the rows were written, which is the
    // moment this test is about.
    other.GetDataBase()->BeginTrans();
    static_cast<void>(other.GetDataBase()->OpenRecordset(u"SELECT * FROM 通し番号テーブル"_s)); // its read lock stays
    // Yes to the question, then OK to the box that reports the failure.
    boxes_->Answer(vcl::IDYES).Answer(vcl::IDOK);
    form_->WarehousingManagementBtn->click();
    ASSERT_EQ(boxes_->Shown().size(), 2u);
    EXPECT_EQ(boxes_->Last().text, QString::fromUtf16(nsLib::kOtherCopyWritingMsg));
    // Ends the read lock, so that the file is free again before the checks.
    other.GetDataBase()->Rollback();
    ExpectNothingWritten();
    EXPECT_EQ(Rows(u"SELECT 商品ID FROM 商品マスタ"_s).size(), masterRows);
    EXPECT_TRUE(Rows(u"SELECT VALUE FROM データ入力"_s).empty());
    // The table was checked above; this asks the list in memory, which could still offer a name
    // that was rolled back.
    TStringList remembered;
    Inpts.GetInputDataList(form_->TradeNameEdit->objectName(), &remembered);
    EXPECT_EQ(remembered.IndexOf(u"新品"_s), -1) << "the list holds what the file holds";
}

// Each way a commit can fail, at its own moment: the lists hold afterwards what the file
// holds (the history and the record the form shows, the remembered names), and the form
// keeps its message, its mode and its inputs.
TEST_F(WarehousingFormCommit, EveryFailedCommitLeavesTheListsAsTheFileHoldsThem)
{
    // An item that exists already gives the failed commits something to spoil: a stock row, a
    // history row and the record the form points to.
    AddStock(u"B001"_s, u"既存"_s, u"5"_s);
    // The history and the current record are set by hand, while the form keeps its warehousing of
    // A001 in progress.
    ASSERT_TRUE(form_->WarehousingHistory.LoadWareHistFromGoodsTurn(u"B001"_s, false));
    ASSERT_EQ(form_->WarehousingHistory.size(), 1u);
    form_->CurrentStock = Stock.GetStockDataFromGoodsTurn(u"B001"_s);
    ASSERT_NE(form_->CurrentStock, nullptr);

    nsDAODataBase other; // another copy of the program on the same file
    ASSERT_TRUE(other.Init());
    // Opened for reading: its transaction holds a read lock only, which a commit waits for.
    ASSERT_TRUE(other.GetDataBaseFromPath(DataBasePath(), false, true, Tavrel::GetProjectDBPassword()));
    // No waiting on either side, so the case with the second copy fails at once.
    other.GetDataBase()->SetBusyTimeout(0);
    DB.GetDataBase()->SetBusyTimeout(0);
    const QString notStored = u"品番[A001]を入庫できませんでした。\n何も書き込まれていません。"_s;
    struct Case {
        const char* name;
        QString trigger;                 // a refusal of the engine, dropped after the case
        std::function<void()> atCommit; // what happens between the writes and the commit
        QString message;                 // the box after the question
        QStringList reason;              // what the box's details name (the system's reason)
        bool refuseBegin = false;        // the engine refuses to begin the transaction
    };
    // The cases follow the course of a commit. The insert trigger stops it at the stock row, and
    // the update trigger only at the sums, when the new record is in the list already and must
    // come out again. Three cases fail between the last write and the commit, and the last one
    // before anything begins. An Exception becomes the form's own message with its reason in the
    // details, whereas a runtime_error passes the form by and is shown with its bare text.
    const Case cases[] = {
        {"the engine refuses the stock row",
         u"CREATE TRIGGER refuse BEFORE INSERT ON 在庫データ BEGIN SELECT RAISE(ABORT, 'refused'); END"_s, {}, notStored,
         {u"refused"_s, u"INSERT"_s}},
        {"the engine refuses the sums after the row is listed",
         u"CREATE TRIGGER refuse BEFORE UPDATE ON 在庫データ BEGIN SELECT RAISE(ABORT, 'refused'); END"_s, {}, notStored,
         {u"refused"_s, u"UPDATE"_s}},
        {"another copy reads the file at the commit", {},
         [&] {
             // The second copy takes its read lock only now, after the writes, and keeps it while
             // the form tries to commit.
             other.GetDataBase()->BeginTrans();
             static_cast<void>(other.GetDataBase()->OpenRecordset(u"SELECT * FROM 通し番号テーブル"_s));
         },
         QString::fromUtf16(nsLib::kOtherCopyWritingMsg), {}},
        {"an exception of the engine's kind before the commit", {}, [] { throw Exception(u"壊れた"_s); }, notStored,
         {u"壊れた"_s}},
        {"any other exception before the commit reaches the exception box", {}, [] { throw std::runtime_error("broken"); },
         u"broken"_s, {}},
        {"the engine refuses to begin", {}, {}, notStored, {u"not authorized"_s, u"BEGIN TRANSACTION"_s}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.trigger.isEmpty())
            Exec(c.trigger);
        // Lives for one pass, so a hook that throws does not reach the next case. Cases without a
        // hook put in an empty function.
        const testing_support::ScopedSeam atCommit(Tavrel::SetBeforeMovementCommit, c.atCommit);
        // Made only for the case that refuses the beginning. It comes after the trigger was
        // created, so it affects the press and not the preparation.
        std::optional<testing_support::EngineRefusals> refused;
        if (c.refuseBegin)
            refused.emplace(dao::Database::Refusals{true, {}});
        const size_t shown = boxes_->Shown().size();
        boxes_->Answer(vcl::IDYES).Answer(vcl::IDOK);
        // Pressed as a person does, so that an exception takes the road of every event.
        QTest::mouseClick(form_->WarehousingManagementBtn, Qt::LeftButton);
        // Only the case with the second copy leaves a transaction open. Its read lock would make
        // the commits of the later cases fail for the wrong reason.
        if (other.GetDataBase()->TransactionDepth() > 0)
            other.GetDataBase()->Rollback();
        // A trigger is stored in the project file and would outlive the pass, so it is dropped
        // before the next case.
        if (!c.trigger.isEmpty())
            Exec(u"DROP TRIGGER refuse"_s);
        // Lifted before the checks, which use the database themselves.
        refused.reset();

        ASSERT_EQ(boxes_->Shown().size(), shown + 2) << "the question, then the failure";
        EXPECT_EQ(boxes_->Last().text, c.message);
        EXPECT_EQ(boxes_->Last().icon, vcl::MsgIcon::Error);
        // The box's text stays general, and the engine's words and the failed statement are looked
        // for in its details.
        for (const QString& part : c.reason)
            EXPECT_TRUE(boxes_->Last().details.contains(part)) << boxes_->Last().details.toStdString();
        EXPECT_EQ(Rows(u"SELECT 品番 FROM 在庫データ"_s), (std::vector<QStringList>{{u"B001"_s}}));
        EXPECT_EQ(HistoryRows(), 1u);
        // The running numbers are taken within the same transaction, so a failed commit uses none
        // up.
        EXPECT_EQ(Counter(), counter_);
        EXPECT_EQ(form_->ManageMode, 2);
        EXPECT_EQ(form_->GoodsTurnEdit->Text(), u"A001"_s);
        EXPECT_EQ(form_->TradeNameEdit->GetText(), u"新品"_s);
        EXPECT_EQ(form_->NStockEdit->Text(), u"3"_s);
        EXPECT_EQ(refreshes_, 0);

        // The lists against a fresh load.
        ASSERT_EQ(Stock.size(), 1u);
        // Compares pointers: the form has to point to the record the list holds now. If the list
        // was rebuilt after the failure, an old pointer would lead to a record that is gone.
        EXPECT_EQ(form_->CurrentStock, Stock.GetStockDataFromGoodsTurn(u"B001"_s));
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"B001"_s)->在庫数.value, 5.0);
        // Loaded anew from the file, to be the measure for the list that the form kept.
        ClsWarehousingHistoryList history;
        ASSERT_TRUE(history.LoadWareHistFromGoodsTurn(u"B001"_s, false));
        ASSERT_EQ(form_->WarehousingHistory.size(), history.size());
        EXPECT_EQ(form_->WarehousingHistory.front().ID, history.front().ID);
        ClsInputDataList inputs;
        ASSERT_TRUE(inputs.Load());
        // A remembered name that stayed in memory alone would make this count one higher than the
        // file's.
        EXPECT_EQ(Inpts.Items().size(), inputs.Items().size());
        TStringList remembered;
        Inpts.GetInputDataList(form_->TradeNameEdit->objectName(), &remembered);
        EXPECT_EQ(remembered.IndexOf(u"新品"_s), -1);
    }

    // Nothing stands in the way any more, and the form is still in mode 2 with its inputs, so one
    // press adds A001 beside B001.
    boxes_->Answer(vcl::IDYES);
    form_->WarehousingManagementBtn->click();
    EXPECT_EQ(StockRows(), 2u) << "the same inputs store once nothing refuses them";
}

TEST_F(WarehousingFormCommit, AnEmptyGoodsIdWritesNoGoodsMasterRow)
{
    // The product ID is the key of the goods master, so without one there is no row to write
    // there. The stock row itself does not need it and is stored.
    form_->GoodsIDEdit->SetText({});
    const size_t before = Rows(u"SELECT 商品ID FROM 商品マスタ"_s).size();
    boxes_->Answer(vcl::IDYES);
    form_->WarehousingManagementBtn->click();
    EXPECT_EQ(StockRows(), 1u);
    EXPECT_EQ(Rows(u"SELECT 商品ID FROM 商品マスタ"_s).size(), before);
}

TEST_F(WarehousingFormCommit, AFailedStockInsertLeavesNothingAndKeepsTheInputs)
{
    // The trigger lets every other table be written and refuses the stock row alone, so anything
    // stored before it has to be rolled back.
    Exec(u"CREATE TRIGGER refuse_stock BEFORE INSERT ON 在庫データ BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    boxes_->Answer(vcl::IDYES).Answer(vcl::IDOK);
    form_->WarehousingManagementBtn->click();
    ASSERT_EQ(boxes_->Shown().size(), 2u);
    EXPECT_EQ(boxes_->Last().text, u"品番[A001]を入庫できませんでした。\n何も書き込まれていません。"_s);
    ExpectNothingWritten();
    EXPECT_TRUE(Rows(u"SELECT VALUE FROM データ入力"_s).empty());
    // Had the last number moved on, the form would later propose A002 although A001 was never
    // stored.
    EXPECT_EQ(Stock.LastGoodsTurn, u"A000"_s);
    EXPECT_EQ(form_->GoodsTurnEdit->Text(), u"A001"_s);
    EXPECT_EQ(form_->TradeNameEdit->GetText(), u"新品"_s);
    EXPECT_EQ(form_->NStockEdit->Text(), u"3"_s);
    EXPECT_EQ(refreshes_, 0);

    // The inputs are not typed again: the second press works with what the failure left in the
    // form.
    Exec(u"DROP TRIGGER refuse_stock"_s);
    boxes_->Answer(vcl::IDYES);
    form_->WarehousingManagementBtn->click();
    EXPECT_EQ(StockRows(), 1u) << "the same inputs store once the database takes them";
    EXPECT_EQ(HistoryRows(), 1u);
}

TEST_F(WarehousingFormCommit, ANumberAnotherCopyStoredAfterTheCheckIsRefused)
{
    // While the person reads the question, another copy of the program stores A001.
    nsDAODataBase other;
    ASSERT_TRUE(other.Init());
    // Opened for writing this time, since this copy stores a row of its own.
    ASSERT_TRUE(other.GetDataBaseFromPath(DataBasePath(), false, false, Tavrel::GetProjectDBPassword()));
    std::vector<UnicodeString> texts;
    // The responder runs while the box is open. That is after the form found A001 free and before
    // it writes, the only moment at which the second copy can slip in between.
    const testing_support::ScopedSeam answering(
        vcl::SetMessageBoxResponder, [&](const vcl::MessageBoxRequest& request) {
            texts.push_back(request.text);
            if (texts.size() == 1) {
                EXPECT_TRUE(other.Execute(u"INSERT INTO 在庫データ (品番, 商品名) VALUES ('A001', '他の品')"_s));
            }
            // The request is in the list already, so one text means the question, answered with
            // Yes, and two mean the refusal, answered with OK.
            return vcl::MessageBoxReply{texts.size() == 1 ? vcl::IDYES : vcl::IDOK, false};
        });
    form_->WarehousingManagementBtn->click();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], u"品番[A001]は既に登録済みです。\n以前同じ品番を使用して在庫削除した場合はごみ箱に残っている場合があります。"_s);
    // The other copy's row is the only one and keeps its name, so the commit looked for the number
    // again and did not write over it.
    EXPECT_EQ(Rows(u"SELECT 商品名 FROM 在庫データ"_s), (std::vector<QStringList>{{u"他の品"_s}}));
    EXPECT_EQ(HistoryRows(), 0u);
    EXPECT_EQ(Counter(), counter_) << "no running number is used up";
    EXPECT_EQ(form_->ManageMode, 2);
    EXPECT_EQ(QApplication::focusWidget(), form_->GoodsTurnEdit);
}

TEST_F(WarehousingFormCommit, ShiftEnterCommitsTheModeInProgress)
{
    form_->TradeNameEdit->SetFocus();
    // No keeps the warehousing unwritten, so the box alone shows that the keys reached the commit.
    boxes_->Answer(vcl::IDNO);
    Press(form_->TradeNameEdit, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(boxes_->Shown().size(), 1u) << "the warehousing question";
    EXPECT_EQ(commandStates_.back(), 1);

    AddStock(u"B001"_s, u"既存"_s, u"5"_s);
    // From here the form is in mode 3, where the same keys have to lead to the stock change and
    // not to the warehousing.
    form_->StockChangeManagement(u"B001"_s);
    Press(form_->GoodsTurnEdit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Form().changeCommits, 1);
    EXPECT_EQ(form_->ManageMode, 3) << "not dropped for a new warehousing";

    // False asks for an add that waits for the person, so the count of one below comes from the
    // key press.
    form_->StockAddManagement(u"B001"_s, false);
    Press(form_->SupplierEdit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Form().addCommits, 1);
    EXPECT_EQ(form_->ManageMode, 4);
}

TEST_F(WarehousingFormCommit, AContinuousAddOfAnItemWithoutCountPresetsOneAndCommitsAtOnce)
{
    // Added without a count, so the form has nothing in stock to start from.
    AddStock(u"B001"_s, u"既存"_s);
    // True asks for a continuous add: the form enters one piece, which takes the stock from
    // nothing to 1, and commits without any key or button being pressed.
    form_->StockAddManagement(u"B001"_s, true);
    EXPECT_EQ(form_->NStockEdit->Text(), u"1"_s);
    EXPECT_EQ(form_->StockNumEdit->Text(), u"1"_s);
    EXPECT_EQ(Form().addCommits, 1) << "no question before the add";
}

TEST_F(WarehousingFormCommit, ShiftEnterAppliesTheDateRuleOfTheFocusedField)
{
    form_->StockingDayEdit->clear();
    // Month 13 and day 40 do not exist. The keys commit without the focus leaving the field, so
    // the date has to be checked on this road too.
    Type(form_->StockingDayEdit, u"2016/13/40"_s);
    boxes_->Answer(vcl::IDOK);
    Press(form_->StockingDayEdit, Qt::Key_Return, Qt::ShiftModifier);
    // A single box means that the date's message came up and the warehousing question did not.
    ASSERT_EQ(boxes_->Shown().size(), 1u);
    EXPECT_EQ(boxes_->Last().text, u"日付の入力に誤りがあります"_s);
    ExpectNothingWritten();

    // A short date is accepted and filled up before it is stored: 2016/1/5 is found as 2016/01/05
    // in the stock row and in the history row.
    Type(form_->StockingDayEdit, u"2016/1/5"_s);
    boxes_->Answer(vcl::IDYES);
    Press(form_->StockingDayEdit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Rows(u"SELECT 仕入日 FROM 在庫データ"_s), (std::vector<QStringList>{{u"2016/01/05"_s}}));
    EXPECT_EQ(Rows(u"SELECT 日付 FROM 入庫履歴"_s), (std::vector<QStringList>{{u"2016/01/05"_s}}));
}

} // namespace
} // namespace warehousing_testing
