// What tells the three import dialogs apart: their names, texts and targets.
#include "exchange/ImportForms.h"

#include "foundation/ListMsgBox.h"
#include "foundation/nsLib.h"
#include "model/ProjectOptions.h"
#include "model/exchange/GoodsMasterImport.h"
#include "model/exchange/SheetCells.h"
#include "model/imaging/PhotoIntake.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Format.h"

#include <QFileInfo>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// The form keeps only a reference to its kind, so these tables have static lifetime and outlive
// the dialogs. The %s in the last text takes the display name of the unlinked target when
// OkBtnClick refuses to start.
const ImportDialogKind kStockKind{u"InportForm", u"在庫データ取り込み", u"在庫データ項目", &RateStru::STOCKCSVPATTERN,
                                  u"関連付けパターン登録", u"関連付けパターン名称の設定",
                                  u"在庫データの[%s]が割り付けられていません。\nこのデータ割り付けは必須です。", true};
const ImportDialogKind kGoodsMasterKind{u"GoodsMasterInportForm", u"商品マスタデータ取り込み", u"商品マスタ項目",
                                        &RateStru::GMASTCSVPATTERN, u"関連付けパターン名称入力", u"関連付けパターン名称入力",
                                        u"商品マスタの[%s]が割り付けられていません。\nこのデータ割り付けは必須です。", true};
const ImportDialogKind kDelivKind{u"DelivImportForm", u"出庫データ取り込み", u"出庫データ項目", &RateStru::DELIVCSVPATTERN,
                                  u"関連付けパターン名称入力", u"関連付けパターン名称入力",
                                  u"出庫データの[%s]が割り付けられていません。\nこのデータ割り付けは必須です。", true};

// The index is not checked here; callers stay within DSets. Def is a copy, so a caller may change
// its rank without touching DSets.
ImportTarget StockTarget(int id) { return {DSets[static_cast<std::size_t>(id)], false, -1}; }

// The first target of the list that satisfies pred and is not linked; null when it is linked.
template <class Pred>
const ImportTarget* Unlinked(const std::vector<ImportTarget>& targets, Pred pred)
{
    // The first match decides and the search stops there. Null therefore means either that this
    // target is linked or that no target of the list matches.
    for (const ImportTarget& target : targets)
        if (pred(target))
            return target.LinkedColumn < 0 ? &target : nullptr;
    return nullptr;
}

} // namespace

// ---- stock data

TInportForm::TInportForm(QWidget* parent) : TImportLinkForm(kStockKind, parent)
{
    OnShow = [this](QObject* s) { FormShow(s); };
}

void TInportForm::FormShow(QObject* /*Sender*/)
{
    // An enabled OkBtn is what makes CancelBtnClick close the dialog instead of asking a run to
    // stop, and a cancel request left from an earlier run must not reach the next one.
    OkBtn->setEnabled(true);
    CancelRequest = false;
    DispData();
    SetCaption(IsPasteMode ? u"Excelから貼り付け"_s : u"在庫データ取り込み"_s);
}

std::vector<ImportTarget> TInportForm::MakeTargets() const
{
    // A list of exclusions: a definition added to DSets becomes a target of this dialog unless its
    // id is entered here.
    static constexpr int kNotTargets[] = {dfSerialNumber, dfStockCount, dfShipmentCount, dfCost, dfStockAmount,
                                          dfSalesPrice, dfFee, dfTransferAmount, dfShipmentExpense, dfGrossProfit,
                                          dfShipmentAmount, dfProfitRatio};
    std::vector<ImportTarget> targets;
    // The loop index is compared with the df ids, so the position in DSets has to equal the id.
    // The size test keeps StockTarget's unchecked access in range.
    for (int id = 0; id < static_cast<int>(DSets.size()) && id < kDSetsCount; ++id)
        if (std::find(std::begin(kNotTargets), std::end(kNotTargets), id) == std::end(kNotTargets))
            targets.push_back(StockTarget(id));
    // 仕入先 is listed once: it fills the warehousing's supplier, which a second entry of the
    // same name would fill as well, and a pattern, which keeps links by name, could not tell
    // the two apart.
    return targets;
}

