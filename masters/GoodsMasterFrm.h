#pragma once
// The goods master window. Its list and edits come later; until then it shows its caption
// and closes cancelled, so that the commands opening it run their whole road.
#include "foundation/PendingForm.h"

class TGoodsMasterForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TGoodsMasterForm(QWidget* parent = nullptr);

    // The goods ID whose row is selected first; set by the caller before every showing.
    UnicodeString CurGoodsID;
};

extern TGoodsMasterForm* GoodsMasterForm;
