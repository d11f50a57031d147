#include "foundation/dao/ProjectPassword.h"

namespace Tavrel {

namespace {
constexpr char16_t kProjectDBPassword[] = u"KWRAMDELTIVOHP6257";
} // namespace

UnicodeString GetProjectDBPassword()
{
    return QString::fromUtf16(kProjectDBPassword);
}

} // namespace Tavrel
