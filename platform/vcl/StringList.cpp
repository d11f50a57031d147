/*
 * Keeps each text and its object pointer together in one vector, so both share an index; Delete
 * moves the later entries down by one.
 */
#include "platform/vcl/StringList.h"

int TStringList::AddObject(const UnicodeString& text, void* object)
{
    items_.emplace_back(text, object);
    return Count() - 1;
}

void TStringList::Delete(int index)
{
    // An index outside the list is ignored.
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(const UnicodeString& text) const
{
    const Qt::CaseSensitivity sensitivity = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int index = 0; index < Count(); ++index)
        if (items_[static_cast<std::size_t>(index)].first.compare(text, sensitivity) == 0)
            return index;
    return -1;
}
