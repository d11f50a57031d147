/*
 * Gathers the connection's serial, data version and write count into one comparable stamp; an
 * exception from any of the three gives no stamp rather than a partly filled one.
 */
#include "model/FileStamp.h"

#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Exception.h"

namespace Tavrel {

std::optional<FileStamp> FileStampNow()
{
    dao::Database* database = DB.GetDataBase();
    if (!database || !database->IsOpen())
        return std::nullopt;
    try {
        return FileStamp{.connection = database->Serial(), .otherWrites = database->DataVersion(),
                         .ownWrites = database->WriteCount()};
    } catch (const Exception&) {
        return std::nullopt;
    }
}

} // namespace Tavrel
