/*
 * Reads and writes typed values in sections, which are subkeys of one root key in the shared
 * settings store. A read takes the stored value through Read and checks its kind: a missing value
 * gives the caller's default, a wrong kind raises. Most writes become a function that
 * ChangeSection has the store run under its lock, on the tree as the file then stands. That
 * function answers whether it changed anything, so a write of what is already there costs no save.
 * In the mode for existing sections, ChangeSection also holds back a write into a record that is
 * gone.
 */
#include "platform/registry/RegistryIniFile.h"

#include "platform/vcl/Format.h"

#include <QtEndian>

#include <cstring>
#include <functional>
#include <limits>

using registry::RegValue;
using registry::ValueKind;

namespace {

// Being noreturn, it may stand as the last statement of a function that returns a value, as in
// ReadInteger.
[[noreturn]] void InvalidType(QStringView ident)
{
    throw registry::ERegistryException(vcl::Format(u"'%s' のデータ型が無効です", ident));
}

// Sets a value unless the key holds it as it stands already: nothing to write then.
std::function<bool(registry::RegKey&)> SetValueUnlessHeld(QStringView ident, const RegValue& value)
{
    // The value is copied into the function, but ident stays a view: the function must run while
    // the caller's text is alive. ChangeSection runs it before returning, so passing it straight
    // on is enough.
    return [ident, value](registry::RegKey& key) {
        if (const registry::NamedValue* held = key.FindValue(ident); held && held->value == value)
            return false;
        key.SetValue(ident, value);
        return true;
    };
}

// The key without any value or subkey, as a key made anew.
void EmptyKey(registry::RegKey& key)
{
    // The names are gathered before anything is removed, since removing while walking the key's
    // own lists would upset the walk. The key object itself stays, because the caller goes on
    // filling it through the same reference.
    QStringList values;
    for (const registry::NamedValue& value : key.Values())
        values << value.name;
    for (const QString& name : values)
        key.RemoveValue(name);
    QStringList subkeys;
    for (const registry::RegKey& subkey : key.SubKeys())
        subkeys << subkey.Name();
    for (const QString& name : subkeys)
        key.RemoveSubKey(name);
}

} // namespace

namespace registry {

std::optional<int> TextToInteger(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
        negative = text[pos++] == u'-';
    int base = 10;
    if (text.mid(pos).startsWith(u'$')) {
        base = 16;
        pos += 1;
    } else if (text.mid(pos).startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        pos += 2;
    }
    // Sign and prefix are taken off by now, so "-$10" leaves "10" and gives -16, while a lone "-"
    // or "$" leaves nothing and is no number.
    const QStringView digits = text.mid(pos);
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = digits.toString().toULongLong(&ok, base);
    // toULongLong itself accepts blanks around the digits and a sign before them, so these are
    // refused here: "--5", "- 5" and "5 " all give nothing.
    if (!ok || digits.startsWith(u'+') || digits.startsWith(u'-') || digits.front().isSpace() ||
        digits.back().isSpace())
        return std::nullopt;
    // Hexadecimal stands for the 32-bit pattern, not for a signed amount: "$FFFFFFFF" gives -1,
    // and "$100000000" is too long and gives nothing.
    if (base == 16) {
        if (magnitude > std::numeric_limits<quint32>::max())
            return std::nullopt;
        const auto bits = static_cast<qint32>(static_cast<quint32>(magnitude));
        return negative ? -bits : bits;
    }
    // The negative range reaches one further than the positive: "-2147483648" is taken,
    // "2147483648" is not. The negation below is done in 64 bits because 2147483648 does not fit
    // an int.
    const qulonglong limit = negative ? 2147483648ULL : 2147483647ULL;
    if (magnitude > limit)
        return std::nullopt;
    return negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
}

RegValue FloatValue(double value)
{
    // The bits are copied rather than converted, then laid out lowest byte first whatever the
    // machine's order: 1.0 has the bits 3FF0000000000000 and is stored as six zero bytes, F0, 3F.
    // ReadFloat undoes the same two steps.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(sizeof bits, '\0');
    qToLittleEndian(bits, bytes.data());
    return RegValue::Binary(bytes);
}

} // namespace registry

