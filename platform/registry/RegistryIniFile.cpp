#include "platform/registry/RegistryIniFile.h"

#include "platform/vcl/Format.h"

#include <QtEndian>

#include <cstring>
#include <limits>

using registry::RegValue;
using registry::ValueKind;

namespace {

[[noreturn]] void InvalidType(QStringView ident)
{
    throw registry::ERegistryException(vcl::Format(u"'%s' のデータ型が無効です", ident));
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
    const QStringView digits = text.mid(pos);
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = digits.toString().toULongLong(&ok, base);
    if (!ok || digits.startsWith(u'+') || digits.startsWith(u'-') || digits.front().isSpace() ||
        digits.back().isSpace())
        return std::nullopt;
    if (base == 16) {
        if (magnitude > std::numeric_limits<quint32>::max())
            return std::nullopt;
        const auto bits = static_cast<qint32>(static_cast<quint32>(magnitude));
        return negative ? -bits : bits;
    }
    const qulonglong limit = negative ? 2147483648ULL : 2147483647ULL;
    if (magnitude > limit)
        return std::nullopt;
    return negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
}

RegValue FloatValue(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(sizeof bits, '\0');
    qToLittleEndian(bits, bytes.data());
    return RegValue::Binary(bytes);
}

} // namespace registry

TRegistryIniFile::TRegistryIniFile(QStringView keyPath)
    : store_(registry::CurrentStore()), root_(keyPath.toString())
{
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
    if (v->kind != ValueKind::String)
        InvalidType(ident);
    return v->text;
}

void TRegistryIniFile::WriteString(QStringView section, QStringView ident, QStringView value)
{
    store_.WriteValue(SectionPath(section), ident, RegValue::String(value.toString()));
}

int TRegistryIniFile::ReadInteger(QStringView section, QStringView ident, int def) const
{
    const std::optional<RegValue> v = Read(section, ident);
    if (!v)
        return def;
    switch (v->kind) {
    case ValueKind::String: return registry::TextToInteger(v->text).value_or(def);
    case ValueKind::DWord: return static_cast<int>(v->dword);
    case ValueKind::Binary: break;
    }
    InvalidType(ident);
}

void TRegistryIniFile::WriteInteger(QStringView section, QStringView ident, int value)
{
    const std::optional<RegValue> v = Read(section, ident);
    // A number written over text stays text, so a reader of the text still finds it.
    const RegValue stored = v && v->kind == ValueKind::String ? RegValue::String(QString::number(value))
                                                             : RegValue::DWord(static_cast<quint32>(value));
    store_.WriteValue(SectionPath(section), ident, stored);
}

bool TRegistryIniFile::ReadBool(QStringView section, QStringView ident, bool def) const
{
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
    if (v->kind != ValueKind::Binary || v->bytes.size() != static_cast<qsizetype>(sizeof(double)))
        InvalidType(ident);
    const quint64 bits = qFromLittleEndian<quint64>(v->bytes.constData());
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void TRegistryIniFile::WriteFloat(QStringView section, QStringView ident, double value)
{
    store_.WriteValue(SectionPath(section), ident, registry::FloatValue(value));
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

void TRegistryIniFile::EraseSection(QStringView section)
{
    if (store_.KeyExists(SectionPath(section)))
        store_.DeleteKey(SectionPath(section));
}

void TRegistryIniFile::ReplaceSection(QStringView section, const std::vector<std::pair<QString, QString>>& values)
{
    std::vector<registry::NamedValue> named;
    named.reserve(values.size());
    for (const auto& [name, text] : values)
        named.push_back({name, registry::RegValue::String(text)});
    store_.ReplaceKey(SectionPath(section), named);
}

void TRegistryIniFile::ReplaceSection(QStringView section, const std::vector<registry::NamedValue>& values)
{
    store_.ReplaceKey(SectionPath(section), values);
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
    store_.ChangeKey(SectionPath(section), change);
}

void TRegistryIniFile::DeleteKey(QStringView section, QStringView ident)
{
    if (ValueExists(section, ident))
        store_.DeleteValue(SectionPath(section), ident);
}
