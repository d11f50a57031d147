/*
 * Walks a cursor over rows held wholly in memory and appends rows to the one table behind them.
 * Reading and moving touch only rows_ and position_. AddNew opens a pending row, SetValue fills
 * it, and Update writes it through the Database and then keeps a copy in rows_. Only Update needs
 * the Database alive, so it is held weakly and locked there. After Close, reading, moving and
 * adding throw through RequireOpen.
 */
#include "platform/dao/Recordset.h"

#include "platform/dao/Database.h"
#include "platform/vcl/Exception.h"

namespace dao {

namespace {

[[noreturn]] void NoCurrentRecord() { throw Exception(QStringLiteral("カレント レコードがありません。")); }

} // namespace

Recordset::Recordset(std::weak_ptr<Database> owner, UnicodeString baseTable, std::vector<UnicodeString> sourceFields,
                     std::vector<UnicodeString> fieldNames, std::vector<std::vector<Variant>> rows)
    : owner_(std::move(owner)), baseTable_(std::move(baseTable)), sourceFields_(std::move(sourceFields)),
      names_(std::move(fieldNames)), rows_(std::move(rows))
{
}

void Recordset::RequireOpen() const
{
    if (closed_)
        throw Exception(QStringLiteral("レコードセットは閉じられています。"));
}

Variant Recordset::Value(int field) const
{
    RequireOpen();
    if (field < 0 || field >= FieldCount())
        throw Exception(QStringLiteral("フィールド %1 はありません。").arg(field));
    // Tested before the cursor, so a pending row can be read even when the recordset has no rows;
    // a field not set yet reads as empty, not null.
    if (editMode_ == dbEditAdd)
        return pending_[static_cast<size_t>(field)];
    if (IsEOF() || IsBOF())
        NoCurrentRecord();
    return rows_[static_cast<size_t>(position_)][static_cast<size_t>(field)];
}

void Recordset::SetValue(int field, const Variant& value)
{
    RequireOpen();
    if (field < 0 || field >= FieldCount())
        throw Exception(QStringLiteral("フィールド %1 はありません。").arg(field));
    if (editMode_ != dbEditAdd)
        throw Exception(QStringLiteral("AddNew なしに値は設定できません。"));
    pending_[static_cast<size_t>(field)] = value;
}

void Recordset::AddNew()
{
    RequireOpen();
    if (baseTable_.isEmpty())
        throw Exception(QStringLiteral("このレコードセットには追加できません。"));
    // Empty marks a field as never set, which Update tells apart from an explicit null. A second
    // AddNew discards the values set so far.
    pending_.assign(names_.size(), Variant());
    editMode_ = dbEditAdd;
}

void Recordset::Update()
{
    RequireOpen();
    if (editMode_ != dbEditAdd)
        throw Exception(QStringLiteral("AddNew なしに Update はできません。"));
    const std::shared_ptr<Database> owner = owner_.lock();
    if (!owner)
        throw Exception(QStringLiteral("データベースが閉じられています。"));
    std::vector<UnicodeString> fields;
    std::vector<Variant> values;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (IsEmptyValue(pending_[i]))
            continue; // a field never set takes its default
        fields.push_back(sourceFields_[i]);
        values.push_back(pending_[i]);
    }
    // Runs before any member changes: if it throws, the pending row and the edit mode remain, and
    // Update can be called again.
    owner->InsertRow(baseTable_, fields, values);
    std::vector<Variant> added = pending_;
    for (Variant& value : added) {
        if (IsEmptyValue(value))
            value = NullValue();
    }
    // The new row goes last, whatever order the query gave. position_ stays, so a cursor that
    // stood past the last row now stands on this one.
    rows_.push_back(std::move(added));
    pending_.clear();
    editMode_ = dbEditNone;
}

bool Recordset::IsEOF() const
{
    RequireOpen();
    return rows_.empty() || position_ >= RecordCount();
}

bool Recordset::IsBOF() const
{
    RequireOpen();
    return rows_.empty() || position_ < 0;
}

void Recordset::MoveFirst()
{
    RequireOpen();
    if (rows_.empty())
        NoCurrentRecord();
    editMode_ = dbEditNone;
    position_ = 0;
}

void Recordset::MoveLast()
{
    RequireOpen();
    if (rows_.empty())
        NoCurrentRecord();
    editMode_ = dbEditNone;
    position_ = RecordCount() - 1;
}

void Recordset::MoveNext()
{
    if (IsEOF())
        NoCurrentRecord();
    // May land one past the last row: with 3 rows, 2 becomes 3, IsEOF turns true and a further
    // call throws.
    ++position_;
}

void Recordset::MovePrevious()
{
    if (IsBOF())
        NoCurrentRecord();
    --position_;
}

std::vector<std::vector<Variant>> Recordset::GetRows(int count)
{
    RequireOpen();
    if (position_ < 0 && !rows_.empty())
        NoCurrentRecord();
    std::vector<std::vector<Variant>> out;
    // From position 1 of 3 rows, a count of 5 copies two rows and leaves the cursor at 3. A count
    // of zero or less copies nothing.
    while (count-- > 0 && position_ < RecordCount()) {
        out.push_back(rows_[static_cast<size_t>(position_)]);
        ++position_;
    }
    return out;
}

void Recordset::Close()
{
    closed_ = true;
    rows_.clear();
    pending_.clear();
    editMode_ = dbEditNone;
}

} // namespace dao
