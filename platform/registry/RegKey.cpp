/*
 * Keeps a tree of keys in nested vectors: each key owns its values in creation order and its
 * subkeys sorted by folded name. Values are found by a linear search and subkeys by a binary one,
 * both on case-folded names. The path methods split a path at its backslashes and go down one
 * subkey at a time. Changing a key's values drops its saved lines, while adding or removing
 * subkeys leaves them, since they hold the key's own values only.
 */
#include "platform/registry/RegKey.h"

#include <QList>

#include <algorithm>

namespace registry {

// Sets only the field that belongs to the kind; the others keep their defaults, so the defaulted
// comparison, which looks at every field, finds equal values equal.
RegValue RegValue::String(const QString& text)
{
    RegValue v;
    v.kind = ValueKind::String;
    v.text = text;
    return v;
}

RegValue RegValue::DWord(std::uint32_t value)
{
    RegValue v;
    v.kind = ValueKind::DWord;
    v.dword = value;
    return v;
}

RegValue RegValue::Binary(const QByteArray& bytes)
{
    RegValue v;
    v.kind = ValueKind::Binary;
    v.bytes = bytes;
    return v;
}

QString FoldName(QStringView name)
{
    return name.toString().toCaseFolded();
}

std::vector<QString> SplitKeyPath(QStringView path)
{
    std::vector<QString> parts;
    for (const QStringView part : path.split(u'\\', Qt::SkipEmptyParts))
        parts.push_back(part.toString());
    return parts;
}

RegKey::RegKey(const QString& name) : name_(name), folded_(FoldName(name)) {}

std::vector<NamedValue>::const_iterator RegKey::ValueAt(QStringView name) const
{
    const QString folded = FoldName(name);
    return std::find_if(values_.begin(), values_.end(),
                        [&](const NamedValue& v) { return FoldName(v.name) == folded; });
}

const NamedValue* RegKey::FindValue(QStringView name) const
{
    const auto it = ValueAt(name);
    return it == values_.end() ? nullptr : &*it;
}

void RegKey::SetValue(QStringView name, const RegValue& value)
{
    // Dropped even when the new value equals the old one; the next save then makes this key's
    // lines again.
    savedLines_.clear();
    const auto it = ValueAt(name);
    if (it == values_.end())
        values_.push_back({name.toString(), value});
    else
        values_[static_cast<size_t>(it - values_.cbegin())].value = value; // keeps the first spelling
}

bool RegKey::RemoveValue(QStringView name)
{
    const auto it = ValueAt(name);
    if (it == values_.end())
        return false;
    values_.erase(it);
    savedLines_.clear();
    return true;
}

const RegKey* RegKey::FindSubKey(QStringView name) const
{
    const QString folded = FoldName(name);
    const auto it = std::lower_bound(subkeys_.begin(), subkeys_.end(), folded,
                                     [](const RegKey& k, const QString& f) { return k.folded_ < f; });
    return it != subkeys_.end() && it->folded_ == folded ? &*it : nullptr;
}

RegKey* RegKey::FindSubKey(QStringView name)
{
    return const_cast<RegKey*>(std::as_const(*this).FindSubKey(name));
}

RegKey& RegKey::SubKeyOrCreate(QStringView name)
{
    const QString folded = FoldName(name);
    const auto it = std::lower_bound(subkeys_.begin(), subkeys_.end(), folded,
                                     [](const RegKey& k, const QString& f) { return k.folded_ < f; });
    if (it != subkeys_.end() && it->folded_ == folded)
        return *it;
    // Inserting at the lower bound keeps the order that the binary searches rely on. It may move
    // the sibling keys in memory, so pointers and references to them or to keys below them must
    // not be kept across this call.
    return *subkeys_.insert(it, RegKey(name.toString()));
}

bool RegKey::RemoveSubKey(QStringView name)
{
    const QString folded = FoldName(name);
    const auto it = std::find_if(subkeys_.begin(), subkeys_.end(),
                                 [&](const RegKey& k) { return k.folded_ == folded; });
    if (it == subkeys_.end())
        return false;
    // The whole subtree goes with the key, and later siblings move down, so pointers to them no
    // longer hold.
    subkeys_.erase(it);
    return true;
}

const RegKey* RegKey::FindPath(QStringView path) const
{
    // An empty path finds this key itself.
    const RegKey* key = this;
    for (const QString& part : SplitKeyPath(path)) {
        key = key->FindSubKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

RegKey* RegKey::FindPath(QStringView path)
{
    return const_cast<RegKey*>(std::as_const(*this).FindPath(path));
}

RegKey& RegKey::PathOrCreate(QStringView path)
{
    RegKey* key = this;
    for (const QString& part : SplitKeyPath(path))
        key = &key->SubKeyOrCreate(part);
    return *key;
}

bool RegKey::RemovePath(QStringView path)
{
    std::vector<QString> parts = SplitKeyPath(path);
    // A key cannot remove itself: an empty path names no subkey and gives false. For A\B\C the
    // walk ends at A\B, which then removes C.
    if (parts.empty())
        return false;
    const QString last = parts.back();
    parts.pop_back();
    RegKey* parent = this;
    for (const QString& part : parts) {
        parent = parent->FindSubKey(part);
        if (!parent)
            return false;
    }
    return parent->RemoveSubKey(last);
}

} // namespace registry
