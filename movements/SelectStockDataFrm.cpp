/*
 * Resolves a list of goods numbers to one stock row and shows a modal list only when more than one
 * row is found. GetStockDataFromMulti copies the rows into candidates_, FormShow fills the list
 * from them when the window opens, and the picked position is read back once the showing ends.
 * List positions serve as indexes into candidates_, so the list must stay in that order, unsorted
 * and complete.
 */
#include "movements/SelectStockDataFrm.h"

#include "model/Globals.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Place.h"

#include <QHeaderView>
#include <QTreeWidget>

TSelectStockDataForm* SelectStockDataForm = nullptr;

TSelectStockDataForm::TSelectStockDataForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("SelectStockDataForm"));
    SetCaption(QStringLiteral("在庫データの選択"));
    SetClientSize(380, 260);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    TitleLbl = vcl::Place<TLabel>(this, {10, 10, 0, 0});
    TitleLbl->setObjectName(QStringLiteral("TitleLbl"));
    StockListView = new QTreeWidget(this);
    StockListView->setObjectName(QStringLiteral("StockListView"));
    StockListView->setGeometry(10, 32, 360, 180);
    StockListView->setColumnCount(2);
    StockListView->setHeaderLabels({QStringLiteral("品番"), QStringLiteral("商品名")});
    StockListView->setColumnWidth(0, 100);
    StockListView->setColumnWidth(1, 250);
    StockListView->setRootIsDecorated(false);
    StockListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    StockListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The picked row white on blue, the others black on white.
    QPalette palette = StockListView->palette();
    palette.setColor(QPalette::Highlight, Qt::blue);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    StockListView->setPalette(palette);
    OKBtn = vcl::Place<TButton>(this, {180, 222, 90, 28}, QStringLiteral("選択"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->SetDefault(true);
    // The buttons carry their modal results themselves, so neither needs a click handler.
    OKBtn->ModalResult = mrOk;
    CancelBtn = vcl::Place<TButton>(this, {280, 222, 90, 28}, QStringLiteral("キャンセル"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
    OnShow = [this](QObject* s) { FormShow(s); };
    vcl::ConnectHandler(StockListView, &QTreeWidget::itemDoubleClicked, this, [this] { SetModalResult(mrOk); });
}

const ClsStockData* TSelectStockDataForm::GetStockDataFromMulti(const std::vector<UnicodeString>& goodsTurns)
{
    // Ends the life of the row handed out by the previous call, which pointed into this vector.
    candidates_.clear();
    for (const UnicodeString& goodsTurn : goodsTurns) {
        // Rows are copied, and a number without a row leaves no gap: if the second of three is
        // missing, candidates 0 and 1 are the first and third numbers.
        if (const ClsStockData* record = Stock.GetStockDataFromGoodsTurn(goodsTurn))
            candidates_.push_back(*record);
    }
    if (candidates_.empty())
        return nullptr;
    if (candidates_.size() == 1)
        return &candidates_.front();
    if (ShowModal() != mrOk)
        return nullptr;
    const int picked = StockListView->indexOfTopLevelItem(StockListView->currentItem());
    // Without a current item the position is -1, which ends as null like a cancel.
    return picked >= 0 && picked < static_cast<int>(candidates_.size()) ? &candidates_[static_cast<std::size_t>(picked)]
                                                                         : nullptr;
}

void TSelectStockDataForm::FormShow(QObject*)
{
    StockListView->clear();
    // The leading space is for display only; the choice is found by position, not by this text.
    for (const ClsStockData& candidate : candidates_)
        StockListView->addTopLevelItem(new QTreeWidgetItem({u' ' + candidate.品番, candidate.商品名}));
    // Preselects candidate 0, so 選択 has a row to return even if the user moves nowhere.
    StockListView->setCurrentItem(StockListView->topLevelItem(0));
    StockListView->setFocus();
}
