/*
 * Builds the folder panel in code, with its pictures painted at run time. BuildControls stacks the
 * tab strip, the folder tree and a bar with a label and four buttons, then makes four popup menus.
 * Events of the controls and menus go through small lambdas to methods of the form, so no
 * behaviour lives here, only the wiring. The picture functions differ only in their drawing step,
 * which they hand to one shared painter setup. The order of the pictures matters, because tree
 * nodes refer to them by index.
 */
#include "mainwindow/StockFolderFrm.h"
#include "platform/vcl/EventBoundary.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A 16 x 16 picture on a clear ground, outlined in `pen` and filled with `brush`.
QImage Picture(const QColor& pen, const QColor& brush, const std::function<void(QPainter&)>& draw)
{
    // A new QImage holds undefined pixels, so the fill has to come before the painter starts; the
    // alpha channel keeps the ground clear on whatever colour the row has.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(pen);
    p.setBrush(brush);
    draw(p);
    return image;
}

// A folder: a tab over a body, opened (a lighter flap) for the selected node.
QImage FolderPicture(const QColor& color, bool open)
{
    // With a one-pixel pen, drawRect covers one pixel more than its width and height: the body (1,
    // 4, 13, 9) fills x 1 to 14 and y 4 to 13, and the open flap reaches x 15, the last column of
    // the 16.
    return Picture(color.darker(160), color, [&](QPainter& p) {
        p.drawRect(1, 2, 6, 2);
        p.drawRect(1, 4, 13, 9);
        if (open) {
            // Only the brush changes here; the pen stays the dark outline, so the flap is edged
            // like the body it lies on.
            p.setBrush(color.lighter(140));
            p.drawRect(3, 7, 12, 6);
        }
    });
}

// Serves two entries of the picture array, the root at 0 and the project at 4.
QImage ProjectPicture()
{
    return Picture(Qt::darkGray, QColor(190, 170, 140), [](QPainter& p) {
        p.drawRect(2, 4, 11, 10);
        p.drawLine(4, 2, 11, 2);
    });
}

QImage TrashPicture()
{
    return Picture(Qt::black, QColor(200, 200, 200), [](QPainter& p) {
        p.drawRect(3, 4, 9, 10);
        p.drawLine(2, 3, 13, 3);
        p.drawLine(6, 6, 6, 12);
        p.drawLine(9, 6, 9, 12);
    });
}

} // namespace

