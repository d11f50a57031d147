#pragma once
// VCL's panel (a raised frame with its caption in the middle) and timer.
#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/UnicodeString.h"

#include <QFrame>
#include <QTimer>

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl<QFrame> {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

    UnicodeString Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UnicodeString caption_;
    TBevelCut bevelOuter_ = bvRaised;
};

// Raises OnTimer every Interval milliseconds while Enabled (on from the start, as in VCL).
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* owner = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    // Setting the interval starts the count again.
    void SetInterval(int milliseconds);

    TNotifyEvent OnTimer;

private:
    void Restart();

    QTimer timer_;
    bool enabled_ = true;
    int interval_ = 1000;
};
