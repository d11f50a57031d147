#pragma once
// The viewer of a slot's picture or movie. Its own work comes later; the callers already
// hand it the picture to show.
#include "foundation/PendingForm.h"
#include "platform/vcl/Image.h"

class TImageForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TImageForm(QWidget* parent = nullptr);

    TImage* Image = nullptr;
    // The movie file the viewer plays; empty for a picture.
    UnicodeString MovieFileName;
};

extern TImageForm* ImageForm;
