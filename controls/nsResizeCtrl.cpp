/*
 * Turns mouse events on the frame and its handles into changes of the attached control's geometry.
 * Both kinds of part feed the same DoMouseDown, DoMouseMove and DoMouseUp, with the pressed widget
 * as sender; TagOf turns that into a row of rows_, whose factors say what the drag changes. Move
 * then places the control, the frame around it and the handles around the frame, in that order,
 * because each position is worked out from the one before. SetControl must have attached a control
 * with a parent, or Move does nothing.
 */
#include "controls/nsResizeCtrl.h"

#include "platform/vcl/Format.h"
#include "platform/vcl/SystemColors.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kMargin = 7;      // the frame's reach beyond the control
constexpr int kGripSize = 7;
constexpr int kEdgeKept = 4;    // pixels of the control that stay inside its parent
constexpr int kHintGap = 9;
constexpr int kHintMaxWidth = 100;

// The handles clockwise from the top-left corner: their place in thirds of the frame and cursor.
constexpr int kGripX[8] = {0, 1, 2, 2, 2, 1, 0, 0};
constexpr int kGripY[8] = {0, 0, 0, 1, 2, 2, 2, 1};
constexpr Qt::CursorShape kGripCursor[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                            Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                            Qt::SizeBDiagCursor, Qt::SizeHorCursor};

QPoint At(const QMouseEvent& event) { return event.position().toPoint(); }

// A move by delta keeps at least kEdgeKept pixels of [start, start + extent) inside [0, limit).
int Limited(int delta, int start, int extent, int limit)
{
    // With start 90, limit 100 and delta 10 the start would reach 100, beyond 96, so the result is
    // 6 and 4 pixels stay visible. A control that already shows less than that at this edge, say
    // from start 98, is not moved further out, nor pulled back.
    if (delta > 0 && start + delta > limit - kEdgeKept)
        return limit - start < kEdgeKept ? 0 : limit - start - kEdgeKept;
    // The same for the other edge: start 5, extent 20 and delta -30 give -21, so the start lands
    // on -16 and the end on 4.
    if (delta < 0 && start + delta < kEdgeKept - extent)
        return start + extent < kEdgeKept ? 0 : kEdgeKept - start - extent;
    return delta;
}

} // namespace

// The handle begins as a child of the frame and hidden; ShowGrips moves it to the frame's parent,
// since a child could not be drawn above the control while the frame lies below it.
TResizeGrip::TResizeGrip(nsResizeCtrl& frame, int tag) : QWidget(&frame), frame_(frame), tag_(tag)
{
    resize(kGripSize, kGripSize);
    setCursor(kGripCursor[tag]);
    hide();
}

void TResizeGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(Qt::white);
    // The outline is drawn one pixel short on both axes, since a one-pixel pen would otherwise
    // fall outside on the right and at the bottom.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TResizeGrip::mousePressEvent(QMouseEvent* event)
{
    frame_.DoMouseDown(this, vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), At(*event).x(),
                       At(*event).y());
}

void TResizeGrip::mouseMoveEvent(QMouseEvent* event)
{
    frame_.DoMouseMove(this, vcl::ShiftStateOf(*event), At(*event).x(), At(*event).y());
}

void TResizeGrip::mouseReleaseEvent(QMouseEvent* event)
{
    frame_.DoMouseUp(this, vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), At(*event).x(),
                     At(*event).y());
}

// Rows 0 to 7 belong to the handles in the order of kGripX, row 8 to the frame itself. A factor of
// 1 follows the mouse, -1 goes against it and 0 leaves the value alone: the frame's {1, 1, 0, 0}
// moves without resizing.
nsResizeCtrl::nsResizeCtrl(QWidget* parent)
    : QWidget(parent),
      rows_{{{1, 1, -1, -1}, {0, 1, 0, -1}, {0, 1, 1, -1}, {0, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1},
             {1, 0, -1, 1}, {1, 0, -1, 0}, {1, 1, 0, 0}}},
      hint_(std::make_unique<QLabel>(nullptr, Qt::ToolTip))
{
    for (int tag = 0; tag < 8; ++tag)
        grips_[tag] = new TResizeGrip(*this, tag);
    setCursor(Qt::SizeAllCursor);
    setGeometry(0, 0, 0, 0);
    hide();
    // Without this the label would not fill its background with the palette colour set below.
    hint_->setAutoFillBackground(true);
    QPalette palette = hint_->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));   // the hint window's clInfoBk
    hint_->setPalette(palette);
    hint_->setWordWrap(true);
    hint_->setGeometry(0, 0, 0, 0);
}

