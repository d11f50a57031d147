#pragma once
// A client area with one panel aligned to its bottom or left edge and a splitter bar
// between them, laid out as VCL aligns panels: the edge panel keeps the size it is given
// (by code or by dragging the bar) and the client takes the rest. A hidden edge panel
// hides its bar too.
#include <QWidget>

class TDockSplitBar;

class TDockSplitHost : public QWidget {
    Q_OBJECT
public:
    TDockSplitHost(Qt::Edge edge, QWidget* parent = nullptr);

    // The two parts, reparented into the host.
    void SetParts(QWidget* client, QWidget* edgePanel);
    QWidget* EdgePanel() const { return edge_; }
    // The bar between the two parts that sizes the edge panel.
    QWidget* SplitBar() const;
    // Lays the parts out again from the edge panel's present size.
    void Arrange();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TDockSplitBar;
    void DragBar(int delta);

    Qt::Edge side_;
    QWidget* client_ = nullptr;
    QWidget* edge_ = nullptr;
    TDockSplitBar* bar_ = nullptr;
    bool arranging_ = false;
};
