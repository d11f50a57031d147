#pragma once
// Field type codes as the program knows them from its Access databases.
#include <QString>

namespace dao {

enum FieldType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
    dbGUID = 15,
    dbBigInt = 16,
    dbDecimal = 20,
};

// The type code of a column from the type its CREATE or ADD COLUMN statement declared.
int FieldTypeFromDeclared(const QString& declaredType);

} // namespace dao
