#pragma once
// The two controls of the folder panel: the tab strip of the folder sets and the folder tree.
#include "platform/vcl/Controls.h"
#include "platform/vcl/Handler.h"
#include "platform/vcl/UnicodeString.h"

#include <QImage>
#include <QTabBar>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <vector>

// One tab per folder set, each carrying its set's ID. OnChange follows the person's choice
// of a tab only, not a tab the program activates, as in VCL.
class TFolderSetTabControl : public TWinControl<QTabBar> {
    Q_OBJECT
public:
    explicit TFolderSetTabControl(QWidget* parent = nullptr);

    int TabIndex() const { return currentIndex(); }
    void SetTabIndex(int index);
    UnicodeString SetID(int index) const { return tabData(index).toString(); }
    void SetSetID(int index, const UnicodeString& fsid) { setTabData(index, fsid); }
    // The tab under a point of the strip, -1 for none.
    int IndexOfTabAt(int x, int y) const { return tabAt(QPoint(x, y)); }
    // Adds a tab at the end; the first tab becomes the active one without an OnChange.
    void AddSetTab(const UnicodeString& caption, const UnicodeString& fsid);
    void Clear();

    TNotifyEvent OnChange;

private:
    bool programChange_ = false;
};

// The folder tree. A node's data is its folder ID; each node has a normal and a selected
// picture of Images. OnChange follows every change of the selected node that the program
// does not make inside a Quiet scope (rebuilding, moving nodes).
class TStockTreeView : public QTreeWidget {
    Q_OBJECT
public:
    // The pictures: 0 the root, 1 and 2 a real folder, 3 the trash box, 4 the project,
    // 5 and 6 a virtual folder. The stock list's 在庫を移動 items show 4, 5 and 6.
    static constexpr int kImageCount = 7;

    explicit TStockTreeView(QWidget* parent = nullptr);

    // Changes of the selection inside this scope raise no OnChange.
    class Quiet {
    public:
        explicit Quiet(TStockTreeView& tree) : tree_(tree) { ++tree_.quiet_; }
        ~Quiet() { --tree_.quiet_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        TStockTreeView& tree_;
    };

    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const UnicodeString& text, int folderID, int image,
                             int selectedImage);
    static int FolderID(const QTreeWidgetItem* node);
    static void SetFolderID(QTreeWidgetItem* node, int folderID);
    // 0 for a top-level node, 1 for its children...
    static int Level(const QTreeWidgetItem* node);
    static int ImageIndex(const QTreeWidgetItem* node);
    static int SelectedIndex(const QTreeWidgetItem* node);
    // Every node in display order, depth first, collapsed ones included.
    std::vector<QTreeWidgetItem*> AllNodes() const;
    QTreeWidgetItem* Selected() const { return currentItem(); }
    // Selects a node (null: none); OnChange runs unless inside a Quiet scope.
    void SetSelected(QTreeWidgetItem* node);
    // Moves a node with its subtree to position `index` of a new parent, keeping which
    // nodes are expanded and which one is selected; raises no OnChange.
    void MoveNode(QTreeWidgetItem* node, QTreeWidgetItem* parent, int index);
    // Deletes every node without raising OnChange.
    void ClearNodes();

    std::array<QImage, kImageCount> Images;

    std::function<void(QTreeWidgetItem* node)> OnChange;
    // A right press: the node under the pointer (null for empty space), in screen coordinates.
    vcl::Handler<void(QTreeWidgetItem* node, const QPoint& globalPos)> OnRightPress;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int quiet_ = 0;
};
