// The import dialogs' controls: one layout for the three.
#include "exchange/ImportForms.h"

#include "controls/XnsGrid.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Place.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Draws the lists' items: the row light grey, the selected one sky blue; each text 4 pixels
// in from its column's left edge and centred in the row the item owns, in the item's colour,
// so that a read column's name stands level with the target it is linked to.
class LinkListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->fillRect(option.rect, selected ? vcl::ToQColor(kSkyBlue) : QColor(232, 232, 232));
        const QVariant colour = index.data(Qt::ForegroundRole);
        painter->setPen(colour.isValid() ? colour.value<QBrush>().color() : QColor(Qt::black));
        painter->setFont(option.font);
        painter->setClipRect(option.rect);
        painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height() + 4};
    }

private:
    static constexpr TColor kSkyBlue = 0xF0CAA6;
};

// A list of read columns or targets, drawn by the delegate above.
QTreeWidget* PlaceList(QWidget* parent, const QRect& rect, const QStringList& headings)
{
    auto* list = new QTreeWidget(parent);
    list->setGeometry(rect);
    list->setRootIsDecorated(false);
    list->setIndentation(0);
    list->setColumnCount(static_cast<int>(headings.size()));
    list->setHeaderLabels(headings);
    for (int c = 0; c < headings.size(); ++c)
        list->setColumnWidth(c, 150);
    list->header()->setSectionsMovable(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformRowHeights(true);
    list->setItemDelegate(new LinkListDelegate(list));
    return list;
}

} // namespace

void TImportLinkForm::BuildControls()
{
    SetClientSize(800, 560);

    PatternLabel = vcl::Place<TLabel>(this, {8, 14}, u"関連付けパターン名称"_s);
    PatternCBox = vcl::Place<TComboBox>(this, {140, 10, 300, 21});
    PatternCBox->SetStyle(csDropDownList);
    PatternCBox->OnChange = [this](QObject* s) { PatternCBoxChange(s); };
    DeleteBtn = vcl::Place<TButton>(this, {448, 8, 70, 25}, u"削除"_s);
    DeleteBtn->OnClick = [this](QObject* s) { DeleteBtnClick(s); };

    FirstRowItemNameChkBox = vcl::Place<TCheckBox>(this, {8, 42, 360, 17}, u"読み込みデータの一行目を項目名とする"_s);
    FirstRowItemNameChkBox->SetChecked(true);
    FirstRowItemNameChkBox->OnClick = [this](QObject* s) { FirstRowItemNameChkBoxClick(s); };

    ReadDataLV = PlaceList(this, {8, 66, 190, 220}, {u"読込データ項目"_s});
    LinkBtn = vcl::Place<TButton>(this, {208, 130, 70, 30}, u"セット"_s);
    LinkBtn->OnClick = [this](QObject* s) { LinkBtnClick(s); };
    UnlinkBtn = vcl::Place<TButton>(this, {208, 170, 70, 30}, u"解除"_s);
    UnlinkBtn->OnClick = [this](QObject* s) { UnlinkBtnClick(s); };
    StockDataLV = PlaceList(this, {288, 66, 340, 220}, {u"読込データ項目"_s, UnicodeString::fromUtf16(kind_.TargetHeading)});

    Grid = new XnsGrid(this);
    Grid->setGeometry(8, 296, 784, 208);
    // A date and a short goods name (five full-width letters) are read whole in the preview.
    Grid->SetDefaultColWidth(70);
    Grid->SetDefaultRowHeight(17);
    Grid->SetOptions(Grid->Options() | goRowSelect | goColSizing);
    Grid->EnableCtrlC = true;
    Grid->SetColCount(1);
    Grid->SetRowCount(3);
    Grid->SetFixedRows(2);
    Grid->SetFixedCols(0);
    Grid->OnCellAttr = [](QObject*, int row, int, TColor&, int& fontNumber, StrPosX& posX, StrPosY& posY, std::int16_t&,
                          int&, int&, int&, int&, std::int16_t&, int&) {
        if (row > 1)
            return;
        posX = spCenter;
        posY = spMiddle;
        if (row == 0)
            fontNumber = 1; // the target names in red
    };
    Grid->CustomFont1().Color = clRed;

    ProgressBar = vcl::Place<TProgressBar>(this, {8, 520, 400, 20});
    ProgressBar->SetMin(0);
    ProgressBar->SetMax(100);
    ProgressBar->setVisible(false);

    OkBtn = vcl::Place<TButton>(this, {584, 514, 100, 34}, u"取り込み"_s);
    OkBtn->SetDefault(true);
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {692, 514, 100, 34}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
}
