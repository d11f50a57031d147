#include "foundation/dao/ProjectPassword.h"

#include "platform/registry/RegistryIniFile.h"

#include <exception>

namespace Tavrel {

namespace {
constexpr char16_t kMainKey[] = u"Software\\Orvane\\Tavrel";
constexpr char16_t kDefaultProjectDBPassword[] = u"KWRAMDELTIVOHP6257";
} // namespace

UnicodeString DefaultProjectDBPassword()
{
    return QString::fromUtf16(kDefaultProjectDBPassword);
}

UnicodeString GetProjectDBPassword()
{
    const QString fallback = DefaultProjectDBPassword();
    try {
        const TRegistryIniFile settings{QStringView(kMainKey)};
        const UnicodeString password = settings.ReadString(u"SYSTEM_SETTING", u"PROJECTDB_PASSWORD", fallback);
        return password.isEmpty() ? fallback : password;
    } catch (const std::exception&) {
        // A value of another type: the projects still open with the password they were made with.
        return fallback;
    }
}

} // namespace Tavrel
