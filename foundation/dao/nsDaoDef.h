#pragma once
// Types shared by the database wrapper and the string table.
#include "platform/dao/Database.h"
#include "platform/vcl/UnicodeString.h"

#include <memory>

class nsDAODataBase;
class nsDAORecordset;

namespace nsDaoDef {

// One field of a table definition.
struct FieldInf {
    int Position = 0;     // from 0, in field order
    UnicodeString Name;
    int Type = 0;         // DAO type code: 10 text, 4 long, 5 currency, 12 memo, ...
};

// Field type codes that decide quoting in statements.
inline constexpr int kTextType = 10;
inline constexpr int kMemoType = 12;
[[nodiscard]] inline bool IsTextType(int type) { return type == kTextType || type == kMemoType; }

// One database shared through an nsDAO holder. Destroying it closes the database.
struct DataBaseCtrl {
    UnicodeString Name;
    std::shared_ptr<dao::Database> DataBase;
    bool IsOpen = false;

    DataBaseCtrl() = default;
    ~DataBaseCtrl();
    DataBaseCtrl(const DataBaseCtrl&) = delete;
    DataBaseCtrl& operator=(const DataBaseCtrl&) = delete;
};

} // namespace nsDaoDef
