#pragma once
// Types shared by the database wrapper and the string table.
#include "platform/vcl/UnicodeString.h"

class nsDAODataBase;
class nsDAORecordset;

namespace nsDaoDef {

// One field of a table definition.
struct FieldInf {
    int Position = 0;     // from 0, in field order
    UnicodeString Name;
    int Type = 0;         // DAO type code: 10 text, 4 long, 5 currency, 12 memo, ...
};

} // namespace nsDaoDef
