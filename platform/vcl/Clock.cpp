#include "platform/vcl/Clock.h"

namespace vcl {

namespace {
std::optional<QDateTime>& fixedNow()
{
    static std::optional<QDateTime> value;
    return value;
}
} // namespace

QDateTime Now()
{
    return fixedNow() ? *fixedNow() : QDateTime::currentDateTime();
}

QDate Date()
{
    return Now().date();
}

void SetNowForTesting(std::optional<QDateTime> fixed)
{
    fixedNow() = std::move(fixed);
}

} // namespace vcl
