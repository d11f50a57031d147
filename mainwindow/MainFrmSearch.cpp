// The search buttons, their menu and the quick search. Four numbered buttons each own a
// condition saved under a fixed search ID; 全検索 uses the general condition. The quick
// search narrows the general condition for one refresh without saving anything.
#include "mainwindow/MainFrm.h"

#include "foundation/InputQueryEX.h"
#include "foundation/nsLib.h"
#include "mainwindow/SearchFrm.h"
#include "model/Globals.h"
#include "model/SrchCondName.h"
#include "model/SrchCondTable.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/TickCount.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace {

// A press held longer than this opens the button's menu at its release.
constexpr std::uint32_t kLongPressMs = 2000;

bool IsVirtualFolder(const ClsStockFolderData* folder)
{
    return folder && !folder->VIRTUAL.isEmpty();
}

} // namespace

void TMainForm::BuildSearchControls()
{
    SrchBtnPopupMenu = new QMenu(this);
    SrchBtnPopupMenu->setObjectName(u"SrchBtnPopupMenu"_s);
    SrchCondChangeMenu = SrchBtnPopupMenu->addAction(u"検索条件変更"_s);
    SrchBtnPopupMenu->addSeparator();
    SrchCondNameChangeMenu = SrchBtnPopupMenu->addAction(u"名称変更"_s);
    vcl::ConnectHandler(SrchCondChangeMenu, &QAction::triggered, this,
                        [this] { SrchCondChangeMenuClick(SrchCondChangeMenu); });
    vcl::ConnectHandler(SrchCondNameChangeMenu, &QAction::triggered, this,
                        [this] { SrchCondNameChangeMenuClick(SrchCondNameChangeMenu); });

    for (TSpeedButton* button : {OrgSrchBtn00, OrgSrchBtn01, OrgSrchBtn02, OrgSrchBtn03, AllSrchBtn})
        button->OnClick = [this](QObject* s) { OrgSrchBtnClick(s); };
    for (TSpeedButton* button : {OrgSrchBtn00, OrgSrchBtn01, OrgSrchBtn02, OrgSrchBtn03}) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        vcl::ConnectHandler(button, &QWidget::customContextMenuRequested, this,
                            [this, button](const QPoint& at) { PopupSrchBtnMenu(button, button->mapToGlobal(at)); });
        button->OnMouseDown = [this](QObject* s, TMouseButton, TShiftState, int, int) {
            srchBtnPressTick_[s] = vcl::GetTickCount();
        };
        button->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState shift, int x, int y) {
            // Unsigned difference: a press across the tick count's wrap still measures right.
            const auto pressed = srchBtnPressTick_.find(s);
            if (pressed != srchBtnPressTick_.end() && vcl::GetTickCount() - pressed->second > kLongPressMs)
                OrgSrchBtnLongMouseUp(s, b, shift, x, y);
        };
    }

    GoodsTurnEdit->SetHint(u"品番の一部を入力して、Enterキーを押下で検索します"_s);
    TradeNameEdit->SetHint(u"商品名の一部を入力して、Enterキーを押下で検索します"_s);
    QuickSrchBtn->SetHint(u"クイック検索を実行します"_s);
    for (TEdit* edit : {GoodsTurnEdit, TradeNameEdit}) {
        edit->SetTabStop(false);
        edit->OnKeyPress = [this](QObject* s, char16_t& k) { GoodsTurnEditKeyPress(s, k); };
    }
    QuickSrchBtn->SetTabStop(false);
    QuickSrchBtn->OnClick = [this](QObject* s) { QuickSrchBtnClick(s); };
}

void TMainForm::BuildSearchMenu()
{
    SearchMenu = MainMenu->addMenu(u"検索(&S)"_s);
    SearchMenu->setObjectName(u"SearchMenu"_s);
    vcl::ConnectHandler(SearchMenu, &QMenu::aboutToShow, this, [this] { SearchMenuClick(SearchMenu); });
    AllSearchMenu = SearchMenu->addAction(u"全検索(&A)"_s);
    vcl::ConnectHandler(AllSearchMenu, &QAction::triggered, this, [this] { AllSearchMenuClick(AllSearchMenu); });
    SearchMenu->addSeparator();
    QAction** const items[] = {&OrgSrchBtn00_Menu, &OrgSrchBtn01_Menu, &OrgSrchBtn02_Menu, &OrgSrchBtn03_Menu};
    for (int i = 0; i < 4; ++i) {
        QAction* const action = SearchMenu->addAction(QString::number(i + 1));
        *items[i] = action;
        vcl::ConnectHandler(action, &QAction::triggered, this, [this, action] { OrgSrchBtnMenuClick(action); });
    }
}

UnicodeString TMainForm::GetActiveSrchID() const
{
    const auto id = SrchGUID.find(GetActiveSrchBtnName());
    return id == SrchGUID.end() ? UnicodeString::fromUtf16(Tavrel::kNullSrchID) : id->second;
}

void TMainForm::SrchNowSelectSrchBtn()
{
    const ClsStockFolderData* folder = SelectStockFolder.Get();
    // A failed read is kept and reported by the list refresh below.
    static_cast<void>(Tavrel::GetSrchCondTblFromDB(IsVirtualFolder(folder) ? folder->VIRTUAL : GetActiveSrchID()));
    DispLatestInfo(false, false);
}

