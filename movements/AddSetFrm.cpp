/*
 * Modal dialog that picks one stock item and a quantity to add to a set product. A partial match
 * on either the item number or the trade name fills the list, and adding the selected row asks for
 * the count in CellNumForm. The choice is left in SelGoodsTurn, SelTradeName and SelCellNum, which
 * form a complete answer only when the dialog ends with mrOk. Buttons, the Enter key and a double
 * click all lead to the same two routines, Search and AddBtnClick.
 */
#include "movements/AddSetFrm.h"

#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/SetGoods.h"
#include "model/StockData.h"
#include "model/StrToHan.h"
#include "movements/CellNumFrm.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Place.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

TAddSetForm* AddSetForm = nullptr;

TAddSetForm::TAddSetForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"AddSetForm"_s);
    SetCaption(u"セット商品構成商品追加"_s);
    SetClientSize(470, 400);

    SearchGroup = vcl::Place<TGroupBox>(this, {8, 6, 454, 84}, u" 部分一致検索 "_s);
    GoodsTurnLbl = vcl::Place<TLabel>(SearchGroup, {12, 24, 80, 18});
    GoodsTurnEdit = vcl::Place<TEdit>(SearchGroup, {96, 21, 260, 21});
    GoodsTurnEdit->SetMaxLength(50);
    GoodsTurnEdit->SetImeMode(imDisable);
    GoodsTurnEdit->OnKeyPress = [this](QObject* s, char16_t& k) { GoodsTurnEditKeyPress(s, k); };
    GoodsTurnSrchBtn = vcl::Place<TButton>(SearchGroup, {364, 19, 78, 25}, u"検索"_s);
    GoodsTurnSrchBtn->OnClick = [this](QObject* s) { GoodsTurnSrchBtnClick(s); };
    TradeNameLbl = vcl::Place<TLabel>(SearchGroup, {12, 54, 80, 18});
    TradeNameEdit = vcl::Place<TEdit>(SearchGroup, {96, 51, 260, 21});
    TradeNameEdit->SetMaxLength(255);
    TradeNameSrchBtn = vcl::Place<TButton>(SearchGroup, {364, 49, 78, 25}, u"検索"_s);
    TradeNameSrchBtn->OnClick = [this](QObject* s) { TradeNameSrchBtnClick(s); };
    // These two edits and the list share one eventFilter, which tells them apart by pointer.
    for (TEdit* edit : {GoodsTurnEdit, TradeNameEdit})
        edit->installEventFilter(this);

    StockListView = new QTreeWidget(this);
    StockListView->setObjectName(u"StockListView"_s);
    StockListView->setGeometry(8, 98, 454, 250);
    StockListView->setColumnCount(3);
    StockListView->setRootIsDecorated(false);
    StockListView->setAllColumnsShowFocus(true);
    StockListView->setColumnWidth(0, 120);
    StockListView->setColumnWidth(1, 250);
    StockListView->setColumnWidth(2, 60);
    // The selected row on blue with white text, every other one on white with black.
    StockListView->setStyleSheet(u"QTreeWidget { background: white; color: black; }"
                                 u" QTreeWidget::item:selected { background: blue; color: white; }"_s);
    StockListView->installEventFilter(this);
    vcl::ConnectHandler(StockListView, &QTreeWidget::itemDoubleClicked, this, [this] { AddBtnClick(AddBtn); });

    AddBtn = vcl::Place<TButton>(this, {258, 358, 100, 30}, u"追加"_s);
    AddBtn->OnClick = [this](QObject* s) { AddBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {362, 358, 100, 30}, u"キャンセル"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
}

// Runs at every showing, so the labels and headings take the current display names of the columns.
// Rows of an earlier search are dropped, while the search texts are left as they were.
void TAddSetForm::FormShow(QObject*)
{
    StockListView->clear();
    const UnicodeString goodsTurn = Tavrel::StockColumnDispName(dfGoodsTurn);
    const UnicodeString tradeName = Tavrel::StockColumnDispName(dfTradeName);
    GoodsTurnLbl->SetCaption(goodsTurn);
    TradeNameLbl->SetCaption(tradeName);
    StockListView->setHeaderLabels({goodsTurn, tradeName, Tavrel::StockColumnDispName(dfStockCount)});
    GoodsTurnEdit->SetFocus();
}

