#pragma once
// The program's "now". Tests fix it; everything that stamps a date or time asks here.
#include <QDate>
#include <QDateTime>

#include <optional>

namespace vcl {

QDateTime Now();
QDate Date();
// Hands back the time fixed before (none: the real clock).
std::optional<QDateTime> SetNowForTesting(std::optional<QDateTime> fixed);

} // namespace vcl
