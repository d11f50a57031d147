#pragma once
// The program's "now". Tests fix it; everything that stamps a date or time asks here.
#include <QDate>
#include <QDateTime>

#include <optional>

namespace vcl {

QDateTime Now();
QDate Date();
void SetNowForTesting(std::optional<QDateTime> fixed);

} // namespace vcl
