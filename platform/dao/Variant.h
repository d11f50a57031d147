#pragma once
// One database value as the engine hands it out: empty (no value at all), null, a whole
// number (qlonglong), a real (double), a text (QString) or bytes (QByteArray).
#include <QVariant>

#include <cstddef>

using Variant = QVariant;

namespace dao {

inline Variant NullValue() { return Variant(QMetaType::fromType<std::nullptr_t>()); }
[[nodiscard]] inline bool IsEmptyValue(const Variant& v) { return !v.isValid(); }
[[nodiscard]] inline bool IsNullValue(const Variant& v) { return v.isValid() && v.metaType() == QMetaType::fromType<std::nullptr_t>(); }

} // namespace dao
