#pragma once
// One line per control of a form: vcl::Place<TEdit>(this, {88, 45, 240, 21}) makes the
// control on its parent at the given bounds (width and height 0: the control's own size)
// and gives it its caption (a label, button, box or sheet) or text (an edit).
#include "platform/vcl/Canvas.h"
#include "platform/vcl/JapaneseDesktop.h"
#include "platform/vcl/UnicodeString.h"

#include <QWidget>

namespace vcl {

struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

template <class Control>
Control* Place(QWidget* parent, const TBounds& bounds, const UnicodeString& caption = {})
{
    auto* control = new Control(parent);
    if (!caption.isEmpty()) {
        if constexpr (requires { control->SetCaption(caption); })
            control->SetCaption(caption);
        else if constexpr (requires { control->SetText(caption); })
            control->SetText(caption);
    }
    const QSize natural = control->sizeHint();
    control->setGeometry(bounds.Left, bounds.Top, bounds.Width > 0 ? bounds.Width : natural.width(),
                         bounds.Height > 0 ? bounds.Height : natural.height());
    return control;
}

// A font as the forms give it: a family at a height in pixels, in a colour.
inline TFont PixelFont(const UnicodeString& family, int pixels, TColor color = clWindowText)
{
    TFont font;
    font.Qt = QFont(DrawnFace(family));
    font.Qt.setPixelSize(pixels);
    font.Color = color;
    return font;
}

} // namespace vcl
