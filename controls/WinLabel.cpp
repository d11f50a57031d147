/*
 * Paints a one-line label from stored properties: background, then text, then frame. The setters
 * go through SetAndRefresh, which stores the value and asks for a repaint, and paintEvent decides
 * afresh each time whether the caption or the placeholder is shown.
 */
#include "controls/WinLabel.h"

#include "platform/vcl/PropertyWriter.h"

#include <QFontMetrics>
#include <QPainter>

TWinLabel::TWinLabel(QWidget* parent) : MouseEventControl(parent)
{
    font_.Qt = font();
    controls::SetPlaceholderLook(noCaptionFont_, noCaptionPen_, font(), clSilver);
}

// The auto parameters make this a template, so its body stands ahead of the setters that
// instantiate it.
void TWinLabel::SetAndRefresh(auto& field, const auto& value)
{
    vcl::StoreAndRepaint(field, value, *this, &TWinLabel::Refresh);
}

void TWinLabel::SetAlignment(TAlignment value) { SetAndRefresh(alignment_, value); }
void TWinLabel::SetBorderDraw(bool value) { SetAndRefresh(borderDraw_, value); }
void TWinLabel::SetLayout(TTextLayout value) { SetAndRefresh(layout_, value); }
void TWinLabel::SetPen(const TStylePen& value) { SetAndRefresh(pen_, value); }
// Only font_ changes; the widget's own font() stays, and painting does not read it.
void TWinLabel::SetFont(const TFont& value) { SetAndRefresh(font_, value); }
void TWinLabel::SetCaption(const UnicodeString& value) { SetAndRefresh(caption_, value); }
void TWinLabel::SetNoCaptionDraw(bool value) { SetAndRefresh(noCaptionDraw_, value); }
void TWinLabel::SetCaptionPen(const TStylePen& value) { SetAndRefresh(noCaptionPen_, value); }
void TWinLabel::SetNoCaptionFont(const TFont& value) { SetAndRefresh(noCaptionFont_, value); }
void TWinLabel::SetNoCaption(const UnicodeString& value) { SetAndRefresh(noCaption_, value); }
void TWinLabel::SetColor(TColor value) { SetAndRefresh(color_, value); }

void TWinLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), vcl::ResolveColor(color_));

    // The placeholder needs both the switch and an empty caption; it swaps font and text together,
    // so the measuring below fits what is drawn.
    const bool placeholder = noCaptionDraw_ && caption_.isEmpty();
    const TFont& font = placeholder ? noCaptionFont_ : font_;
    const UnicodeString& text = placeholder ? noCaption_ : caption_;

    const QFontMetrics metrics(font.Qt);
    // With a border the text is placed with an inset of 2, which keeps it off the frame.
    const int d = borderDraw_ ? 2 : 0;
    const int x = controls::AlignedOffset(width(), metrics.horizontalAdvance(text), d,
                                          alignment_ == taRightJustify, alignment_ == taCenter);
    const int y = controls::AlignedOffset(height(), metrics.height(), d, layout_ == tlBottom,
                                          layout_ == tlCenter);
    painter.setFont(font.Qt);
    painter.setPen(vcl::ResolveColor(font.Color));
    painter.drawText(x, y + metrics.ascent(), text);

    // With a border pen_ is used, even around a placeholder. Without one, the placeholder gets
    // noCaptionPen_ and a real caption gets no frame.
    if (!borderDraw_ && !placeholder)
        return;
    controls::DrawOutline(painter, controls::ToQPen(borderDraw_ ? pen_ : noCaptionPen_), width(), height());
}
