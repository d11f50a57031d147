/*
 * Reads and writes one engine recordset through a shared handle, by field name or by position. A
 * name becomes an index through a cached list of field names, and both ways end in the engine's
 * Value or SetValue. A new record takes AddNew, then SetItem, then Update, and Update alone passes
 * the reason of a failure on to the database.
 */
#include "foundation/dao/nsDAO.h"

#include "platform/dao/ValueText.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"

#include <algorithm>

namespace {

// Turns a handle without a recordset into an Exception. Called inside a try, as in AddNew or
// MoveFirst, it ends as false; called outside one, as in EOF or Update, it reaches the caller.
dao::Recordset& Require(const std::shared_ptr<dao::Recordset>& recordset)
{
    if (!recordset)
        throw Exception(QStringLiteral("レコードセットが開かれていません。"));
    return *recordset;
}

} // namespace

nsDAORecordset::nsDAORecordset() = default;

nsDAORecordset::nsDAORecordset(std::shared_ptr<dao::Recordset> recordset, nsDAODataBase* database)
    : recordset_(std::move(recordset)), database_(database)
{
}

// The position belongs to the shared recordset, so a move or Close through one copy shows in the
// other.
nsDAORecordset::nsDAORecordset(const nsDAORecordset& other)
    : recordset_(other.recordset_), database_(other.database_)
{
}

nsDAORecordset& nsDAORecordset::operator=(const nsDAORecordset& other)
{
    if (this != &other) {
        recordset_ = other.recordset_;
        database_ = other.database_;
        // The cached names are those of the former recordset; kept, they would yield indexes into
        // the wrong fields.
        fieldNames_.clear();
    }
    return *this;
}

// Releasing the last reference does not close the recordset explicitly: it simply goes away.
nsDAORecordset::~nsDAORecordset() = default;

int nsDAORecordset::IndexOf(const UnicodeString& name)
{
    // Loaded at the first lookup, which raises when there is no recordset. With fields "ID" and
    // "Name", "Name" gives 1 and "name" gives -1.
    if (fieldNames_.empty())
        GetFieldNames(fieldNames_);
    // Exact match: a name that differs in case or width is another name.
    const auto found = std::find(fieldNames_.begin(), fieldNames_.end(), name);
    if (found == fieldNames_.end())
        return -1;
    return static_cast<int>(found - fieldNames_.begin());
}

Variant nsDAORecordset::ItemByName(const UnicodeString& name)
{
    const int index = IndexOf(name);
    if (index < 0)
        return Variant();
    return Require(recordset_).Value(index);
}

Variant nsDAORecordset::GetItem(const char* name) { return ItemByName(name ? ToWideString(name) : UnicodeString()); }
Variant nsDAORecordset::GetItem(const AnsiString& name) { return ItemByName(ToWideString(name)); }
// Through CP932 and back, so that a wide name finds the same field as its narrow form.
Variant nsDAORecordset::GetItem(const UnicodeString& name) { return ItemByName(ToWideString(ToNarrowString(name))); }

Variant nsDAORecordset::GetItem(int index)
{
    if (index < 0)
        return Variant();
    return Require(recordset_).Value(index);
}

void nsDAORecordset::SetItemByName(const UnicodeString& name, const Variant& value)
{
    const int index = IndexOf(name);
    // An unknown name is ignored before the value is looked at, so null raises only for a field
    // that exists.
    if (index < 0)
        return;
    if (dao::IsNullValue(value) || dao::IsEmptyValue(value))
        throw Exception(QStringLiteral("値を文字列に変換できません。"));
    const Variant text(dao::ValueText(value)); // locale-free, never an exponent
    try {
        Require(recordset_).SetValue(index, text);
    } catch (...) {
        // A value the field refuses is lost without a report.
    }
}

void nsDAORecordset::SetItem(const char* name, const Variant& value)
{
    SetItemByName(name ? ToWideString(name) : UnicodeString(), value);
}
void nsDAORecordset::SetItem(const AnsiString& name, const Variant& value) { SetItemByName(ToWideString(name), value); }
void nsDAORecordset::SetItem(const UnicodeString& name, const Variant& value)
{
    SetItemByName(ToWideString(ToNarrowString(name)), value);
}

void nsDAORecordset::SetItem(int index, const Variant& value)
{
    dao::Recordset& recordset = Require(recordset_);
    // Checked outside the try, so a bad position raises while a refused value does not: with three
    // fields, 0 to 2 pass and 3 raises.
    if (index < 0 || index >= recordset.FieldCount())
        throw Exception(QStringLiteral("フィールドの位置が範囲外です。"));
    try {
        recordset.SetValue(index, value);
    } catch (...) {
        // A value the field refuses is lost without a report.
    }
}

void nsDAORecordset::GetFieldNames(std::vector<UnicodeString>& names)
{
    const dao::Recordset& recordset = Require(recordset_);
    names = recordset.FieldNames();
}

bool nsDAORecordset::AddNew()
{
    try {
        Require(recordset_).AddNew();
        return true;
    } catch (...) {
        return false;
    }
}

bool nsDAORecordset::Update()
{
    dao::Recordset& recordset = Require(recordset_);
    try {
        recordset.Update();
    } catch (const Exception& e) {
        // The pending record then stays pending, which the edit state shows.
        if (database_)
            database_->NoteFailure(e.Message);
    } catch (...) {
        if (database_)
            database_->NoteFailure(QStringLiteral("レコードを書き込めません。"));
    }
    // The edit state decides the answer, not whether the engine raised.
    return recordset.GetEditMode() == dao::dbEditNone;
}

bool nsDAORecordset::EOF() { return Require(recordset_).IsEOF(); }

bool nsDAORecordset::BOF() { return Require(recordset_).IsBOF(); }

bool nsDAORecordset::MoveFirst()
{
    try {
        dao::Recordset& recordset = Require(recordset_);
        recordset.MoveFirst();
        // In an empty recordset no record is current, which answers false.
        return !recordset.IsEOF() && !recordset.IsBOF();
    } catch (...) {
        return false;
    }
}

bool nsDAORecordset::MoveLast()
{
    try {
        dao::Recordset& recordset = Require(recordset_);
        recordset.MoveLast();
        return !recordset.IsEOF() && !recordset.IsBOF();
    } catch (...) {
        return false;
    }
}

bool nsDAORecordset::MoveBack()
{
    dao::Recordset& recordset = Require(recordset_);
    // Stepping back from the first record lands on BOF and answers false; a further call stops
    // here without moving.
    if (recordset.IsBOF())
        return false;
    try {
        recordset.MovePrevious();
    } catch (...) {
        // The move's own status is not examined; the position tells.
    }
    return !recordset.IsBOF();
}

bool nsDAORecordset::GetRow(std::vector<Variant>& row, int count)
{
    std::vector<std::vector<Variant>> fetched;
    try {
        fetched = Require(recordset_).GetRows(1);
    } catch (...) {
        return false;
    }
    if (fetched.empty())
        return false;
    std::vector<Variant>& values = fetched.front();
    // Checked after the fetch, so a wrong count raises with the record already fetched. Of five
    // values, a count of 3 copies the first three, 0 empties the row and 6 raises.
    if (count < 0 || count > static_cast<int>(values.size()))
        throw Exception(QStringLiteral("フィールドの数が足りません。"));
    row.assign(values.begin(), values.begin() + count);
    return true;
}

bool nsDAORecordset::Close()
{
    // The handle keeps its reference, so later calls still get past Require and meet the closed
    // recordset.
    if (recordset_)
        recordset_->Close();
    return true;
}