void TAddSetForm::GoodsTurnSrchBtnClick(QObject*)
{
    Search(false);
}

void TAddSetForm::TradeNameSrchBtnClick(QObject*)
{
    Search(true);
}

void TAddSetForm::Search(bool byTradeName)
{
    TEdit* const edit = byTradeName ? TradeNameEdit : GoodsTurnEdit;
    // Outer blanks don't count: " AB " searches for "AB", and a text of blanks alone is refused as
    // empty.
    const UnicodeString text = edit->Text().trimmed();
    if (text.isEmpty()) {
        nsLib::ErrMsgBox(this, byTradeName ? u"検索する商品名の全部または一部を一文字以上入力してください"
                                           : u"検索する品番の全部または一部を一文字以上入力してください");
        edit->SetFocus();
        return;
    }
    ClsStockDataList found;
    // A statement that cannot be read finds nothing, as a search without rows does.
    if (!Tavrel::LoadStockContaining(found, byTradeName, text) || found.empty()) {
        nsLib::ErrMsgBox(this, byTradeName ? u"検索に該当する在庫情報は一件もありません。\n検索商品名を確認してください。"
                                           : u"検索に該当する在庫情報は一件もありません。\n検索品番を確認してください。");
        edit->SetFocus();
        return;
    }
    // Cleared only once there are new rows, so a search that is refused or finds nothing leaves
    // the previous result on screen.
    StockListView->clear();
    for (const ClsStockData& record : found) {
        auto* item = new QTreeWidgetItem(StockListView);
        // The leading space is for display only. The number itself goes into the UserRole data, so
        // "A1" shows as " A1" but is handed on as "A1".
        item->setText(0, u" "_s + record.品番);
        item->setData(0, Qt::UserRole, record.品番);
        item->setText(1, record.商品名);
        item->setText(2, Tavrel::QuantityText(record.在庫数));
    }
}

void TAddSetForm::AddBtnClick(QObject*)
{
    const QTreeWidgetItem* item = StockListView->currentItem();
    // The current item of a tree widget can be unselected, so both are checked before a row is
    // taken.
    if (!item || !item->isSelected()) {
        nsLib::ErrMsgBox(this, u"追加する商品の行を選択してください");
        return;
    }
    // Set before the count is asked for: if the count dialog is cancelled, these already hold the
    // row, but no modal result is set and this dialog stays open for another choice.
    SelGoodsTurn = item->data(0, Qt::UserRole).toString();
    SelTradeName = item->text(1);
    if (!CellNumForm)
        return;
    // The count dialog is a shared form, so the entry left from its last use is emptied first.
    CellNumForm->CellNumEdit->Clear();
    if (CellNumForm->ShowModal() != mrOk)
        return;
    const nsDouble count = Tavrel::TypedNumber(CellNumForm->CellNumEdit->Text());
    // A text that yields no number counts as 0, and the dialog still closes with mrOk.
    SelCellNum = count.IsNull() ? 0.0 : count.value;
    SetModalResult(mrOk);
}

void TAddSetForm::CancelBtnClick(QObject*)
{
    SetModalResult(mrCancel);
}

void TAddSetForm::GoodsTurnEditKeyPress(QObject*, char16_t& Key)
{
    // Upper-casing comes first, so that the check judges the character that would really be
    // entered.
    Tavrel::UpperCaseKey(Key);
    Key = Tavrel::checkGoodTurnKey(Key);
}

bool TAddSetForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the one on the keypad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            vcl::CallFromQt([&] {
                if (watched == GoodsTurnEdit)
                    Search(false);
                else if (watched == TradeNameEdit)
                    Search(true);
                else
                    AddBtnClick(AddBtn);
            });
            // Reporting the key as handled keeps Enter from also reaching the widget, so one press
            // starts one action.
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}
