#pragma once
// The in-memory key tree of the settings store: keys holding named values and subkeys,
// both found by name without regard to case, as the registry does. A name keeps the
// spelling it was first created with. A key never moves to another parent, so its path
// is fixed from its creation on.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

namespace registry {

enum class ValueKind { String, DWord, Binary };

struct RegValue {
    ValueKind kind = ValueKind::String;
    QString text;         // String
    std::uint32_t dword = 0; // DWord
    QByteArray bytes;     // Binary (a double is 8 bytes, little-endian)

    static RegValue String(const QString& text);
    static RegValue DWord(std::uint32_t value);
    static RegValue Binary(const QByteArray& bytes);
    bool operator==(const RegValue&) const = default;
};

struct NamedValue {
    QString name; // empty: the key's default value
    RegValue value;
};

// The form in which names are compared.
QString FoldName(QStringView name);

// Splits a key path at its backslashes; empty parts are dropped.
std::vector<QString> SplitKeyPath(QStringView path);

class RegKey {
public:
    explicit RegKey(const QString& name = {});

    const QString& Name() const { return name_; }
    const std::vector<NamedValue>& Values() const { return values_; } // in creation order
    const std::vector<RegKey>& SubKeys() const { return subkeys_; }   // sorted by folded name

    const NamedValue* FindValue(QStringView name) const;
    void SetValue(QStringView name, const RegValue& value);
    bool RemoveValue(QStringView name);

    const RegKey* FindSubKey(QStringView name) const;
    RegKey* FindSubKey(QStringView name);
    RegKey& SubKeyOrCreate(QStringView name);
    bool RemoveSubKey(QStringView name);

    // The same along a path of names below this key.
    const RegKey* FindPath(QStringView path) const;
    RegKey* FindPath(QStringView path);
    RegKey& PathOrCreate(QStringView path);
    bool RemovePath(QStringView path);

    // The lines this key itself was last saved as (its key line and values, in UTF-8); empty
    // until it is saved and again after any change of its values. A save writes the text of
    // unchanged keys as it was, so a store of thousands of keys is not made again as text
    // for every change of one.
    const QByteArray& SavedLines() const { return savedLines_; }
    void KeepSavedLines(QByteArray lines) const { savedLines_ = std::move(lines); }

private:
    std::vector<NamedValue>::const_iterator ValueAt(QStringView name) const;

    QString name_;
    QString folded_;
    std::vector<NamedValue> values_;
    std::vector<RegKey> subkeys_;
    mutable QByteArray savedLines_;
};

} // namespace registry
