#pragma once
// nsResizeCtrl: a frame with eight handles that the user drags to move or resize another
// control, showing its position or size in a hint window. The document editor moves its
// logo panel with it (moving only).
//
// The frame lies 7 pixels beyond the control on every side, behind it; the handles lie on
// top. A drag runs from a left press on the frame or a handle to the release; the mouse
// positions are in the coordinates of the part pressed, which follows the control, so each
// move applies the distance gone since that part was last placed.
#include "platform/vcl/Classes.h"
#include "platform/vcl/Grids.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class nsResizeCtrl;

// One handle: a black square with a white outline that hands its mouse to the frame.
class TResizeGrip : public QWidget {
public:
    TResizeGrip(nsResizeCtrl& frame, int tag);
    int Tag() const { return tag_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    nsResizeCtrl& frame_;
    int tag_;
};

class nsResizeCtrl : public QWidget {
public:
    explicit nsResizeCtrl(QWidget* parent = nullptr);
    ~nsResizeCtrl() override;

    static constexpr int kFrameTag = 8;

    QWidget* Control() const { return control_; }
    // Attaches the frame to a control with a parent; a control without one (or none)
    // hides it.
    virtual void SetControl(QWidget* control);
    void Hide();
    // Every handle moves the control from now on.
    void SetMoveOnly();
    void ShowGrips();
    void HideGrips();
    void MoveGrips();
    void Move(QWidget* sender, int X, int Y);

    TResizeGrip* Grip(int tag) const { return grips_.at(tag); }
    const QLabel& HintWindow() const { return *hint_; }

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    friend class TResizeGrip;
    virtual void DoMouseDown(QWidget* sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void DoMouseMove(QWidget* sender, TShiftState Shift, int X, int Y);
    virtual void DoMouseUp(QWidget* sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // How a drag of one part changes the control's left, top, width and height.
    struct Row {
        int dLeft, dTop, dWidth, dHeight;
    };

    int TagOf(const QWidget* sender) const;
    void ShowHint(const QString& text, QPoint mouseOnScreen);

    std::array<Row, 9> rows_;
    std::array<QPointer<TResizeGrip>, 8> grips_;   // deleted with the frame
    QPointer<QWidget> control_;
    std::unique_ptr<QLabel> hint_;
    bool hintShown_ = true;
    bool dragging_ = false;
    bool reentered_ = false;
    bool attaching_ = false;   // the frame itself is changing its parent
    QPoint press_;
};