const ImportTarget* TInportForm::MissingRequiredLink() const
{
    // MakeTargets gives only stock-list definitions here, so dfGoodsTurn alone decides; every
    // other column may stay unlinked.
    return Unlinked(TargetList, [](const ImportTarget& t) { return !t.FromHistory && t.Def.FieldID == dfGoodsTurn; });
}

// ---- goods master data

TGoodsMasterInportForm::TGoodsMasterInportForm(QWidget* parent) : TImportLinkForm(kGoodsMasterKind, parent)
{
    OnShow = [this](QObject*) { DispData(); };
}

std::vector<ImportTarget> TGoodsMasterInportForm::MakeTargets() const
{
    // A list of inclusions, unlike the other two dialogs: a new definition stays out until it is
    // named here. The order matters only between equal DispRanks, as the target list is sorted by
    // rank.
    static constexpr int kTargets[] = {dfGoodsID, dfTradeName, dfExplanation, dfURL, dfRemarks,
                                       dfPurchase, dfPurchaseTax, dfPlannedPrice, dfAddition1, dfAddition2,
                                       dfStockPlace, dfChargePerson, dfPhoto1, dfPhoto2, dfPhoto3};
    std::vector<ImportTarget> targets;
    for (const int id : kTargets)
        targets.push_back(StockTarget(id));
    return targets;
}

const ImportTarget* TGoodsMasterInportForm::MissingRequiredLink() const
{
    return Unlinked(TargetList, [](const ImportTarget& t) { return t.Def.FieldID == dfGoodsID; });
}

bool TGoodsMasterInportForm::RunImport(const std::vector<const ImportTarget*>& links)
{
    // LinkedColumn indexes the cells of PreviewRows, whose rows all have the width of the first
    // read row, so a linked column exists in each of them.
    std::vector<Tavrel::GoodsMasterImportLink> request;
    for (const ImportTarget* target : links)
        request.push_back({target->Def.FieldID, target->LinkedColumn, target->Def.GetFieldName()});
    // Photo names are read beside the CSV file; the process's current folder stays as it is.
    const UnicodeString folder = QFileInfo(ImportFilePath).absolutePath();
    // Rows are named by their line in the file: the first is the heading's when it names the columns.
    const int firstLine = FirstRowItemNameChkBox->Checked() ? 2 : 1;
    // The import polls this flag through the second callback; a value left over from before would
    // count as a cancel of this run.
    CancelRequest = false;
    ProgressBar->SetPosition(0);
    ProgressBar->setVisible(true);
    // The guard covers an exception from the import. On a normal return it is dismissed and the
    // bar hidden by hand, so that the bar is gone before the message boxes open and not only after
    // they close.
    auto hideBar = qScopeGuard([this] { ProgressBar->setVisible(false); });
    const Tavrel::GoodsMasterImportResult result = Tavrel::ImportGoodsMasterRows(
        request, PreviewRows(), folder, firstLine,
        {[this](int percent) { ShowProgress(percent); }, [this] { return CancelRequest; }});
    hideBar.dismiss();
    ProgressBar->setVisible(false);
    // Cancel and failure are told first, as both leave the master unchanged. Returning false keeps
    // the dialog open with its links, so the user can try again.
    if (result.Cancelled) {
        CancelRequest = false;
        nsLib::ErrMsgBox(this, u"商品マスタデータ取り込みはユーザによって中断されました。\n商品マスタに変更はありません。");
        return false;
    }
    if (!result.Committed) {
        nsLib::FailureMsgBox(this, u"商品マスタデータの取り込みに失敗しました。\n商品マスタに変更はありません。", result.Error);
        return false;
    }
    // These rows are already committed, so photo problems are told but do not undo the import. The
    // text goes in through %s so that a percent sign in it is not read as a format.
    if (!result.PhotoProblems.empty())
        nsLib::ErrMsgBox(this, u"%s", Tavrel::PhotoProblemsText(result.PhotoProblems));
    if (result.NoImageFolder) {
        nsLib::ErrMsgBox(this, u"画像を保存するフォルダが見つかりません");
        return false;
    }
    UnicodeString text = u"CSVファイルからから商品マスタデータの取り込みが終了しました。"_s;
    if (const UnicodeString notes =
            Tavrel::JoinedNotes({Tavrel::PhotoKeptNote(result.PhotoKeptRows), Tavrel::PhotoLessNote(result.PhotoLessRows)});
        !notes.isEmpty())
        text += u'\n' + notes;
    // With the failed IDs A1 and B2 this adds a line counting 2件 and then "商品ID: A1, B2".
    if (!result.FailedIDs.empty())
        text += vcl::Format(u"\n保存できなかった商品マスタが%d件あります。\n商品ID: ", static_cast<int>(result.FailedIDs.size())) +
                QStringList(result.FailedIDs.begin(), result.FailedIDs.end()).join(u", "_s);
    // Without refused rows a plain box is enough; with them the list box carries one reason per
    // row beside the summary.
    if (result.Refused.empty()) {
        nsLib::InfMsgBox(this, u"%s", text);
        return true;
    }
    text += vcl::Format(u"\n取り込めなかった行が%d件あります。\n行ごとの理由は「詳細を表示」から確かめ、コピーできます。",
                        static_cast<int>(result.Refused.size()));
    nsLib::InfListMsgBox(this, text, Tavrel::RefusalLines(result.Refused));
    return true;
}

