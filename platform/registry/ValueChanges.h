#pragma once
// What one save of a window changes of a key of the settings store. Another copy of the
// program may have stored values of the same key since the window read it: a save writes
// only the values the person changed, onto the key as the store holds it under its lock,
// so that every other value keeps what the store holds, whoever stored it.
#include "platform/registry/RegKey.h"

#include <QStringList>

#include <vector>

namespace registry {

struct ValueChanges {
    std::vector<NamedValue> set;          // written whatever the key holds
    std::vector<NamedValue> whereMissing; // written only where the key holds no value of that name
    QStringList removed;                  // deleted

    bool Empty() const { return set.empty() && whereMissing.empty() && removed.isEmpty(); }
    // Applies them to the key as the store holds it now; true when the key changed. An integer
    // set where text is stored stays text, as a single write of it stores it.
    bool ApplyTo(RegKey& key) const;
};

// Values as the settings file writes them (TRegistryIniFile::WriteInteger, WriteBool, WriteString).
NamedValue IntegerValue(const QString& name, int value);
NamedValue BoolValue(const QString& name, bool value);
NamedValue TextValue(const QString& name, const QString& text);

// The changes that take a key from `before` (the values as the window showed them when it read
// the store, or as it last saved them) to `now`: the values of `now` that differ from the value
// of the same name in `before`, or that `before` lacks; and every value of `now` where the key
// holds none, so that a key is stored complete, as a write of all of them left it.
ValueChanges ChangesFrom(const std::vector<NamedValue>& before, const std::vector<NamedValue>& now);

} // namespace registry
