/*
 * Draws the folder tree and tells the user's changes from the program's, for both the tab strip
 * and the tree. The strip holds back OnChange while programChange_ is set, the tree while quiet_
 * is above zero; TStockTreeView::SetSelected is not held back, so selecting a node from code runs
 * the same handling as a click. Each node carries its folder ID and two picture indexes as item
 * data, which the delegate reads back when painting.
 */
#include "mainwindow/StockFolderFrmControls.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/EventBoundary.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <functional>
#include <map>

namespace {

// The values start at Qt::UserRole to stay clear of the roles Qt uses itself; all three are stored
// in column 0.
enum NodeRole { kFolderIDRole = Qt::UserRole, kImageRole, kSelectedImageRole };

constexpr int kImageSize = 16;
constexpr int kTextGap = 2;

// Paints a node as the panel shows it: the selected one in white on blue with its selected
// picture, whether or not the tree has the focus; the others in the tree's colours.
class TStockTreeDelegate : public QStyledItemDelegate {
public:
    // The tree is also the delegate's parent and so deletes it, which setItemDelegate would not
    // do.
    explicit TStockTreeDelegate(TStockTreeView& tree) : QStyledItemDelegate(&tree), tree_(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QTreeWidgetItem* node = tree_.itemFromIndex(index);
        if (!node)
            return;
        // Asks the tree for its current item instead of reading the option's state flags, so the
        // look does not depend on focus.
        const bool selected = node == tree_.currentItem();
        const QColor back = tree_.palette().color(QPalette::Base);
        // Centres the picture in the row: a row 20 pixels high leaves 2 above and 2 below.
        const QRect iconRect(option.rect.left(), option.rect.top() + (option.rect.height() - kImageSize) / 2,
                             kImageSize, kImageSize);
        const QFontMetrics metrics(option.font);
        // QRect::right() is the last pixel inside the rectangle, hence the 1: a picture starting
        // at x = 10 ends at 25 and the text box starts at 28. The width adds a gap on both sides
        // of the text.
        QRect textRect(iconRect.right() + 1 + kTextGap, option.rect.top(),
                       metrics.horizontalAdvance(node->text(0)) + 2 * kTextGap, option.rect.height());
        painter->save();
        painter->fillRect(option.rect, back);
        const int image = selected ? TStockTreeView::SelectedIndex(node) : TStockTreeView::ImageIndex(node);
        // An index outside the image list leaves the picture's place blank, and the caption keeps
        // its position.
        if (image >= 0 && image < TStockTreeView::kImageCount)
            painter->drawImage(iconRect.topLeft(), tree_.Images[static_cast<size_t>(image)]);
        if (selected) {
            textRect.adjust(0, 0, 2, 0);
            painter->fillRect(textRect, vcl::ToQColor(clBlue));
            painter->setPen(Qt::white);
        } else {
            painter->setPen(tree_.palette().color(QPalette::Text));
        }
        painter->setFont(option.font);
        painter->drawText(textRect.adjusted(kTextGap, kTextGap, 0, 0), Qt::AlignLeft | Qt::AlignTop, node->text(0));
        painter->restore();
    }

private:
    TStockTreeView& tree_;
};

// Records the open state of the node and everything below it, keyed by pointer; this works because
// MoveNode moves the same items and does not recreate them.
void CollectExpanded(QTreeWidgetItem* node, std::map<QTreeWidgetItem*, bool>& expanded)
{
    expanded[node] = node->isExpanded();
    for (int i = 0; i < node->childCount(); ++i)
        CollectExpanded(node->child(i), expanded);
}

} // namespace

TFolderSetTabControl::TFolderSetTabControl(QWidget* parent) : TWinControl<QTabBar>(parent)
{
    setExpanding(false);
    setDrawBase(true);
    // QTabBar emits currentChanged for changes made from code too, so the flag decides whether the
    // handler hears of them.
    vcl::ConnectHandler(this, &QTabBar::currentChanged, this, [this] {
        if (!programChange_ && OnChange)
            OnChange(this);
    });
}

void TFolderSetTabControl::SetTabIndex(int index)
{
    programChange_ = true;
    setCurrentIndex(index);
    programChange_ = false;
}

void TFolderSetTabControl::AddSetTab(const UnicodeString& caption, const UnicodeString& fsid)
{
    // The first tab added to an empty strip becomes current by itself, which would otherwise be
    // reported as a choice by the user.
    programChange_ = true;
    setTabData(addTab(caption), fsid);
    programChange_ = false;
}