nsResizeCtrl::~nsResizeCtrl()
{
    // Once shown, the handles are children of the frame's parent, so Qt does not delete them along
    // with the frame. If that parent has deleted them first, the QPointers are null and the delete
    // does nothing.
    for (const QPointer<TResizeGrip>& grip : grips_)
        delete grip.data();
}

void nsResizeCtrl::SetControl(QWidget* control)
{
    control_ = control;
    if (control && control->parentWidget()) {
        // setParent sends ParentChange to event() while it runs; without the flag that would call
        // SetControl(nullptr) and drop the control being attached.
        attaching_ = true;
        setParent(control->parentWidget());
        attaching_ = false;
        setGeometry(control->geometry().adjusted(-kMargin, -kMargin, kMargin, kMargin));
        // Changing the parent hides a widget, so it has to be shown again. The stacking then goes
        // from bottom to top: the frame below its siblings, the control above them, the handles
        // above the control.
        show();
        lower();
        ShowGrips();
        control->raise();
        for (TResizeGrip* grip : grips_)
            grip->raise();
    } else {
        hide();
        HideGrips();
    }
}

bool nsResizeCtrl::event(QEvent* event)
{
    // A parent given from outside detaches the frame from its control.
    if (event->type() == QEvent::ParentChange && !attaching_ && parentWidget())
        SetControl(nullptr);
    return QWidget::event(event);
}

void nsResizeCtrl::Hide()
{
    HideGrips();
    hide();
}

void nsResizeCtrl::SetMoveOnly()
{
    for (int tag = 0; tag < 8; ++tag) {
        // Copying the frame's row makes a handle's drag a plain move. Nothing here puts the
        // resizing rows back.
        rows_[tag] = rows_[kFrameTag];
        grips_[tag]->setCursor(Qt::SizeAllCursor);
    }
}

void nsResizeCtrl::ShowGrips()
{
    MoveGrips();
    for (TResizeGrip* grip : grips_) {
        if (grip->parentWidget() != parentWidget())
            grip->setParent(parentWidget());
        // A handle that has just changed its parent is hidden by Qt, so this call comes after
        // setParent.
        grip->show();
    }
}

void nsResizeCtrl::HideGrips()
{
    for (TResizeGrip* grip : grips_)
        grip->hide();
}

void nsResizeCtrl::MoveGrips()
{
    // The positions are in the coordinates of the frame's parent. For a control at x 50, 100 wide,
    // the frame has x 43 and width 114, and the factors 0, 1 and 2 give 43, 96 and 149: just
    // outside the left edge, about the middle, and at the right edge.
    for (int i = 0; i < 8; ++i)
        grips_[i]->move(x() + kMargin + ((kGripSize + width() - 2 * kMargin - 1) * kGripX[i]) / 2 - kGripSize,
                        y() + kMargin + ((kGripSize + height() - 2 * kMargin - 1) * kGripY[i]) / 2 - kGripSize);
}

int nsResizeCtrl::TagOf(const QWidget* sender) const
{
    if (const auto* grip = dynamic_cast<const TResizeGrip*>(sender))
        return grip->Tag();
    return kFrameTag;
}