// The store is bound by reference for the object's whole life. registry::UseStoreFile destroys the
// store it replaces, so it has to be called before such objects are made, not while they are in
// use.
TRegistryIniFile::TRegistryIniFile(QStringView keyPath, SectionWrites writes)
    : store_(registry::CurrentStore()), root_(keyPath.toString()), writes_(writes)
{
    // Looking first keeps an existing root free of the store's lock and folder work, which
    // CreateKey goes through even when there is nothing to make.
    if (store_.KeyExists(root_))
        return;
    // A root that cannot be made (a settings file that cannot be written) fails no read:
    // reads give their defaults, and the first write raises.
    try {
        store_.CreateKey(root_);
    } catch (const registry::ERegistryException&) {
    }
}

TRegistryIniFile::~TRegistryIniFile() = default;

QString TRegistryIniFile::SectionPath(QStringView section) const
{
    // The section may itself hold backslashes and so name a deeper key: root "Software\A" and
    // section "B\C" give "Software\A\B\C".
    return section.isEmpty() ? root_ : root_ + u'\\' + section.toString();
}

std::optional<RegValue> TRegistryIniFile::Read(QStringView section, QStringView ident) const
{
    return store_.ReadValue(SectionPath(section), ident);
}

UnicodeString TRegistryIniFile::ReadString(QStringView section, QStringView ident, QStringView def) const
{
    const std::optional<RegValue> v = Read(section, ident);
    if (!v)
        return def.toString();
    // Numbers are not turned into text here: a value that WriteInteger stored as a 32-bit number
    // raises when read as a string.
    if (v->kind != ValueKind::String)
        InvalidType(ident);
    return v->text;
}

void TRegistryIniFile::WriteString(QStringView section, QStringView ident, QStringView value)
{
    ChangeSection(section, SetValueUnlessHeld(ident, RegValue::String(value.toString())));
}

int TRegistryIniFile::ReadInteger(QStringView section, QStringView ident, int def) const
{
    const std::optional<RegValue> v = Read(section, ident);
    if (!v)
        return def;
    switch (v->kind) {
    // Text that is no integer counts as missing and gives the default; only a binary value raises.
    case ValueKind::String: return registry::TextToInteger(v->text).value_or(def);
    // The 32 bits are read back as signed, the reverse of the cast in WriteInteger: -1 is stored
    // as FFFFFFFF and comes back as -1.
    case ValueKind::DWord: return static_cast<int>(v->dword);
    case ValueKind::Binary: break;
    }
    InvalidType(ident);
}

void TRegistryIniFile::WriteInteger(QStringView section, QStringView ident, int value)
{
    // The kind to store depends on what the key holds, so it is chosen inside the change, under
    // the lock. With "5" held as text, writing 7 stores the text "7"; with nothing held, it stores
    // the number 7.
    ChangeSection(section, [&](registry::RegKey& key) {
        const registry::NamedValue* held = key.FindValue(ident);
        // A number written over text stays text, so a reader of the text still finds it.
        const RegValue stored = held && held->value.kind == ValueKind::String ? RegValue::String(QString::number(value))
                                                                              : RegValue::DWord(static_cast<quint32>(value));
        return SetValueUnlessHeld(ident, stored)(key);
    });
}

