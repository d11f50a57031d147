#include "mainwindow/MainStatusBar.h"

#include <algorithm>

#include <QPainter>

namespace {
constexpr int kTextLeft = 4;
} // namespace

TMainStatusBar::TMainStatusBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(19);
}

void TMainStatusBar::AddPanel(int width, const UnicodeString& text, TColor textColor)
{
    // A panel is never narrower than its text where the stand-in face is wider than the one
    // its width was chosen for.
    const int needed = text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(text) + kTextLeft + 2;
    panels_.push_back({std::max(width, needed), text, textColor});
    update();
}

void TMainStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    int left = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const Panel& panel = panels_[i];
        const int width = i + 1 == panels_.size() ? std::max(0, this->width() - left) : panel.Width;
        // Each text 4 pixels right and 2 down from its panel's corner.
        painter.setPen(vcl::ToQColor(panel.TextColor));
        painter.drawText(QRect(left + kTextLeft, 2, std::max(0, width - kTextLeft), height() - 2), Qt::AlignLeft | Qt::AlignTop,
                         panel.Text);
        left += width;
        painter.setPen(QColor(160, 160, 160));
        painter.drawLine(left - 1, 1, left - 1, height() - 2);
    }
}
