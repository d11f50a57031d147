#pragma once
// The composition tree of a set goods: the set, its components with their counts, nested
// sets under their own nodes, and components that no longer exist marked as errors.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class TDiagramForm : public TForm {
    Q_OBJECT
public:
    explicit TDiagramForm(QWidget* parent = nullptr);

    // The pictures of the nodes, kept on each node under ImageRole.
    enum DiagramImage { imgSet = 0, imgComponent = 1, imgError = 2 };
    static constexpr int ImageRole = Qt::UserRole + 1;

    // The set whose tree is shown.
    UnicodeString DiagramGoodsTurn;

    QTreeWidget* DiagramTree = nullptr;
    TButton* CloseBtn = nullptr;

    void FormShow(QObject* Sender);
    void CloseBtnClick(QObject* Sender);
    // Adds the node of a goods number under parent (a root without one) and, for a set, its
    // components.
    void MakeDiagram(const UnicodeString& goodsTurn, QTreeWidgetItem* parent);

private:
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const UnicodeString& text, DiagramImage image);
    void MakeDiagram(const UnicodeString& goodsTurn, QTreeWidgetItem* parent, std::vector<UnicodeString>& path);
};

extern TDiagramForm* DiagramForm;
