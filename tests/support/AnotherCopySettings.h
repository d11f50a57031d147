#pragma once
// Another copy of the program under the same settings: a store of its own on this copy's
// settings file, storing while this copy shows what it read before.
#include "model/RegistryKeys.h"
#include "platform/registry/RegistryStore.h"

#include <QString>

#include <optional>

namespace testing_support {

// The key of a project's own section of the settings.
inline QString ProjectSettingsKey(const QString& symbol)
{
    return QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + symbol;
}

// Another copy stores one text value in the project's section.
inline void InAnotherCopysSettings(const QString& symbol, const QString& name, const QString& text)
{
    registry::RegistryStore other(registry::CurrentStore().FilePath());
    other.WriteValue(ProjectSettingsKey(symbol), name, registry::RegValue::String(text));
}

// What the file holds for a value of the project's section, as another copy or the next run
// reads it.
inline std::optional<registry::RegValue> StoredSetting(const QString& symbol, const QString& name)
{
    return registry::RegistryStore(registry::CurrentStore().FilePath()).ReadValue(ProjectSettingsKey(symbol), name);
}

} // namespace testing_support
