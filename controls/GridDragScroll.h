#pragma once
// Dragging a list scrolls it. A left press in a cell the owner names as a start begins a drag
// once the mouse has moved kDragThreshold pixels from the press. While the mouse is over a
// data cell (not a fixed row or column) each move shifts the top row by the vertical distance
// from the press divided by the height of the first data row, so the list keeps scrolling
// while the mouse is held away from the press: downwards only as far as the last page of rows
// in view, upwards only as far as the first data row. Over anything else the drag is not
// accepted, and the cursor says so. Letting go ends the drag and does nothing else.
//
// The press itself still reaches the grid (a click on a title sorts, a click on a row selects
// it); the moves of a drag do not, so a drag does not stretch the selection.
#include <QObject>
#include <QPoint>

#include <functional>

class QEvent;
class QWidget;
class TStringGrid;

class GridDragScroll : public QObject {
    Q_OBJECT
public:
    // Whether a press in this cell may begin a drag.
    using StartTest = std::function<bool(int column, int row)>;

    // Watches the grid's client area; lives as long as the grid.
    GridDragScroll(TStringGrid& grid, StartTest startsAt);

    static constexpr int kDragThreshold = 3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the drag took the event.
    bool DragEvent(const QEvent& event);
    // The drag over a point of the grid's client area: true when accepted, the top row then
    // moved as described above.
    bool DragOver(int X, int Y);

    TStringGrid& grid_;
    // Kept apart from the grid: the client area is watched while the grid is taken down too.
    QWidget* const viewport_;
    StartTest startsAt_;
    QPoint start_;
    bool armed_ = false;
    bool dragging_ = false;
};
