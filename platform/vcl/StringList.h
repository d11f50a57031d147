#pragma once
// VCL's TStringList: texts in order, each with an optional object pointer (never owned).
// IndexOf ignores case unless CaseSensitive is set, as VCL's list does.
#include "platform/vcl/UnicodeString.h"

#include <utility>
#include <vector>

class TStringList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const UnicodeString& Strings(int index) const { return items_.at(static_cast<std::size_t>(index)).first; }
    void* Objects(int index) const { return items_.at(static_cast<std::size_t>(index)).second; }

    int Add(const UnicodeString& text) { return AddObject(text, nullptr); }
    int AddObject(const UnicodeString& text, void* object);
    void Delete(int index);
    void Clear() { items_.clear(); }
    void Assign(const TStringList& other) { items_ = other.items_; }
    int IndexOf(const UnicodeString& text) const;

    bool CaseSensitive = false;

private:
    std::vector<std::pair<UnicodeString, void*>> items_;
};

using TStrings = TStringList;
