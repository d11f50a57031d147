/*
 * Asks the installed picker for a colour and falls back to Qt's own dialog when none is set.
 */
#include "platform/vcl/ColorDialog.h"

#include <QColorDialog>

namespace vcl {

namespace {

ColorPicker& CurrentPicker()
{
    static ColorPicker picker;
    return picker;
}

} // namespace

std::optional<TColor> PickColor(QWidget* owner, TColor initial)
{
    if (const ColorPicker& picker = CurrentPicker())
        return picker(owner, initial);
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), owner);
    // A cancelled dialog hands back an invalid colour, which becomes no value.
    if (!chosen.isValid())
        return std::nullopt;
    return FromQColor(chosen);
}

ColorPicker SetColorPicker(ColorPicker picker)
{
    return std::exchange(CurrentPicker(), std::move(picker));
}

} // namespace vcl
