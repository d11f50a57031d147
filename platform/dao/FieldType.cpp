#include "platform/dao/FieldType.h"

namespace dao {
int FieldTypeFromDeclared(const QString&) { return dbText; }
} // namespace dao
