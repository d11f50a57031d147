#pragma once
// A list's items drawn by a function of the window that owns the list, so that the window
// keeps its drawing beside the data it draws from.
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

class TRowDrawDelegate : public QStyledItemDelegate {
public:
    using Draw = std::function<void(QPainter&, const QStyleOptionViewItem&, const QModelIndex&)>;

    TRowDrawDelegate(Draw draw, QObject* parent) : QStyledItemDelegate(parent), draw_(std::move(draw)) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        draw_(*painter, option, index);
    }

private:
    Draw draw_;
};
