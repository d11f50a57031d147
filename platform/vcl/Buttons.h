#pragma once
// VCL's speed button: a flat button that takes no focus. With a GroupIndex it stays down when
// clicked and the other buttons of its group on the same parent go up; AllowAllUp lets the
// down button of a group be clicked up again (a group of one is then a toggle).
#include "platform/vcl/Controls.h"
#include "platform/vcl/UnicodeString.h"

#include <QToolButton>

class TSpeedButton : public TWinControl<QToolButton> {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    UnicodeString Caption() const { return text(); }
    void SetCaption(const UnicodeString& caption) { setText(caption); }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
    bool Down() const { return isChecked(); }
    // Pressing a button of a group down from the program lets the others up; no OnClick.
    void SetDown(bool down);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool flat) { setAutoRaise(flat); }

protected:
    void nextCheckState() override;

private:
    void ReleaseOthers();

    int groupIndex_ = 0;
    bool allowAllUp_ = false;
};
