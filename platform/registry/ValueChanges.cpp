/*
 * Compares two lists of a key's values to find what a save must write, then applies that to the
 * key as it stands, answering whether anything changed so that the caller can skip a needless
 * save.
 */
#include "platform/registry/ValueChanges.h"

namespace registry {

bool ValueChanges::ApplyTo(RegKey& key) const
{
    bool changed = false;
    const auto write = [&](const NamedValue& value) {
        const NamedValue* held = key.FindValue(value.name);
        // Converted before the comparison, so 5 over the text "5" counts as no change; the signed
        // cast makes 0xFFFFFFFF the text "-1".
        const RegValue stored = held && held->value.kind == ValueKind::String && value.value.kind == ValueKind::DWord
                                    ? RegValue::String(QString::number(static_cast<qint32>(value.value.dword)))
                                    : value.value;
        if (held && held->value == stored)
            return;
        key.SetValue(value.name, stored);
        changed = true;
    };
    for (const NamedValue& value : set)
        write(value);
    for (const NamedValue& value : whereMissing)
        if (!key.FindValue(value.name))
            write(value);
    // RemoveValue stands first: after an earlier change, the other order would skip the removal.
    for (const QString& name : removed)
        changed = key.RemoveValue(name) || changed;
    return changed;
}

NamedValue IntegerValue(const QString& name, int value)
{
    return {name, RegValue::DWord(static_cast<std::uint32_t>(value))};
}

NamedValue BoolValue(const QString& name, bool value)
{
    return TextValue(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

NamedValue TextValue(const QString& name, const QString& text) { return {name, RegValue::String(text)}; }

ValueChanges ChangesFrom(const std::vector<NamedValue>& before, const std::vector<NamedValue>& now)
{
    ValueChanges changes;
    for (const NamedValue& value : now) {
        // Names are matched folded, and the first match in `before` decides.
        const QString folded = FoldName(value.name);
        bool same = false;
        for (const NamedValue& shown : before)
            if (FoldName(shown.name) == folded) {
                same = shown.value == value.value;
                break;
            }
        if (!same)
            changes.set.push_back(value);
    }
    // Names also in `set` are written first by ApplyTo, so they are found and skipped here.
    // `removed` stays empty: a value only in `before` is not deleted.
    changes.whereMissing = now;
    return changes;
}

} // namespace registry
