/*
 * Paints a panel's caption over its frame and runs a timer on QTimer. The timer's changes of state
 * meet in Restart, which stops before it decides whether to start.
 */
#include "platform/vcl/ExtCtrls.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent) : TWinControl<QFrame>(parent)
{
    SetColor(clBtnFace);
    SetBevelOuter(bvRaised);
}

void TPanel::SetCaption(const UnicodeString& caption)
{
    caption_ = caption;
    update();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    bevelOuter_ = bevel;
    switch (bevel) {
    case bvNone: setFrameStyle(QFrame::NoFrame); break;
    case bvLowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case bvRaised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
}

void TPanel::paintEvent(QPaintEvent* event)
{
    // The frame is painted first, so that the caption lies on top.
    TWinControl<QFrame>::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

TTimer::TTimer(QObject* owner) : QObject(owner)
{
    vcl::ConnectHandler(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer)
            OnTimer(this);
    });
    Restart();
}

void TTimer::SetEnabled(bool enabled)
{
    // Enabling a running timer again must not start its count afresh.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(int milliseconds)
{
    interval_ = milliseconds;
    Restart();
}

void TTimer::Restart()
{
    timer_.stop();
    // Zero would make QTimer fire without pause, so it means stopped here.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
}
