#pragma once
// The label-seal print settings: one record for the whole run, made with its defaults
// when the program starts.
#include "platform/vcl/UnicodeString.h"

struct typLabelSealPrintSetting {
    typLabelSealPrintSetting();

    // The font of the label's text columns.
    UnicodeString FontName;
    int FontSize = 0;
};

extern typLabelSealPrintSetting LabelSealPrintSetting;