bool TRegistryIniFile::ReadBool(QStringView section, QStringView ident, bool def) const
{
    // Going through ReadInteger accepts both the text "1" and a stored number, and any number but
    // 0 is true. Text that is no integer gives def.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TRegistryIniFile::WriteBool(QStringView section, QStringView ident, bool value)
{
    WriteString(section, ident, value ? u"1" : u"0");
}

double TRegistryIniFile::ReadFloat(QStringView section, QStringView ident, double def) const
{
    const std::optional<RegValue> v = Read(section, ident);
    if (!v)
        return def;
    // The size is checked before the eight bytes are read below; a shorter value would be read
    // past its end.
    if (v->kind != ValueKind::Binary || v->bytes.size() != static_cast<qsizetype>(sizeof(double)))
        InvalidType(ident);
    const quint64 bits = qFromLittleEndian<quint64>(v->bytes.constData());
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void TRegistryIniFile::WriteFloat(QStringView section, QStringView ident, double value)
{
    ChangeSection(section, SetValueUnlessHeld(ident, registry::FloatValue(value)));
}

void TRegistryIniFile::ReadSection(QStringView section, QStringList& idents) const
{
    idents = store_.ValueNames(SectionPath(section));
}

void TRegistryIniFile::ReadSections(QStringList& sections) const
{
    sections = store_.SubKeyNames(root_);
}

bool TRegistryIniFile::SectionExists(QStringView section) const
{
    return store_.KeyExists(SectionPath(section));
}

bool TRegistryIniFile::ValueExists(QStringView section, QStringView ident) const
{
    return Read(section, ident).has_value();
}

bool TRegistryIniFile::EraseSection(QStringView section)
{
    // The first look spares a missing section the lock and the errors of a write. DeleteKey looks
    // again under the lock, so its answer holds even if another copy removed the section in
    // between.
    return store_.KeyExists(SectionPath(section)) && store_.DeleteKey(SectionPath(section));
}

void TRegistryIniFile::ReplaceSection(QStringView section, const std::vector<std::pair<QString, QString>>& values)
{
    std::vector<registry::NamedValue> named;
    named.reserve(values.size());
    for (const auto& [name, text] : values)
        named.push_back({name, registry::RegValue::String(text)});
    ReplaceSection(section, named);
}

void TRegistryIniFile::ReplaceSection(QStringView section, const std::vector<registry::NamedValue>& values)
{
    // With free writes the key is removed and made anew in one change. Otherwise it is emptied in
    // place through ChangeSection, which does nothing when the record is gone instead of bringing
    // it back.
    if (writes_ == SectionWrites::Anywhere) {
        store_.ReplaceKey(SectionPath(section), values);
        return;
    }
    ChangeSection(section, [&](registry::RegKey& key) {
        EmptyKey(key);
        for (const registry::NamedValue& value : values)
            key.SetValue(value.name, value.value);
        return true;
    });
}

void TRegistryIniFile::WriteValues(QStringView section, const std::vector<registry::NamedValue>& values,
                                   const std::vector<registry::NamedValue>& whereMissing)
{
    WriteChanges(section, {values, whereMissing, {}});
}

void TRegistryIniFile::WriteChanges(QStringView section, const registry::ValueChanges& changes)
{
    ChangeSection(section, [&](registry::RegKey& key) { return changes.ApplyTo(key); });
}

void TRegistryIniFile::ChangeSection(QStringView section, const std::function<bool(registry::RegKey&)>& change)
{
    const std::vector<QString> path = registry::SplitKeyPath(section);
    if (writes_ == SectionWrites::Anywhere || path.empty()) {
        store_.ChangeKey(SectionPath(section), change);
        return;
    }
    // The record is the first key of the section's path: written into only while it is there.
    store_.ChangeKey(root_, [&](registry::RegKey& root) {
        // With the section "A\B\C", A must be there already, while B and C are made when missing.
        registry::RegKey* key = root.FindSubKey(path.front());
        if (!key)
            return false;
        bool made = false; // a key made below the record is saved even when the change adds nothing
        for (std::size_t i = 1; i < path.size(); ++i) {
            // The look has to come before SubKeyOrCreate, after which the key is there in any
            // case.
            made = made || !key->FindSubKey(path[i]);
            key = &key->SubKeyOrCreate(path[i]);
        }
        // The change stands first so that it runs even when a key was made; the other way round,
        // || would skip it.
        return change(*key) || made;
    });
}

void TRegistryIniFile::DeleteKey(QStringView section, QStringView ident)
{
    // Removes one value and leaves the section's key in place. The look beforehand spares a
    // missing value the lock and the errors of a write.
    if (ValueExists(section, ident))
        store_.DeleteValue(SectionPath(section), ident);
}
