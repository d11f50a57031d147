#pragma once
// The detail columns of one folder as a file manager lists them: name, modified,
// type, size and attribute letters (R read-only, H hidden, D folder, A file, and P for
// a folder kept by an online storage service). Texts are CP932.
#include "platform/vcl/UnicodeString.h"

#include <map>

class nsFolerAtter {
public:
    // initialiseComponents: kept for callers that ask the system to prepare its
    // component library for the thread; nothing needs preparing here.
    explicit nsFolerAtter(bool initialiseComponents);

    // Collects the columns of the folder (or file) at path. The item is the part after
    // the last "/": a path ending in "/" names no item and collects nothing.
    // True when at least one value was collected.
    bool loadFolerAtter(const char* path);

    // The collected value of a column ("名前", "属性" ...), or an empty text.
    AnsiString getValueOfAttrName(const char* name) const;

private:
    std::map<AnsiString, int> columnIndex_;
    std::map<int, AnsiString> columnName_;
    std::map<AnsiString, AnsiString> values_;
};
