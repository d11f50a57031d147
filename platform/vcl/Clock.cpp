/*
 * Gives the real clock's time unless a fixed one is set; Date goes through Now, so both follow the
 * same setting.
 */
#include "platform/vcl/Clock.h"

#include <utility>

namespace vcl {

namespace {
std::optional<QDateTime>& FixedNow()
{
    static std::optional<QDateTime> value;
    return value;
}
} // namespace

QDateTime Now()
{
    return FixedNow() ? *FixedNow() : QDateTime::currentDateTime();
}

QDate Date()
{
    return Now().date();
}

std::optional<QDateTime> SetNowForTesting(std::optional<QDateTime> fixed)
{
    return std::exchange(FixedNow(), std::move(fixed));
}

} // namespace vcl
