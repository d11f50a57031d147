/*
 * Turns a declared column type into a type code in two stages. The first word is looked up in a
 * table of known names, and only when that fails do substring tests on the whole declaration
 * decide, so every input gets some code and none is reported as unknown.
 */
#include "platform/dao/FieldType.h"

#include <QHash>
#include <QRegularExpression>

namespace dao {

int FieldTypeFromDeclared(const QString& declaredType)
{
    // Built once, on the first call, and only read afterwards. A name left out here would still
    // get a code below, but often a coarser one: SMALLINT and BIGINT would become dbLong, and MEMO
    // dbDouble.
    static const QHash<QString, int> byName = {
        {QStringLiteral("BIT"), dbBoolean},         {QStringLiteral("YESNO"), dbBoolean},
        {QStringLiteral("LOGICAL"), dbBoolean},     {QStringLiteral("BOOLEAN"), dbBoolean},
        {QStringLiteral("BYTE"), dbByte},           {QStringLiteral("TINYINT"), dbByte},
        {QStringLiteral("SHORT"), dbInteger},       {QStringLiteral("SMALLINT"), dbInteger},
        {QStringLiteral("LONG"), dbLong},           {QStringLiteral("INT"), dbLong},
        {QStringLiteral("INTEGER"), dbLong},        {QStringLiteral("COUNTER"), dbLong},
        {QStringLiteral("AUTOINCREMENT"), dbLong},  {QStringLiteral("MONEY"), dbCurrency},
        {QStringLiteral("CURRENCY"), dbCurrency},   {QStringLiteral("SINGLE"), dbSingle},
        {QStringLiteral("REAL"), dbSingle},         {QStringLiteral("DOUBLE"), dbDouble},
        {QStringLiteral("FLOAT"), dbDouble},        {QStringLiteral("NUMBER"), dbDouble},
        {QStringLiteral("DECIMAL"), dbDecimal},     {QStringLiteral("NUMERIC"), dbDecimal},
        {QStringLiteral("DATETIME"), dbDate},       {QStringLiteral("DATE"), dbDate},
        {QStringLiteral("TIME"), dbDate},           {QStringLiteral("TIMESTAMP"), dbDate},
        {QStringLiteral("BINARY"), dbBinary},       {QStringLiteral("VARBINARY"), dbBinary},
        {QStringLiteral("IMAGE"), dbLongBinary},    {QStringLiteral("LONGBINARY"), dbLongBinary},
        {QStringLiteral("OLEOBJECT"), dbLongBinary}, {QStringLiteral("BLOB"), dbLongBinary},
        {QStringLiteral("TEXT"), dbText},           {QStringLiteral("VARCHAR"), dbText},
        {QStringLiteral("CHAR"), dbText},           {QStringLiteral("CHARACTER"), dbText},
        {QStringLiteral("STRING"), dbText},         {QStringLiteral("ALPHANUMERIC"), dbText},
        {QStringLiteral("NVARCHAR"), dbText},       {QStringLiteral("NCHAR"), dbText},
        {QStringLiteral("MEMO"), dbMemo},           {QStringLiteral("LONGTEXT"), dbMemo},
        {QStringLiteral("LONGCHAR"), dbMemo},       {QStringLiteral("NOTE"), dbMemo},
        {QStringLiteral("NTEXT"), dbMemo},          {QStringLiteral("GUID"), dbGUID},
        {QStringLiteral("BIGINT"), dbBigInt},
    };
    // The word ends at the first bracket or space, so a length is dropped: "varchar(50)" is looked
    // up as VARCHAR.
    static const QRegularExpression firstWord(QStringLiteral("^\\s*([A-Za-z0-9_]+)"));
    // Both the table's keys and the substring tests are case-sensitive and in capitals.
    const QString upper = declaredType.toUpper();
    const QRegularExpressionMatch match = firstWord.match(upper);
    if (match.hasMatch()) {
        const auto found = byName.constFind(match.captured(1));
        if (found != byName.constEnd())
            return found.value();
    }
    // Anything else by the column affinity SQLite gives it.
    if (upper.contains(QStringLiteral("INT")))
        return dbLong;
    // Must stay after the INT test, as SQLite ranks them: "CHARINT" is an integer. Long texts also
    // come out as dbText here; only the table gives dbMemo.
    if (upper.contains(QStringLiteral("CHAR")) || upper.contains(QStringLiteral("CLOB"))
        || upper.contains(QStringLiteral("TEXT")))
        return dbText;
    // A column declared without a type has BLOB affinity in SQLite.
    if (upper.isEmpty() || upper.contains(QStringLiteral("BLOB")))
        return dbLongBinary;
    // SQLite's REAL and NUMERIC affinities both end here, such as "FLOAT8".
    return dbDouble;
}

} // namespace dao