void nsResizeCtrl::Move(QWidget* sender, int X, int Y)
{
    if (!control_ || !control_->parentWidget())
        return;
    const int tag = TagOf(sender);
    const Row& row = rows_[tag];
    // Taken before anything moves: the sender travels with the control, and the same X and Y would
    // afterwards mean another point on the screen.
    const QPoint mouseOnScreen = sender->mapToGlobal(QPoint(X, Y));
    const QRect bounds = control_->geometry();
    const QSize client = control_->parentWidget()->contentsRect().size();

    // Only the position is limited. Parts with a factor of 0, such as the right-hand handles for
    // the left edge, pass 0 and get 0 back.
    const int dx = Limited(row.dLeft * (X - press_.x()), bounds.left(), bounds.width(), client.width());
    const int dy = Limited(row.dTop * (Y - press_.y()), bounds.top(), bounds.height(), client.height());
    // Dragging the left handle 5 pixels right takes a control at left 40, width 100 to left 45,
    // width 95, so its right edge stays at 140.
    control_->setGeometry(bounds.left() + dx, bounds.top() + dy, bounds.width() + row.dWidth * (X - press_.x()),
                          bounds.height() + row.dHeight * (Y - press_.y()));
    // Read back from the control, which may have refused the size asked for, for instance because
    // of its minimum size.
    setGeometry(control_->geometry().adjusted(-kMargin, -kMargin, kMargin, kMargin));

    QString text;
    if (tag == kFrameTag) {
        text = vcl::Format(u"X: %d, Y: %d", control_->x(), control_->y());
    } else {
        // Needed for a handle's drag only: while the frame itself is dragged the handles are
        // hidden, and ShowGrips places them at the release.
        MoveGrips();
        text = vcl::Format(u"W: %d, H: %d", control_->width(), control_->height());
    }
    if (hintShown_)
        ShowHint(text, mouseOnScreen);
}

void nsResizeCtrl::ShowHint(const QString& text, QPoint mouseOnScreen)
{
    // Measures the text wrapped at the maximum width; the height of 0 does not cut it, as the
    // result grows to what the text needs.
    const QRect size = QFontMetrics(hint_->font()).boundingRect(QRect(0, 0, kHintMaxWidth, 0), Qt::TextWordWrap, text);
    hint_->setText(text);
    hint_->setGeometry(mouseOnScreen.x() + kHintGap, mouseOnScreen.y() - kHintGap, size.width() + 4,
                       size.height() + 2);
    hint_->show();
}

void nsResizeCtrl::DoMouseDown(QWidget* sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(sender, Button, Shift, X, Y);
    // The handler above has run by now, for other buttons too. The flag drops mouse events that
    // arrive while a move is still being carried out.
    if (reentered_ || Button != mbLeft)
        return;
    reentered_ = true;
    dragging_ = true;
    // Set before the call of Move below, which thus covers no distance and serves to bring up the
    // hint.
    press_ = QPoint(X, Y);
    if (TagOf(sender) == kFrameTag)
        HideGrips();
    Move(sender, X, Y);
    reentered_ = false;
}

void nsResizeCtrl::DoMouseMove(QWidget* sender, TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(sender, Shift, X, Y);
    if (!dragging_ || reentered_)
        return;
    reentered_ = true;
    Move(sender, X, Y);
    reentered_ = false;
}

void nsResizeCtrl::DoMouseUp(QWidget* sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(sender, Button, Shift, X, Y);
    if (!dragging_)
        return;
    // Applies the distance gone since the last mouse move, before the handles are placed and the
    // hint goes.
    Move(sender, X, Y);
    if (TagOf(sender) == kFrameTag)
        ShowGrips();
    hint_->hide();
    hint_->setGeometry(0, 0, 0, 0);
    dragging_ = false;
}

void nsResizeCtrl::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), vcl::ResolveColor(clBtnFace));
}

void nsResizeCtrl::mousePressEvent(QMouseEvent* event)
{
    // Passing the frame as sender makes TagOf answer kFrameTag, so the whole control moves.
    DoMouseDown(this, vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), At(*event).x(), At(*event).y());
}

void nsResizeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    DoMouseMove(this, vcl::ShiftStateOf(*event), At(*event).x(), At(*event).y());
}

void nsResizeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    DoMouseUp(this, vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), At(*event).x(), At(*event).y());
}
