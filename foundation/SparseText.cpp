#include "foundation/SparseText.h"

const UnicodeString& SparseText::NullText()
{
    static const UnicodeString null;
    return null;
}

UnicodeString& SparseText::EmptyText()
{
    // Empty and not null, allocating nothing: the form a cleared edit box gives. Never
    // written: Assign keeps only non-empty texts in a block of their own.
    static UnicodeString empty(0, QChar());
    return empty;
}

void SparseText::Assign(const UnicodeString& text)
{
    if (held_ && held_ != &EmptyText() && !text.isEmpty()) {
        // A block of its own already: the text takes its place (also when it is this one).
        *held_ = text;
        return;
    }
    UnicodeString* held = nullptr;
    if (!text.isNull())
        held = text.isEmpty() ? &EmptyText() : new UnicodeString(text);
    Release();
    held_ = held;
}

void SparseText::Release()
{
    if (held_ && held_ != &EmptyText())
        delete held_;
    held_ = nullptr;
}
