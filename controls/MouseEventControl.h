#pragma once
// A Qt widget that reports the mouse as a VCL control does: OnMouseDown, OnMouseMove and
// OnMouseUp with VCL's button and shift state, OnClick when a left press is released over
// the control, OnDblClick, and OnMouseEnter / OnMouseLeave from Qt's enter and leave events.
#include "platform/vcl/Classes.h"
#include "platform/vcl/Grids.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

template <class Base = QWidget>
class MouseEventControl : public Base {
public:
    using Base::Base;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    virtual void Click()
    {
        if (OnClick)
            OnClick(this);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        clickPending_ = event->button() == Qt::LeftButton;
        if (OnMouseDown)
            OnMouseDown(this, vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event),
                        event->position().toPoint().x(), event->position().toPoint().y());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (OnMouseMove)
            OnMouseMove(this, vcl::ShiftStateOf(*event), event->position().toPoint().x(),
                        event->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        if (OnMouseUp)
            OnMouseUp(this, vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), at.x(), at.y());
        const bool click = clickPending_ && event->button() == Qt::LeftButton && this->rect().contains(at);
        clickPending_ = false;
        if (click)
            Click();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        clickPending_ = false;
        if (OnDblClick)
            OnDblClick(this);
    }
    void enterEvent(QEnterEvent*) override
    {
        if (OnMouseEnter)
            OnMouseEnter(this);
    }
    void leaveEvent(QEvent*) override
    {
        if (OnMouseLeave)
            OnMouseLeave(this);
    }

private:
    bool clickPending_ = false;
};
