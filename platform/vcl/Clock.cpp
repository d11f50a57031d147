#include "platform/vcl/Clock.h"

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

void SetNowForTesting(std::optional<QDateTime> fixed)
{
    FixedNow() = std::move(fixed);
}

} // namespace vcl
