#pragma once
// The main window's status bar: a white bar of panels side by side, each with its width,
// text and text colour; the last panel takes the rest of the bar.
#include "platform/vcl/Graphics.h"
#include "platform/vcl/UnicodeString.h"

#include <QWidget>

#include <vector>

class TMainStatusBar : public QWidget {
    Q_OBJECT
public:
    struct Panel {
        int Width = 0;
        UnicodeString Text;
        TColor TextColor = clBlack;
    };

    explicit TMainStatusBar(QWidget* parent = nullptr);

    void AddPanel(int width, const UnicodeString& text, TColor textColor);
    const std::vector<Panel>& Panels() const { return panels_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Panel> panels_;
};
