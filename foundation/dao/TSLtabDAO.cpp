// The string table's database operations. Placeholders until the database layer is in:
// every operation reports failure and writes nothing.
#include "foundation/TSLtabCL.h"

void TSLtabCL::WriteChangeLogic(std::string& out, const std::string&, const std::string& value)
{
    out = value; // waiting for the database layer
}

void TSLtabCL::ReadChangeLogic(std::string& out, const std::string&, const std::string& value)
{
    out = value; // waiting for the database layer
}

bool TSLtabCL::UpdateOneRecord(nsDAORecordset&, int)
{
    return false; // waiting for the database layer
}

bool TSLtabCL::WriteLtabToDB(nsDAODataBase&, nsDAORecordset&, const char*)
{
    return false; // waiting for the database layer
}

bool TSLtabCL::MakeFieldInfCurrent(nsDAODataBase&, const char*)
{
    FieldInfList.clear(); // waiting for the database layer
    FieldInfTableName.clear();
    return false;
}

bool TSLtabCL::MakeInsertSQL(nsDAODataBase&, int, const char*, std::string& sql)
{
    sql.clear(); // waiting for the database layer
    return false;
}

bool TSLtabCL::MakeInsertSQL(nsDAODataBase&, int, const UnicodeString&, UnicodeString& sql)
{
    sql.clear(); // waiting for the database layer
    return false;
}

bool TSLtabCL::MakeUpdateSQL(nsDAODataBase&, int, const char*, const std::vector<std::string>&, std::string& sql)
{
    sql.clear(); // waiting for the database layer
    return false;
}

bool TSLtabCL::MakeUpdateSQL(nsDAODataBase&, int, const UnicodeString&, const std::vector<UnicodeString>&,
                             UnicodeString& sql)
{
    sql.clear(); // waiting for the database layer
    return false;
}

bool TSLtabCL::ReadDAO(nsDAODataBase&, const char*)
{
    return false; // waiting for the database layer
}

bool TSLtabCL::ReadDAO(nsDAODataBase&, const UnicodeString&)
{
    return false; // waiting for the database layer
}

bool TSLtabCL::WriteDAO(nsDAODataBase&, const char*)
{
    return false; // waiting for the database layer
}

bool TSLtabCL::WriteDAO(nsDAODataBase&, const UnicodeString&)
{
    return false; // waiting for the database layer
}

bool TSLtabCL::AppendDAO(nsDAODataBase&, const char*)
{
    return false; // waiting for the database layer
}

bool TSLtabCL::ReadDAOSQL(nsDAODataBase&, const char*, bool)
{
    return false; // waiting for the database layer
}

bool TSLtabCL::ReadDAOSQL(nsDAODataBase&, const UnicodeString&, bool)
{
    return false; // waiting for the database layer
}