void TStockFolderForm::BuildControls()
{
    SetCaption(u"在庫フォルダ"_s);
    resize(284, 426);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    FolderSetTabControl = new TFolderSetTabControl(this);
    FolderSetTabControl->OnChange = [this](QObject* s) { FolderSetTabControlChange(s); };
    // The press and the release work as a pair: the press stores the tab to drag in dragTabIndex_
    // and the release uses it, so reordering tabs needs both handlers connected.
    FolderSetTabControl->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        FolderSetTabControlMouseDown(s, b, sh, x, y);
    };
    FolderSetTabControl->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        FolderSetTabControlMouseUp(s, b, sh, x, y);
    };
    layout->addWidget(FolderSetTabControl);

    StockTreeView = new TStockTreeView(this);
    // The messages and the help call a virtual folder the blue one, so it is drawn plainly
    // blue and the project's box beside it is not.
    const QColor realFolder(230, 190, 60);
    const QColor virtualFolder(70, 120, 235);
    // The position in this list is the image number given to AddNode: MakeProjectTree passes 0 for
    // the root, 1 and 2 for a real folder, 3 for the trash box, 5 and 6 for a virtual one. A new
    // picture in the middle would shift the later numbers, and the array size kImageCount has to
    // follow.
    StockTreeView->Images = {ProjectPicture(),
                             FolderPicture(realFolder, false),
                             FolderPicture(realFolder, true),
                             TrashPicture(),
                             ProjectPicture(),
                             FolderPicture(virtualFolder, false),
                             FolderPicture(virtualFolder, true)};
    StockTreeView->OnChange = [this](QTreeWidgetItem* node) { StockTreeViewChange(node); };
    StockTreeView->OnRightPress = [this](QTreeWidgetItem* node, const QPoint& at) { StockTreeViewRightPress(node, at); };
    // Stretch 1 hands the tree all spare height, while the strip above and the bar below keep
    // their own.
    layout->addWidget(StockTreeView, 1);

    // The label above its four buttons: side by side they need more than the folder area's
    // 100 pixels, and the label breaks into two lines where even its own row is too narrow.
    auto* bar = new QWidget(this);
    auto* barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(2, 2, 2, 2);
    barColumn->setSpacing(2);
    MoveLabel = new TLabel(bar);
    MoveLabel->SetCaption(u"選択フォルダの移動"_s);
    MoveLabel->SetWordWrap(true);
    barColumn->addWidget(MoveLabel);
    auto* barLayout = new QHBoxLayout;
    barLayout->setSpacing(0);
    barColumn->addLayout(barLayout);
    // Makes one move button and ties its click to a member function of the form. Four buttons of
    // 22 pixels without spacing take 88; the bar's margins and the form's add 4 each, which makes
    // 96 and fits the 100 pixels.
    const auto button = [this, bar, barLayout](const UnicodeString& caption, const UnicodeString& hint,
                                               void (TStockFolderForm::*handler)(QObject*)) {
        auto* b = new TSpeedButton(bar);
        b->SetCaption(caption);
        b->SetHint(hint);
        b->setFixedSize(22, 24);
        b->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
        barLayout->addWidget(b);
        return b;
    };
    UpBtn = button(u"↑"_s, u"上へ"_s, &TStockFolderForm::UpBtnClick);
    DownBtn = button(u"↓"_s, u"下へ"_s, &TStockFolderForm::DownBtnClick);
    LeftBtn = button(u"←"_s, u"左へ"_s, &TStockFolderForm::LeftBtnClick);
    RightBtn = button(u"→"_s, u"右へ"_s, &TStockFolderForm::RightBtnClick);
    // The stretch after the last button takes the spare width and keeps the buttons together at
    // the left.
    barLayout->addStretch(1);
    layout->addWidget(bar);

    // Adds a menu item, with a separator before each one but the first. The handler receives the
    // form as its Sender, not the action, so it cannot tell from Sender which menu was used.
    const auto item = [this](QMenu* menu, const UnicodeString& caption, void (TStockFolderForm::*handler)(QObject*)) {
        if (!menu->actions().isEmpty())
            menu->addSeparator();
        QAction* action = menu->addAction(caption);
        vcl::ConnectHandler(action, &QAction::triggered, this, [this, handler] { (this->*handler)(this); });
        return action;
    };
    // The cast fixes the signature that takes a QObject*, so the compiler can pick that one if the
    // name is overloaded. The root menu and the folder menu share this handler.
    const auto newFolder = static_cast<void (TStockFolderForm::*)(QObject*)>(&TStockFolderForm::NewFolderMenuClick);

    RootNodeMenu = new QMenu(this);
    // Qt emits aboutToShow before the menu appears, so the popup handler runs ahead of the first
    // display of the items. The trash box menu is the one of the four without such a step.
    vcl::ConnectHandler(RootNodeMenu, &QMenu::aboutToShow, this, [this] { RootNodeMenuPopup(); });
    NewFolderMenu = item(RootNodeMenu, u"新しいフォルダ(&N)..."_s, newFolder);
    NewVirtualFolderMenu = item(RootNodeMenu, u"新しい仮想フォルダ(&V)..."_s, &TStockFolderForm::NewVirtualFolderMenuClick);

    FolderNodeMenu = new QMenu(this);
    vcl::ConnectHandler(FolderNodeMenu, &QMenu::aboutToShow, this, [this] { FolderNodeMenuPopup(); });
    VirtualSrchCondMenu = item(FolderNodeMenu, u"検索条件の設定(&S)..."_s, &TStockFolderForm::VirtualSrchCondMenuClick);
    NewFolderFromFolderMenu = item(FolderNodeMenu, u"新しいフォルダ(&N)..."_s, newFolder);
    NewVirtualFolderFromFolderMenu =
        item(FolderNodeMenu, u"新しい仮想フォルダ(&V)..."_s, &TStockFolderForm::NewVirtualFolderMenuClick);
    ChangeFolderNameMenu = item(FolderNodeMenu, u"フォルダ名称を変更(&R)..."_s, &TStockFolderForm::ChangeFolderNameMenuClick);
    DeleteFolderMenu = item(FolderNodeMenu, u"フォルダの削除(&D)"_s, &TStockFolderForm::DeleteFolderMenuClick);

    TrushBoxMenu = new QMenu(this);
    VoidTrushBoxMenu = item(TrushBoxMenu, u"ごみ箱を空にする(&Y)"_s, &TStockFolderForm::VoidTrushBoxMenuClick);

    FolderSetPopupMenu = new QMenu(this);
    vcl::ConnectHandler(FolderSetPopupMenu, &QMenu::aboutToShow, this, [this] { FolderSetPopupMenuPopup(); });
    ChangeFolderSetNameMenu =
        item(FolderSetPopupMenu, u"タブ名称変更(&R)..."_s, &TStockFolderForm::ChangeFolderSetNameMenuClick);
    NewFolderSetMenu = item(FolderSetPopupMenu, u"新規タブ作成(&N)..."_s, &TStockFolderForm::NewFolderSetMenuClick);
    DeleteTabMenu = item(FolderSetPopupMenu, u"タブの削除(&D)"_s, &TStockFolderForm::DeleteTabMenuClick);
}
