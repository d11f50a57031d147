#include "mainwindow/MainStatusBar.h"

#include <algorithm>

#include <QPainter>

TMainStatusBar::TMainStatusBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(19);
}

void TMainStatusBar::AddPanel(int width, const UnicodeString& text, TColor textColor)
{
    panels_.push_back({width, text, textColor});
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
        painter.drawText(QRect(left + 4, 2, std::max(0, width - 4), height() - 2), Qt::AlignLeft | Qt::AlignTop,
                         panel.Text);
        left += width;
        painter.setPen(QColor(160, 160, 160));
        painter.drawLine(left - 1, 1, left - 1, height() - 2);
    }
}
