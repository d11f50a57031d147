#pragma once
// A text member of a record held by the ten thousand that is empty in nearly every one of
// them (a second photo, a note, an extra field). A UnicodeString takes 24 bytes even when
// empty; this takes 8 while the text is null or empty and keeps a text in a block of its own
// once it holds one. It reads as the UnicodeString it was given: null stays null, an empty
// text stays empty and not null, and a text shares its characters with the one assigned.
#include "platform/vcl/UnicodeString.h"

#include <utility>

class SparseText {
public:
    SparseText() = default;
    // Implicit, as the UnicodeString member it stands for was initialised from a text.
    SparseText(const UnicodeString& text) { Assign(text); }
    SparseText(const SparseText& other) { Assign(other.Text()); }
    SparseText(SparseText&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
    ~SparseText() { Release(); }

    SparseText& operator=(const UnicodeString& text)
    {
        Assign(text);
        return *this;
    }
    SparseText& operator=(const SparseText& other)
    {
        if (this != &other)
            Assign(other.Text());
        return *this;
    }
    SparseText& operator=(SparseText&& other) noexcept
    {
        std::swap(held_, other.held_);
        return *this;
    }

    // The text; a reference to one shared null or empty text while there is none.
    const UnicodeString& Text() const { return held_ ? *held_ : NullText(); }
    operator const UnicodeString&() const { return Text(); }

    [[nodiscard]] bool isEmpty() const { return Text().isEmpty(); }
    [[nodiscard]] bool isNull() const { return Text().isNull(); }
    qsizetype size() const { return Text().size(); }
    qsizetype length() const { return Text().size(); }
    UnicodeString trimmed() const { return Text().trimmed(); }

    friend bool operator==(const SparseText& a, const SparseText& b) { return a.Text() == b.Text(); }
    friend bool operator==(const SparseText& a, const UnicodeString& b) { return a.Text() == b; }
    friend UnicodeString operator+(const UnicodeString& a, const SparseText& b) { return a + b.Text(); }
    friend UnicodeString operator+(const SparseText& a, const UnicodeString& b) { return a.Text() + b; }

private:
    static const UnicodeString& NullText();
    static UnicodeString& EmptyText();
    void Assign(const UnicodeString& text);
    void Release();

    // Null for the null text, EmptyText() for the empty one, else a block of this member's.
    UnicodeString* held_ = nullptr;
};
