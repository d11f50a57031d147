/*
 * Starts the label text in ＭＳ ゴシック at size 9.
 */
#include "printing/LabelSealPrintSetting.h"

typLabelSealPrintSetting::typLabelSealPrintSetting() : FontName(QStringLiteral("ＭＳ ゴシック")), FontSize(9)
{
}

typLabelSealPrintSetting LabelSealPrintSetting;
