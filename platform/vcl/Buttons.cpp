/*
 * Runs button groups on the checked state of QToolButton: a click goes through nextCheckState and
 * a program change through SetDown, and both let the rest of the group up.
 */
#include "platform/vcl/Buttons.h"

TSpeedButton::TSpeedButton(QWidget* parent) : TWinControl<QToolButton>(parent)
{
    InitColor(clBtnFace);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    vcl::ConnectHandler(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TSpeedButton::SetGroupIndex(int index)
{
    groupIndex_ = index;
    setCheckable(index != 0);
}

void TSpeedButton::SetDown(bool down)
{
    if (groupIndex_ == 0 || down == isChecked())
        return;
    setChecked(down);
    if (down)
        ReleaseOthers();
}

// Qt calls this before it emits clicked, so OnClick already sees the new Down state.
void TSpeedButton::nextCheckState()
{
    if (groupIndex_ == 0)
        return;
    if (isChecked()) {
        if (allowAllUp_)
            setChecked(false);
        return;
    }
    setChecked(true);
    ReleaseOthers();
}

void TSpeedButton::ReleaseOthers()
{
    if (!parentWidget())
        return;
    for (TSpeedButton* other : parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
        if (other != this && other->groupIndex_ == groupIndex_)
            other->setChecked(false);
}