void TFolderSetTabControl::Clear()
{
    programChange_ = true;
    // Removing the current tab makes another one current, so without the flag emptying the strip
    // would run the handler for tabs about to go.
    while (count() > 0)
        removeTab(count() - 1);
    programChange_ = false;
}

TStockTreeView::TStockTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(kImageSize, kImageSize));
    // The panel is 100 pixels wide: with the style's 20 pixels a level, a shop's name of five
    // full-width letters on the root lost its last one. The expand arrow needs no more.
    setIndentation(12);
    setItemDelegate(new TStockTreeDelegate(*this));
    vcl::ConnectHandler(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem* /*previous*/) {
        if (quiet_ == 0 && OnChange)
            OnChange(current);
    });
}

QTreeWidgetItem* TStockTreeView::AddNode(QTreeWidgetItem* parent, const UnicodeString& text, int folderID, int image,
                                         int selectedImage)
{
    // The new node goes last among its siblings, or at top level when parent is null; a caller
    // wanting another place uses MoveNode afterwards.
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, kFolderIDRole, folderID);
    node->setData(0, kImageRole, image);
    node->setData(0, kSelectedImageRole, selectedImage);
    return node;
}

int TStockTreeView::FolderID(const QTreeWidgetItem* node)
{
    return node->data(0, kFolderIDRole).toInt();
}

void TStockTreeView::SetFolderID(QTreeWidgetItem* node, int folderID)
{
    node->setData(0, kFolderIDRole, folderID);
}

int TStockTreeView::Level(const QTreeWidgetItem* node)
{
    // Counts the ancestors: a top-level node is 0, its child 1.
    int level = 0;
    for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        ++level;
    return level;
}

int TStockTreeView::ImageIndex(const QTreeWidgetItem* node)
{
    return node->data(0, kImageRole).toInt();
}

int TStockTreeView::SelectedIndex(const QTreeWidgetItem* node)
{
    return node->data(0, kSelectedImageRole).toInt();
}

std::vector<QTreeWidgetItem*> TStockTreeView::AllNodes() const
{
    std::vector<QTreeWidgetItem*> nodes;
    // Visits a node before its children, in display order and including closed branches. The
    // std::function gives the lambda a name by which it can call itself.
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
        nodes.push_back(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    return nodes;
}

void TStockTreeView::SetSelected(QTreeWidgetItem* node)
{
    // Qt signals only a real change of the current item, so selecting the node that is already
    // current does not run OnChange; a caller needing a refresh must call the handler itself, as
    // emptying the trash does.
    setCurrentItem(node);
    viewport()->update();
}

void TStockTreeView::MoveNode(QTreeWidgetItem* node, QTreeWidgetItem* parent, int index)
{
    // The selection shifts while the node is out of the tree; unreported, it cannot set off a
    // reload of the stock list.
    const Quiet quiet(*this);
    std::map<QTreeWidgetItem*, bool> expanded;
    CollectExpanded(node, expanded);
    const bool wasSelected = currentItem() == node;
    QTreeWidgetItem* selected = currentItem();
    // Must be read before the removal, which clears the node's parent.
    QTreeWidgetItem* oldParent = node->parent();
    if (oldParent)
        oldParent->removeChild(node);
    else
        takeTopLevelItem(indexOfTopLevelItem(node));
    // The index counts positions after the removal: moving A to 1 among A, B, C gives B, A, C. The
    // parent must not be the node itself or lie below it.
    if (parent)
        parent->insertChild(index, node);
    else
        insertTopLevelItem(index, node);
    // The open state belongs to the view and is lost on removal, so it can be restored only once
    // the items are back in the tree.
    for (const auto& [item, open] : expanded)
        item->setExpanded(open);
    // Taking the selected node (or an ancestor of it) out of the tree moved the selection.
    setCurrentItem(wasSelected ? node : selected);
    viewport()->update();
}

void TStockTreeView::ClearNodes()
{
    // Deletes all nodes without reporting the lost selection; node pointers kept elsewhere are
    // invalid afterwards.
    const Quiet quiet(*this);
    clear();
}

void TStockTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    // The node is selected before OnRightPress runs, so the menu's commands, which work on the
    // selection, meet the node under the mouse. On empty space the selection stays and the handler
    // receives null.
    QTreeWidgetItem* node = itemAt(event->position().toPoint());
    if (node)
        SetSelected(node);
    if (OnRightPress)
        OnRightPress(node, event->globalPosition().toPoint());
}
