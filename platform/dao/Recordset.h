#pragma once
// The result of one query, read whole when it is opened, with a cursor over its rows.
// A recordset on one table can also add rows (AddNew, set values, Update).
#include "platform/dao/Variant.h"
#include "platform/vcl/UnicodeString.h"

#include <memory>
#include <vector>

namespace dao {

class Database;

enum EditMode { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

class Recordset {
public:
    // `baseTable` is the one table the query reads (empty when it reads several) and
    // `sourceFields` the table's column behind each field; a recordset can add rows only then.
    Recordset(std::weak_ptr<Database> owner, UnicodeString baseTable, std::vector<UnicodeString> sourceFields,
              std::vector<UnicodeString> fieldNames, std::vector<std::vector<Variant>> rows);

    int FieldCount() const { return static_cast<int>(names_.size()); }
    const std::vector<UnicodeString>& FieldNames() const { return names_; }

    // The current row's value of a field; throws Exception when no row is current or
    // the index is out of range. During AddNew it reads the pending row.
    Variant Value(int field) const;
    // Sets a field of the pending new row; throws Exception when no AddNew is pending.
    void SetValue(int field, const Variant& value);

    void AddNew();
    void Update(); // stores the pending row; throws Exception
    int GetEditMode() const { return editMode_; }

    [[nodiscard]] bool IsEOF() const;
    [[nodiscard]] bool IsBOF() const;
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    void MoveFirst(); // throws Exception on an empty recordset
    void MoveLast();  // throws Exception on an empty recordset
    void MoveNext();
    void MovePrevious();
    // Copies up to `count` rows from the current one on and moves past them; none at the
    // end. Throws Exception before the first row.
    std::vector<std::vector<Variant>> GetRows(int count);

    void Close();

private:
    void RequireOpen() const;

    std::weak_ptr<Database> owner_;
    UnicodeString baseTable_;
    std::vector<UnicodeString> sourceFields_;
    std::vector<UnicodeString> names_;
    std::vector<std::vector<Variant>> rows_;
    int position_ = 0; // -1 before the first row, rows_.size() after the last
    int editMode_ = dbEditNone;
    std::vector<Variant> pending_;
    bool closed_ = false;
};

} // namespace dao
