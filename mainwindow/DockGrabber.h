#pragma once
// The strip above a form that docks in the main window, docked or floating: a drag started
// on it carries the form to another area or out to float, as VCL's dock grabber does. The
// strip keeps the mouse for the whole drag; the form moves only when the button is let go,
// so the strip never loses the press half-way.
#include "platform/vcl/Handler.h"

#include <QWidget>


class TDockGrabber : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 12;

    explicit TDockGrabber(QWidget* parent = nullptr);

    // The point under the mouse in screen coordinates, during and at the end of a drag.
    vcl::Handler<void(const QPoint& globalPos)> OnDragMove;
    vcl::Handler<void(const QPoint& globalPos)> OnDragDrop;
    // Where in the dragged form the drag was taken, from its top left corner.
    QPoint GrabOffset() const { return grabOffset_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint pressAt_;
    QPoint grabOffset_;
};

// The tool window a form floats in: the grabber over the form.
class TDockFloatWindow : public QWidget {
    Q_OBJECT
public:
    TDockFloatWindow(QWidget* owner, QWidget* form);

    TDockGrabber* Grabber() const { return grabber_; }
    // Takes the form in (it must have been taken out of its area first).
    void Hold(QWidget* form);

private:
    TDockGrabber* grabber_ = nullptr;
};
