/*
 * Draws a tool button that hands painting to the base class except when it is disabled and flat,
 * where it paints background and caption itself. The setters store a value and trigger a repaint,
 * and paintEvent reads the stored values.
 */
#include "controls/SpBtnEx.h"

#include "platform/vcl/PropertyWriter.h"

#include <QFontMetrics>
#include <QPainter>

TSpBtnEx::TSpBtnEx(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Starts from the widget's own font, so the caption measures the same before a first SetFont.
    font_.Qt = font();
}

void TSpBtnEx::SetAlignment(TAlignment value) { vcl::StoreAndRepaint(alignment_, value, *this, &TSpBtnEx::Repaint); }
void TSpBtnEx::SetColor(TColor value) { vcl::StoreAndRepaint(color_, value, *this, &TSpBtnEx::Repaint); }
void TSpBtnEx::SetTransparent(bool value) { vcl::StoreAndRepaint(transparent_, value, *this, &TSpBtnEx::Repaint); }

void TSpBtnEx::SetFont(const TFont& value)
{
    font_ = value;
    // The base painting reads the widget's font, the disabled flat painting reads font_, so both
    // are set.
    setFont(value.Qt);
    repaint();
}

void TSpBtnEx::paintEvent(QPaintEvent* event)
{
    if (isEnabled() || !autoRaise()) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Transparent means filled with the parent's window colour; without a parent the button's own
    // colour is used.
    const QColor back = transparent_ && parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                                       : vcl::ResolveColor(color_);
    painter.fillRect(rect(), back);
    const QFontMetrics metrics(font_.Qt);
    const int textWidth = metrics.horizontalAdvance(text());
    const int textHeight = metrics.height();
    int x = 0;
    // Width 100 and text 40 give x = 60 to the right and 30 centred. A centred text that is too
    // wide starts at 0, which keeps its beginning in sight.
    if (alignment_ == taRightJustify)
        x = width() - textWidth;
    else if (alignment_ == taCenter)
        x = textWidth < width() ? (width() - textWidth) / 2 : 0;
    const int y = textHeight < height() ? (height() - textHeight) / 2 : 0;
    painter.setFont(font_.Qt);
    painter.setPen(vcl::ResolveColor(font_.Color));
    // drawText takes the baseline, hence the ascent added to the top.
    painter.drawText(x, y + metrics.ascent(), text());
}
