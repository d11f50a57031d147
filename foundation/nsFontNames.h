#pragma once
// Installed font faces of one writing system, for the font choosers of the print
// settings, which offer the fixed-pitch Japanese faces.
#include "platform/vcl/UnicodeString.h"

#include <vector>

// The caller's list of face names (CP932 texts).
struct tagFontNames {
    int nCount = 0;
    std::vector<AnsiString> names;
};

// The faces that support Japanese; with all false only the fixed-pitch ones. Returns 0.
int GetJapaneseFontNames(tagFontNames* list, bool all);
// The same for the Latin writing system.
int GetFontNames(tagFontNames* list, bool all);
// Empties the list; harmless on an empty one.
void FreeFONTNAMES(tagFontNames* list);
