#pragma once
// The image and movie dialog of a photo slot. Its capture work comes later; until then it
// shows its caption and closes cancelled, so that the slot's road runs whole.
#include "foundation/PendingForm.h"

#include <functional>

class TImageSettingForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TImageSettingForm(QWidget* parent = nullptr);

    // Set by the caller before every showing.
    int PhotoIndex = 0;          // the slot, 0-2
    UnicodeString PhotoRefPath;  // the slot's stored reference, empty when none
    bool EditEnable = false;     // whether the dialog may change the slot
    QWidget* CallForm = nullptr; // the calling form
    // Called back before the dialog closes with OK: a stored file for the slot, or none.
    std::function<void(int slot, const UnicodeString& relativePath)> PhotographIntake;
    std::function<void(int slot)> PhotographRelease;
};

extern TImageSettingForm* ImageSettingForm;