// ---- shipment data

TDelivImportForm::TDelivImportForm(QWidget* parent) : TImportLinkForm(kDelivKind, parent)
{
    OnShow = [this](QObject*) {
        CancelRequest = false;
        DispData();
    };
}

std::vector<ImportTarget> TDelivImportForm::MakeTargets() const
{
    // Exclusions again, this time by the of ids, which number the history columns in OSets.
    static constexpr int kNotTargets[] = {ofSerialNumber, ofKind, ofSupplier, ofWarehousingCount, ofStockCount, ofCost,
                                          ofWarehousingAmount, ofShipmentAmount, ofPurchaseDate, ofGrossProfit};
    std::vector<ImportTarget> targets;
    // The goods number is the one stock-list target here. Rank 0 puts it at the head, and the
    // history ranks move up by one below to make room: a history column of rank 0 becomes 1 and is
    // listed after it.
    ImportTarget goods = StockTarget(dfGoodsTurn);
    goods.Def.DispRank = 0;
    targets.push_back(goods);
    for (int id = 0; id < static_cast<int>(OSets.size()) && id < kOSetsCount; ++id) {
        if (std::find(std::begin(kNotTargets), std::end(kNotTargets), id) != std::end(kNotTargets))
            continue;
        ImportTarget target{OSets[static_cast<std::size_t>(id)], true, -1};
        target.Def.DispRank += 1;
        targets.push_back(target);
    }
    return targets;
}

const ImportTarget* TDelivImportForm::MissingRequiredLink() const
{
    // The order decides which target the message names: with all three unlinked it is dfGoodsTurn.
    // The bool goes with the id because df and of ids are separate numberings and the same number
    // may occur in both.
    const std::pair<bool, int> required[] = {{false, dfGoodsTurn}, {true, ofShipmentCount}, {true, ofSalesDate}};
    for (const auto& [history, id] : required) {
        // Plain copies for the lambda, since structured bindings cannot be captured before C++20.
        const int fieldId = id;
        const bool fromHistory = history;
        if (const ImportTarget* missing = Unlinked(
                TargetList, [&](const ImportTarget& t) { return t.FromHistory == fromHistory && t.Def.FieldID == fieldId; }))
            return missing;
    }
    return nullptr;
}
