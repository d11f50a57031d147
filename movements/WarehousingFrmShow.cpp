// Showing a stock row in the form, moving along the list, stepping the goods number, the
// goods-ID look-up with its copy of a goods master row, the URL button and the cancel.
#include "movements/WarehousingFrm.h"

#include "controls/HistoryGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/nsLib.h"
#include "foundation/nsShellApi.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/StockValue.h"
#include "model/masters/GoodsMaster.h"
#include "movements/MovementTexts.h"
#include "movements/MovementsLinks.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <QListWidget>
#include <QScopedValueRollback>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

const QChar kCandidateBar = u'｜';

// The goods ID of a candidate line: the part before the bar, trimmed.
UnicodeString CandidateGoodsID(const UnicodeString& line)
{
    const auto bar = line.indexOf(kCandidateBar);
    return (bar < 0 ? line : line.left(bar)).trimmed();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Showing a row

bool TWarehousingForm::SetControlDataFromDesignatedGoodsTurn(const UnicodeString& goodsTurn)
{
    for (ClsStockData& record : Stock) {
        if (Tavrel::SameGoodsTurn(record.品番, goodsTurn)) {
            CurrentStock = &record;
            CurrentGoodsTurn = record.品番;
            FillFromRecord(record);
            return true;
        }
    }
    return false;
}

bool TWarehousingForm::SetControlDataFromDesignatedGoodsTurn(const ClsStockData& record)
{
    return SetControlDataFromDesignatedGoodsTurn(record.品番);
}

void TWarehousingForm::FillFromRecord(const ClsStockData& source)
{
    // A copy: a handler that runs during the fill may lead to the list being touched.
    ClsStockData record = source;
    // The figures stand as the row stores them (a cost given by hand or composed from a set's
    // components, more decimals than a field shows) until the person changes one; the fill's
    // writes run no rule.
    figures_.ShowStored({record.仕入, record.仕入税, record.経費１, record.経費２, record.原価, record.在庫数});
    const auto figure = [this](TMemo* field, const nsDouble& stored) { FillFigure(field, stored); };
    GoodsTurnEdit->SetText(record.品番);
    GoodsIDEdit->SetText(record.商品ID);
    TradeNameEdit->SetText(record.商品名);
    ProductsMemo->SetText(record.商品説明);
    ProductsMemo->moveCursor(QTextCursor::Start);
    NoteEdit->SetText(record.備考);
    figure(StockingFeeEdit, record.仕入);
    figure(StockingTaxEdit, record.仕入税);
    figure(ProcessCostEdit, record.経費１);
    figure(DiscrimDocFeeEdit, record.経費２);
    figure(CostEdit, record.原価);
    figure(NStockEdit, record.TotalStockingNum);
    UnitEdit->SetText(record.単位);
    figure(OPEdit, record.発注点);
    figure(OQEdit, record.発注量);
    figure(PlannedPriceEdit, record.予定価格);
    StockingDayEdit->SetText(record.仕入日);
    FirstStockingDayEdit->SetText(record.初回仕入日);
    figure(StockNumEdit, record.在庫数);
    // Unset without a cost, as the list shows it.
    figure(StockMoneyEdit, figures_.Money());
    URLEdit->SetText(record.URL);
    ExStr1Edit->SetText(record.追加１);
    ExStr2Edit->SetText(record.追加２);
    ExStr3Edit->SetText(record.追加３);
    ExStr4Edit->SetText(record.追加４);
    StockPlaceEdit->SetText(record.保管場所);
    ChargePersonEdit->SetText(record.担当者);
    SupplierEdit->SetText(record.仕入先);
    SetListView->clear();
    if (record.群体 && record.LoadColony()) {
        for (const typCell& cell : record.ColonyCells)
            new QTreeWidgetItem(SetListView, {cell.子品番, cell.商品名, nsDouble(cell.個数).ToStr(2, vtTruncate, true)});
    }
    HistoryRefTimer.start();
    PhotoPaths = {record.写真１, record.写真２, record.写真３};
    DispPhoto();
}

void TWarehousingForm::UndispStockInf()
{
    SetCaption(u"在庫参照"_s);
    ManageMode = 0;
    ForgetShownRow();
    for (TPanel* panel : {RPanel, LPanel, CPanel})
        panel->SetVisible(false);
    SetButtonsEnabled({NextRefBtn, PrevRefBtn, CancelBtn, ChangeStockBtn, AddStockBtn, ShipmentBtn,
                       ShipmentReferenceBtn, ShipmentReturnSubBtn, ShipmentReturnBtn},
                      false);
    CurrentStock = nullptr;
    // No history of a row no longer shown: neither the one on screen nor one still to load.
    HistoryRefTimer.stop();
    MergedHistory.clear();
    Tavrel::SetGridShipmentData(MergedHistory, ShipmentGrid, 0);
}

void TWarehousingForm::MoveRefBtnClick(QObject* Sender)
{
    const auto& move = Tavrel::GetMovementsLinks().GetGoodsTrunWithRefMove;
    if (!move)
        return;
    SetControlDataFromDesignatedGoodsTurn(move(Sender == NextRefBtn ? 1 : -1));
}

void TWarehousingForm::NextGoodsTurnBtnClick(QObject*)
{
    const UnicodeString current = GoodsTurnEdit->Text().trimmed();
    if (current.isEmpty())
        return;
    if (const UnicodeString next = ClsStockDataList::GetNextGoodsTurn(current); !next.isEmpty())
        GoodsTurnEdit->SetText(next);
}

void TWarehousingForm::PrevGoodsTurnBtnClick(QObject*)
{
    const UnicodeString current = GoodsTurnEdit->Text().trimmed();
    if (current.isEmpty())
        return;
    if (const UnicodeString prev = ClsStockDataList::GetPrevGoodsTurn(current); !prev.isEmpty())
        GoodsTurnEdit->SetText(prev);
}

void TWarehousingForm::URLBtnClick(QObject*)
{
    const UnicodeString url = URLEdit->Text();
    if (!url.isEmpty() && URLEdit->ReadOnly()) {
        if (!nsShellApi::Shell(url))
            nsLib::ErrMsgBox(this, u"[%s]のオープンに失敗しました。", url);
        return;
    }
    if (URLEdit->ReadOnly())
        return;
    const std::optional<QString> chosen = shell::PickFile({this, QString(), QString(), u"全てのファイル(*.*)|*.*"_s});
    if (chosen)
        URLEdit->SetText(*chosen);
}

void TWarehousingForm::CancelBtnClick(QObject*)
{
    if (GoodsIDEdit->GetListShowing() || TradeNameEdit->GetListShowing()) {
        GoodsIDEdit->HideRefList();
        TradeNameEdit->HideRefList();
        return;
    }
    const auto& links = Tavrel::GetMovementsLinks();
    if (links.SetButtonAndMenuEnabled)
        links.SetButtonAndMenuEnabled(0);
    if (links.DispSelRowStockInf)
        links.DispSelRowStockInf();
    FocusStockGrid();
}

// ---------------------------------------------------------------------------------------------
// Goods-ID look-up

void TWarehousingForm::GoodsIDEditChange(QObject*)
{
    if (holdGoodsIDChanges_)
        return;
    BarTimer.stop();
    BarTimer.start();
}

void TWarehousingForm::BarTimerTimer()
{
    BarTimer.stop();
    FindGoodsIDCandidates();
}

void TWarehousingForm::FindGoodsIDCandidates()
{
    const UnicodeString typed = GoodsIDEdit->GetText().trimmed();
    if (typed.isEmpty()) {
        GoodsIDEdit->Items().Clear();
        GoodsIDEdit->HideRefList();
        return;
    }
    std::vector<typGoodsMasterData> found;
    if (!Tavrel::GetGoodsMasterDataFromGoodsID(Tavrel::LiteralLikePattern(typed) + u'*', found))
        return; // nothing found: the candidates stay
    qsizetype width = 0;
    for (const typGoodsMasterData& row : found)
        width = std::max(width, row.GoodsID.size());
    TStringList lines;
    for (const typGoodsMasterData& row : found)
        lines.Add(row.GoodsID.leftJustified(width, u' ') + kCandidateBar + row.TradeName);
    GoodsIDEdit->SetItems(lines);
    GoodsIDEdit->DispRefList();
    if (found.size() == 1 && found.front().GoodsID == typed) {
        if (QListWidget* list = XnsSrchItemEdit::GetRefList(); list && GoodsIDEdit->GetListShowing())
            list->setCurrentRow(0);
    }
}

void TWarehousingForm::GoodsIDEditKeyPress(QObject* Sender, char16_t& Key)
{
    if (Key != u'\r') {
        if (Sender == GoodsIDEdit)
            Tavrel::UpperCaseKey(Key);
        return;
    }
    Key = 0;
    BarTimer.stop();
    FindGoodsIDCandidates();
    const TStringList& items = GoodsIDEdit->Items();
    if (items.Count() == 1 && CandidateGoodsID(items.Strings(0)) == GoodsIDEdit->GetText()) {
        GoodsIDEdit->HideRefList();
        SetStockDataFromGoodsID();
    }
}

void TWarehousingForm::GoodsIDEditSetEditTextFromList(QObject*, UnicodeString& SettingText)
{
    SettingText = CandidateGoodsID(SettingText);
    GoodsIDEdit->setModified(true);
}

void TWarehousingForm::GoodsIDEditAfterEditTextFromList(QObject*, UnicodeString&, void*)
{
    if (!GoodsIDEdit->isReadOnly())
        SetStockDataFromGoodsID();
}

void TWarehousingForm::SetStockDataFromGoodsID()
{
    std::vector<typGoodsMasterData> found;
    if (!Tavrel::GetGoodsMasterDataFromGoodsID(Tavrel::LiteralLikePattern(GoodsIDEdit->GetText().trimmed()), found) ||
        found.size() != 1)
        return;
    const typGoodsMasterData& row = found.front();
    const typGoodsMasterData before = GoodsMasterInputs();
    const RateStru& o = RateInf;
    if (o.GMREFLECT_TRADENAME)
        TradeNameEdit->SetText(row.TradeName);
    if (o.GMREFLECT_PRDEXPLAN)
        ProductsMemo->SetText(row.PrdExplan);
    if (o.GMREFLECT_URL)
        URLEdit->SetText(row.URL);
    if (o.GMREFLECT_NOTE)
        NoteEdit->SetText(row.Note);
    // The figures copied at the person's asking are changes of theirs: a price copied proposes
    // its tax, unless the tax is copied too. Each as its field shows it.
    if (o.GMREFLECT_STOCKINGFEE)
        SetFigure(Tavrel::PurchaseFigures::Fee, nsDouble(Tavrel::QuantityText(row.StockingFee)));
    if (o.GMREFLECT_STOCKINGTAX)
        SetFigure(Tavrel::PurchaseFigures::Tax, nsDouble(Tavrel::QuantityText(row.StockingTax)));
    if (o.GMREFLECT_PLANNEDPRICE)
        PlannedPriceEdit->SetText(Tavrel::QuantityText(row.PlannedPrice));
    const std::array<std::pair<bool, UnicodeString>, 3> photos{
        {{o.GMREFLECT_PHOTO, row.Photo1}, {o.GMREFLECT_PHOTO2, row.Photo2}, {o.GMREFLECT_PHOTO3, row.Photo3}}};
    for (size_t i = 0; i < photos.size(); ++i) {
        if (photos[i].first)
            TakeGoodsMasterPhoto(static_cast<int>(i), photos[i].second);
    }
    const std::array<std::tuple<bool, TEdit*, UnicodeString>, 4> extras{{{o.GMREFLECT_EXSTR1, ExStr1Edit, row.ExStr1},
                                                                        {o.GMREFLECT_EXSTR2, ExStr2Edit, row.ExStr2},
                                                                        {o.GMREFLECT_EXSTR3, ExStr3Edit, row.ExStr3},
                                                                        {o.GMREFLECT_EXSTR4, ExStr4Edit, row.ExStr4}}};
    for (const auto& [on, edit, text] : extras) {
        if (on)
            edit->SetText(text);
    }
    if (o.GMREFLECT_STOCKPLACE)
        StockPlaceEdit->SetText(row.StockPlace);
    if (o.GMREFLECT_CHARGEPERSON)
        ChargePersonEdit->SetText(row.ChargePerson);
    if (o.GMREFLECT_SUPPLIERNAME)
        SupplierEdit->SetText(row.SupplierName);
    if (o.GMREFLECT_UNIT)
        UnitEdit->SetText(row.Unit);
    // What the look-up put into the inputs the form shows as the master's: the person has not
    // changed it, and another copy's edit of the master since is not undone by it.
    Tavrel::TakeGoodsMasterChanges(before, GoodsMasterInputs(), masterShown_);
}

typGoodsMasterData TWarehousingForm::GoodsMasterInputs() const
{
    ClsStockData inputs;
    CopyInputsInto(inputs, {});
    return Tavrel::GoodsMasterDataFromStock(inputs);
}

void TWarehousingForm::SaveGoodsMasterChanges() const
{
    if (RateInf.ISUPDATEGOODSMASTER)
        static_cast<void>(Tavrel::SaveChangedGoodsMaster(masterShown_, GoodsMasterInputs()));
}

void TWarehousingForm::GoodsMasterRefBtnClick(QObject*)
{
    const auto& pick = Tavrel::GetMovementsLinks().PickGoodsMaster;
    if (!pick)
        return;
    // No movie file stays open while the goods master may change or delete files; the slots
    // stay closed until a row is shown again.
    CloseMovies();
    UnicodeString picked;
    if (!pick(CurrentStock ? CurrentStock->商品ID : UnicodeString(), picked))
        return;
    GoodsIDEdit->SetText(picked);
    SetStockDataFromGoodsID();
}