void TMainForm::UpdateSrchCondBtnCaption()
{
    int number = 1;
    for (TSpeedButton* button : {OrgSrchBtn00, OrgSrchBtn01, OrgSrchBtn02, OrgSrchBtn03}) {
        const UnicodeString name = Tavrel::GetSrchCondName(SrchGUID[button->objectName()]);
        button->SetCaption(name.isEmpty() ? QString::number(number) : name);
        ++number;
    }
}

void TMainForm::OrgSrchBtnClick(QObject* /*Sender*/)
{
    SrchNowSelectSrchBtn();
}

void TMainForm::OrgSrchBtnLongMouseUp(QObject* Sender, TMouseButton /*Button*/, TShiftState /*Shift*/, int X, int Y)
{
    auto* const button = qobject_cast<TSpeedButton*>(Sender);
    if (!button)
        return;
    const QPoint at(X, Y);
    // Edges included: the last row and column of the button count as inside.
    if (at.x() < 0 || at.y() < 0 || at.x() > button->width() || at.y() > button->height())
        return;
    PopupSrchBtnMenu(button, button->mapToGlobal(at));
}

void TMainForm::PopupSrchBtnMenu(TSpeedButton* button, const QPoint& globalPos)
{
    srchBtnPopupComponent_ = button;
    SrchBtnPopupMenu->popup(globalPos);
}

void TMainForm::AllSearchMenuClick(QObject* /*Sender*/)
{
    AllSrchBtn->SetDown(true);
    SrchNowSelectSrchBtn();
}

void TMainForm::OrgSrchBtnMenuClick(QObject* Sender)
{
    const QAction* const items[] = {OrgSrchBtn00_Menu, OrgSrchBtn01_Menu, OrgSrchBtn02_Menu, OrgSrchBtn03_Menu};
    TSpeedButton* const buttons[] = {OrgSrchBtn00, OrgSrchBtn01, OrgSrchBtn02, OrgSrchBtn03};
    for (int i = 0; i < 4; ++i)
        if (Sender == items[i])
            buttons[i]->SetDown(true);
    SrchNowSelectSrchBtn();
}

void TMainForm::SearchMenuClick(QObject* /*Sender*/)
{
    QAction* const items[] = {OrgSrchBtn00_Menu, OrgSrchBtn01_Menu, OrgSrchBtn02_Menu, OrgSrchBtn03_Menu};
    for (int i = 0; i < 4; ++i) {
        const UnicodeString name = Tavrel::GetSrchCondName(SrchGUID[u"OrgSrchBtn0"_s + QString::number(i)]);
        items[i]->setText(name.isEmpty() ? QString::number(i + 1) : name);
    }
}

void TMainForm::SrchCondChangeMenuClick(QObject* /*Sender*/)
{
    TSpeedButton* const button = srchBtnPopupComponent_;
    if (!button || !SearchForm)
        return;
    const UnicodeString id = SrchGUID[button->objectName()];
    // The dialog may be open without waiting: its showing ends first, its edits dropped as
    // by a change of folder, so that the save flags below belong to the modal showing only.
    if (SearchForm->isVisible())
        SearchForm->Close();
    // The button's condition is loaded only to be shown: closed without saving, the condition
    // the list was built from is the current one again, that of the button that is down.
    const Tavrel::KeptSrchCond current;
    static_cast<void>(Tavrel::GetSrchCondTblFromDB(id)); // a failed read shows an empty condition
    SetButtonAndMenuEnabled(0);
    SearchForm->UpdateSrchCondDisp(false);
    if (SearchForm->ShowForSavingTo(id) != mrOk)
        current.Restore();
}

void TMainForm::SrchCondNameChangeMenuClick(QObject* /*Sender*/)
{
    TSpeedButton* const button = srchBtnPopupComponent_;
    if (!button)
        return;
    const UnicodeString id = SrchGUID[button->objectName()];
    UnicodeString name = button->Caption();
    if (Tavrel::InputQueryEX(name, u"検索条件名称入力"_s, u"名称"_s, u"検索条件名称入力"_s, Tavrel::itText, 32, false)
        != mrOk)
        return;
    const vcl::FailureWatch failure;
    if (!Tavrel::SetSrchCondName(id, name)) {
        // The button keeps the name that is stored.
        nsLib::FailureMsgBox(this, u"検索条件の名称を保存できませんでした。", failure.Reason());
        return;
    }
    UpdateSrchCondBtnCaption();
}

void TMainForm::ShowSrchCondInQuickSrch()
{
    GoodsTurnEdit->SetText(Srchs.GoodsTurn);
    TradeNameEdit->SetText(Srchs.TradeName);
}

void TMainForm::QuickSrchBtnClick(QObject* /*Sender*/)
{
    DispLatestInfo(false, true);
}

void TMainForm::GoodsTurnEditKeyPress(QObject* Sender, char16_t& Key)
{
    if (Key == u'\r') {
        Key = 0;
        QuickSrchBtnClick(Sender);
        return;
    }
    if (Sender == GoodsTurnEdit)
        Tavrel::UpperCaseKey(Key);
}
