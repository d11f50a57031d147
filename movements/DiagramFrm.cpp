/*
 * Draws a set goods and its components as a tree, rebuilt from the stock records each time the
 * window is shown. FormShow starts at DiagramGoodsTurn, so that must be set before the window
 * opens. The recursive MakeDiagram loads a record, adds its node and goes down into components
 * that are sets themselves. Ancestors travel along in a path vector, which is what ends a circular
 * composition.
 */
#include "movements/DiagramFrm.h"

#include "model/StockData.h"
#include "model/GoodsTurn.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Place.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

TDiagramForm* DiagramForm = nullptr;

namespace {

QIcon ImageOf(TDiagramForm::DiagramImage image)
{
    switch (image) {
    case TDiagramForm::imgSet:
        return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    case TDiagramForm::imgComponent:
        return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    case TDiagramForm::imgError:
        break;
    }
    // imgError leaves the switch to arrive here, and so would a value outside the enum.
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
}

} // namespace

TDiagramForm::TDiagramForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"DiagramForm"_s);
    SetCaption(u"セット商品構成図"_s);
    SetClientSize(420, 400);
    DiagramTree = new QTreeWidget(this);
    DiagramTree->setObjectName(u"DiagramTree"_s);
    DiagramTree->setGeometry(8, 8, 404, 340);
    DiagramTree->setHeaderHidden(true);
    DiagramTree->setIndentation(20);
    DiagramTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CloseBtn = vcl::Place<TButton>(this, {312, 358, 100, 30}, u"閉じる"_s);
    CloseBtn->SetCancel(true);
    CloseBtn->OnClick = [this](QObject* s) { CloseBtnClick(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
}

void TDiagramForm::FormShow(QObject*)
{
    DiagramTree->clear();
    MakeDiagram(DiagramGoodsTurn, nullptr);
}

void TDiagramForm::CloseBtnClick(QObject*)
{
    SetModalResult(mrCancel);
}

QTreeWidgetItem* TDiagramForm::AddNode(QTreeWidgetItem* parent, const UnicodeString& text, DiagramImage image)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(DiagramTree);
    node->setText(0, text);
    node->setIcon(0, ImageOf(image));
    // The icon cannot be turned back into its kind, so the kind is kept beside it.
    node->setData(0, ImageRole, static_cast<int>(image));
    return node;
}

void TDiagramForm::MakeDiagram(const UnicodeString& goodsTurn, QTreeWidgetItem* parent)
{
    std::vector<UnicodeString> path;
    MakeDiagram(goodsTurn, parent, path);
}

void TDiagramForm::MakeDiagram(const UnicodeString& goodsTurn, QTreeWidgetItem* parent, std::vector<UnicodeString>& path)
{
    ClsStockDataList local;
    // Without a record no node is added: an unknown root goods number leaves the tree empty.
    if (!local.LoadFromGoodTurn(goodsTurn, false) || local.empty())
        return;
    ClsStockData& record = local[0];
    QTreeWidgetItem* const node = AddNode(parent, record.品番 + u":"_s + record.商品名 + u"(1)"_s, imgSet);
    if (!record.群体)
        return;
    // Members that cannot be read show none.
    static_cast<void>(record.LoadColony());
    // Both early returns stand before this push, so it is always matched by the pop after the
    // loop.
    path.push_back(record.品番);
    for (const typCell& cell : record.ColonyCells) {
        ClsStockDataList component;
        // With A holding B and B holding A, the path is A, B when B's cells are read, so A becomes
        // an error leaf under B. The path holds ancestors only: a set used in two separate
        // branches is drawn in full in both.
        const bool found = component.LoadFromGoodTurn(cell.子品番, false) && !component.empty();
        // A set that contains itself through other sets: the goods number already on the
        // path is shown as an error leaf, so the tree stays finite.
        const bool loop = std::any_of(path.begin(), path.end(),
                                      [&cell](const UnicodeString& g) { return Tavrel::SameGoodsTurn(g, cell.子品番); });
        if (!found || loop) {
            AddNode(node, cell.子品番 + u":エラー"_s, imgError);
        } else if (component[0].群体) {
            // The call loads the component again and adds its node itself, so none is added here.
            MakeDiagram(cell.子品番, node, path);
        } else {
            AddNode(node,
                    component[0].品番 + u":"_s + component[0].商品名 + u"("_s + Tavrel::QuantityText(cell.個数) + u")"_s,
                    imgComponent);
        }
    }
    path.pop_back();
    node->setExpanded(true);
}
