#pragma once
// The tables' tests write their texts as u"..." literals: W gives the text, A its CP932 bytes
// as the cells hold them.
#include "platform/vcl/NarrowText.h"

#include <QString>

#include <string>

inline QString W(const char16_t* text)
{
    return QString::fromUtf16(text);
}

inline std::string A(const char16_t* text)
{
    return ToNarrowString(W(text));
}
