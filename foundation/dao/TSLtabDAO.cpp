// The string table's database operations: reading query results into the table and
// building the INSERT and UPDATE statements of its rows. Statements grow as they need:
// no value is cut, whatever its length.
#include "foundation/TSLtabCL.h"

#include "foundation/dao/CodePagePassage.h"
#include "foundation/dao/LiteralBinding.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "platform/dao/ValueText.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"

#include <algorithm>
#include <charconv>

namespace {

// A cell as it can safely stand between quotes: the round trip through wide text turns
// bytes that are no CP932 text into "?", so none of them can swallow a closing quote.
std::string SafeText(const std::string& cell) { return ToNarrowString(ToWideString(cell)); }

// A value that may stand unquoted where a number is expected; anything else is quoted,
// so that a cell can never add words to a statement.
// The grammar is [+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?, read by hand: every
// number cell of a write passes here.
bool IsNumberLiteral(const std::string& value)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    const std::size_t n = value.size();
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < n && isDigit(value[i]))
            ++i;
        return i - from;
    };
    if (i < n && (value[i] == '+' || value[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < n && value[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (value[i] == 'e' || value[i] == 'E')) {
        ++i;
        if (i < n && (value[i] == '+' || value[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

std::string Quoted(const std::string& value) { return "'" + value + "'"; }

// A cell as a bound insert takes it: null when empty, else its safe text. A cell whose text
// passes through CP932 unchanged is its own safe text.
Variant BoundValueOf(const std::string& cell)
{
    UnicodeString wide = ToWideString(cell);
    if (!Tavrel::PassesCodePageUnchanged(wide))
        wide = ToWideString(SafeText(cell));
    return wide.isEmpty() ? dao::NullValue() : Variant(wide);
}

} // namespace

bool BindAsLiteral(const std::string& value, bool number, std::vector<Variant>& values)
{
    if (value.empty()) {
        values.push_back(dao::NullValue());
        values.push_back(dao::NullValue());
        return true;
    }
    if (!number) {
        values.push_back(dao::NullValue());
        values.push_back(Variant(ToWideString(value)));
        return true;
    }
    if (!IsNumberLiteral(value))
        return false;
    if (value.find_first_of(".eE") == std::string::npos) {
        long long whole = 0;
        const char* first = value.data() + (value.front() == '+' ? 1 : 0);
        const char* last = value.data() + value.size();
        const auto [end, error] = std::from_chars(first, last, whole);
        if (error == std::errc() && end == last) {
            values.push_back(dao::NullValue());
            values.push_back(Variant(whole));
            return true;
        }
    }
    // The engine reads the text with the same reading it gives a real literal.
    values.push_back(Variant(QString::fromLatin1(value)));
    values.push_back(dao::NullValue());
    return true;
}

void TSLtabCL::SetVARIANT_TO_STR(UnicodeString& out, const Variant& value)
{
    out = dao::ValueText(value);
    // The recordset writer stores an empty text as one blank.
    if (out == QStringLiteral(" "))
        out.clear();
}

void TSLtabCL::WriteChangeLogic(std::string& out, const std::string&, const std::string& value)
{
    if (value.find('\'') == std::string::npos) {
        out = value;
        return;
    }
    out = ToNarrowString(Tavrel::DoubledQuotes(ToWideString(value)));
}

void TSLtabCL::ReadChangeLogic(std::string& out, const std::string&, const std::string& value)
{
    out = value;
}

bool TSLtabCL::MakeFieldInfCurrent(nsDAODataBase& db, const char* table)
{
    const std::string name = table ? table : "";
    if (!FieldInfTableName.empty() && FieldInfTableName == name)
        return true;
    FieldInfNames.clear();
    if (!db.GetTableFieldDef(name.c_str(), FieldInfList)) {
        FieldInfList.clear();
        FieldInfTableName.clear();
        return false;
    }
    FieldInfNames.reserve(FieldInfList.size());
    for (const nsDaoDef::FieldInf& field : FieldInfList)
        FieldInfNames.push_back(Tavrel::NarrowName(field.Name));
    FieldInfTableName = name;
    return true;
}

bool TSLtabCL::MakeInsertSQL(nsDAODataBase& db, int row, const char* table, std::string& sql)
{
    if (!MakeFieldInfCurrent(db, table))
        return false;
    std::string values;
    for (const std::string& name : FieldInfNames) {
        std::string value;
        WriteChangeLogic(value, name, SafeText(GetCell(static_cast<uint32_t>(row), name.c_str())));
        if (!values.empty())
            values += ",";
        values += value.empty() ? std::string("NULL") : Quoted(value);
    }
    sql = "INSERT INTO " + std::string(table) + " VALUES(" + values + ")";
    return true;
}

bool TSLtabCL::MakeInsertSQL(nsDAODataBase& db, int row, const UnicodeString& table, UnicodeString& sql)
{
    std::string narrow;
    if (!MakeInsertSQL(db, row, ToNarrowString(table).c_str(), narrow)) {
        sql.clear();
        return false;
    }
    sql = ToWideString(narrow);
    return true;
}

bool TSLtabCL::MakeBoundInsert(nsDAODataBase& db, int row, const UnicodeString& table, UnicodeString& sql,
                               std::vector<Variant>& values)
{
    values.clear();
    const std::string narrowTable = Tavrel::NarrowName(table);
    if (!MakeFieldInfCurrent(db, narrowTable.c_str())) {
        sql.clear();
        return false;
    }
    values.reserve(FieldInfNames.size());
    std::string marks;
    for (const std::string& name : FieldInfNames) {
        values.push_back(BoundValueOf(GetCell(static_cast<uint32_t>(row), name.c_str())));
        marks += marks.empty() ? "?" : ",?";
    }
    sql = Tavrel::WideName("INSERT INTO " + narrowTable + " VALUES(" + marks + ")");
    return true;
}

Variant TSLtabCL::BoundValue(uint32_t row, uint32_t c) const { return BoundValueOf(GetCell(row, c)); }

bool TSLtabCL::MakeUpdateSQL(nsDAODataBase& db, int row, const char* table, const std::vector<std::string>& keys,
                             std::string& sql)
{
    if (!MakeFieldInfCurrent(db, table))
        return false;
    std::string setPart;
    std::string wherePart;
    for (uint32_t c = 1; c <= GetColNum(); ++c) {
        const std::string title = GetTitle(c);
        const auto name = std::find(FieldInfNames.begin(), FieldInfNames.end(), title);
        if (name == FieldInfNames.end())
            continue;
        const nsDaoDef::FieldInf& field = FieldInfList[static_cast<std::size_t>(name - FieldInfNames.begin())];
        const bool text = nsDaoDef::IsTextType(field.Type);
        std::string value;
        WriteChangeLogic(value, title, SafeText(GetCell(static_cast<uint32_t>(row), title.c_str())));

        if (std::find(keys.begin(), keys.end(), title) != keys.end()) {
            const std::string joiner = wherePart.empty() ? "" : " AND ";
            const std::string after = wherePart.empty() ? "" : " ";
            if (text && value.empty()) {
                // An empty key is a missing value, stored as null (or as an empty text by
                // hand-written statements), never the four letters NULL.
                wherePart += joiner + "(" + title + " IS NULL OR " + title + " = '')" + after;
            } else if (text) {
                wherePart += joiner + title + " = " + Quoted(value) + after;
            } else {
                const std::string literal = value.empty() ? "NULL" : IsNumberLiteral(value) ? value : Quoted(value);
                wherePart += joiner + title + " = " + literal + after;
            }
        } else {
            const std::string joiner = setPart.empty() ? "" : " ,";
            std::string literal;
            if (value.empty())
                literal = "NULL";
            else if (text || !IsNumberLiteral(value))
                literal = Quoted(value);
            else
                literal = value;
            setPart += joiner + title + " = " + literal;
        }
    }
    sql = "UPDATE " + std::string(table) + " SET " + setPart + " WHERE " + wherePart;
    return true;
}

bool TSLtabCL::MakeUpdateSQL(nsDAODataBase& db, int row, const UnicodeString& table,
                             const std::vector<UnicodeString>& keys, UnicodeString& sql)
{
    std::vector<std::string> narrowKeys;
    narrowKeys.reserve(keys.size());
    for (const UnicodeString& key : keys)
        narrowKeys.push_back(ToNarrowString(key));
    std::string narrow;
    if (!MakeUpdateSQL(db, row, ToNarrowString(table).c_str(), narrowKeys, narrow)) {
        sql.clear();
        return false;
    }
    sql = ToWideString(narrow);
    return true;
}

// The rows go from the engine straight into the cell store as CP932 texts, one row at a time:
// no copy of the whole result, no wide text on the way.
bool TSLtabCL::ReadDAOSQL(nsDAODataBase& db, const char* sql, bool reset)
{
    UnicodeString reason;
    return ReadDAOSQL(db, ToWideString(sql), reset, reason);
}

bool TSLtabCL::ReadDAOSQL(nsDAODataBase& db, const UnicodeString& sql, bool reset, UnicodeString& reason)
{
    reason.clear();
    dao::Database* database = db.GetDataBase();
    if (database == nullptr) {
        reason = QStringLiteral("データベースが開かれていません。");
        return false;
    }
    bool opened = false;
    uint32_t n = 0;
    uint32_t row = 0;
    dao::Database::NarrowRowReader reader;
    reader.Names = [&](const std::vector<UnicodeString>& names) {
        opened = true;
        RecordCount = 0;
        if (GetColNum() == 0 || reset) {
            ClearAll();
            for (size_t i = 0; i < names.size(); ++i)
                SetTitle(static_cast<uint32_t>(i + 1), names[i]);
            n = static_cast<uint32_t>(names.size());
        } else {
            Clear();
            n = GetColNum();
        }
    };
    reader.Row = [&](const std::vector<std::string>& cells) {
        if (n > cells.size())
            throw Exception(QStringLiteral("フィールドの数が足りません。"));
        ++row;
        for (uint32_t i = 0; i < n; ++i) {
            // The recordset writer stores an empty text as one blank.
            const std::string& cell = cells[i];
            SetCell(row, i + 1, cell == " " ? "" : cell.c_str());
        }
        ++RecordCount;
    };
    try {
        // Through the narrow text, as every statement of the string table goes.
        if (database->ReadNarrowRows(Tavrel::ThroughCodePage(sql), reader))
            return true;
        reason = QStringLiteral("結果の途中の行を読み込めませんでした。");
        return false;
    } catch (const Exception& e) {
        if (opened)
            throw; // the table's own failure while filling, not the query's
        reason = e.Message;
        return false; // a malformed statement or an unknown table: the table stays as it was
    }
}

bool TSLtabCL::ReadDAOSQL(nsDAODataBase& db, const UnicodeString& sql, bool reset)
{
    UnicodeString reason;
    return ReadDAOSQL(db, sql, reset, reason);
}

bool TSLtabCL::ReadDAO(nsDAODataBase& db, const char* table)
{
    const std::string sql = "SELECT * FROM " + std::string(table ? table : "");
    return ReadDAOSQL(db, sql.c_str(), true);
}

bool TSLtabCL::ReadDAO(nsDAODataBase& db, const UnicodeString& table)
{
    return ReadDAO(db, ToNarrowString(table).c_str());
}

bool TSLtabCL::UpdateOneRecord(nsDAORecordset& rs, int row)
{
    for (std::size_t i = 0; i < FieldInfList.size(); ++i) {
        const nsDaoDef::FieldInf& field = FieldInfList[i];
        const std::string& name = FieldInfNames[i];
        std::string value;
        WriteChangeLogic(value, name, GetCell(static_cast<uint32_t>(row), name.c_str()));
        Variant item;
        if (nsDaoDef::IsTextType(field.Type))
            item = Variant(value.empty() ? QStringLiteral(" ") : ToWideString(value));
        else
            item = value.empty() ? dao::NullValue() : Variant(ToWideString(value));
        rs.SetItem(field.Position, item);
    }
    return true;
}

bool TSLtabCL::WriteLtabToDB(nsDAODataBase& db, nsDAORecordset& rs, const char* table)
{
    // A begin another copy refused writes no row: each would otherwise stand on its own.
    try {
        return Tavrel::WriteInTransaction(db, [&] {
            if (!MakeFieldInfCurrent(db, table))
                return false;
            for (uint32_t row = 1; row <= GetRowNum(); ++row) {
                if (!rs.AddNew())
                    return false;
                UpdateOneRecord(rs, static_cast<int>(row));
                if (!rs.Update())
                    return false;
            }
            return true;
        });
    } catch (const Exception&) {
        return false; // rolled back
    }
}

bool TSLtabCL::WriteDAO(nsDAODataBase& db, const char* table)
{
    const std::string name = table ? table : "";
    try {
        return Tavrel::WriteInTransaction(db, [&] {
            // An empty table deletes nothing, which is no failure: a refusal is told apart.
            if (!db.ExecuteCount(ToWideString(("DELETE FROM " + name).c_str())).has_value())
                return false;
            nsDAORecordset rs = db.Openrecordset(name.c_str());
            return WriteLtabToDB(db, rs, name.c_str()) && rs.Close();
        });
    } catch (const Exception&) {
        return false; // rolled back
    }
}

bool TSLtabCL::WriteDAO(nsDAODataBase& db, const UnicodeString& table)
{
    return WriteDAO(db, ToNarrowString(table).c_str());
}

bool TSLtabCL::AppendDAO(nsDAODataBase& db, const char* table)
{
    const std::string name = table ? table : "";
    try {
        return Tavrel::WriteInTransaction(db, [&] {
            nsDAORecordset rs = db.Openrecordset(name.c_str());
            return WriteLtabToDB(db, rs, name.c_str());
        });
    } catch (const Exception&) {
        return false; // rolled back
    }
}
