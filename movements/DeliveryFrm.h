#pragma once
// The shipment window.
#include "platform/vcl/Forms.h"

class TDeliveryForm : public TForm {
    Q_OBJECT
public:
    explicit TDeliveryForm(QWidget* parent = nullptr);

    // Refills the candidate lists of the person and destination inputs.
    void SetMasterData();
};

extern TDeliveryForm* DeliveryForm;
