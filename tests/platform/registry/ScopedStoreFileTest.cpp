// The settings file a test chooses is given back when its scope ends, also when scopes nest
// and when the test throws half-way.
#include "platform/registry/RegistryStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ScopedStoreFile, NestedScopesGiveBackTheFileBefore)
{
    testing_support::TempFolder folder;
    const QString outer = folder.File(QStringLiteral("outer.reg"));
    const QString inner = folder.File(QStringLiteral("inner.reg"));
    const QString before = registry::CurrentStore().FilePath();
    {
        registry::ScopedStoreFile outerScope(outer);
        {
            registry::ScopedStoreFile innerScope(inner);
            EXPECT_EQ(registry::CurrentStore().FilePath(), inner);
        }
        EXPECT_EQ(registry::CurrentStore().FilePath(), outer) << "the inner scope gave back the outer file";
        try {
            registry::ScopedStoreFile thrown(inner);
            throw std::runtime_error("half-way");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(registry::CurrentStore().FilePath(), outer);
    }
    EXPECT_EQ(registry::CurrentStore().FilePath(), before);
}

} // namespace
