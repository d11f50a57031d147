#include "platform/dao/Engine.h"

#include "platform/vcl/Exception.h"

namespace dao {

namespace {

EngineFactory& Factory()
{
    static EngineFactory factory;
    return factory;
}

} // namespace

std::shared_ptr<Database> DBEngine::OpenDatabase(const UnicodeString&, bool, bool, const std::optional<AnsiString>&)
{
    throw Exception(QStringLiteral("not ready"));
}

void DBEngine::CompactDatabase(const UnicodeString&, const UnicodeString&, const AnsiString&, const AnsiString&)
{
    throw Exception(QStringLiteral("not ready"));
}

std::shared_ptr<DBEngine> CreateEngine()
{
    if (Factory())
        return Factory()();
    return std::make_shared<DBEngine>();
}

EngineFactory SetEngineFactory(EngineFactory factory)
{
    EngineFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

} // namespace dao
