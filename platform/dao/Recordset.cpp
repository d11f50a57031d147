#include "platform/dao/Recordset.h"

#include "platform/vcl/Exception.h"

namespace dao {

Recordset::Recordset(std::weak_ptr<Database> owner, UnicodeString baseTable, std::vector<UnicodeString> fieldNames,
                     std::vector<std::vector<Variant>> rows)
    : owner_(std::move(owner)), baseTable_(std::move(baseTable)), names_(std::move(fieldNames)), rows_(std::move(rows))
{
}

Variant Recordset::Value(int) const { return Variant(); }
void Recordset::SetValue(int, const Variant&) {}
void Recordset::AddNew() {}
void Recordset::Update() {}
bool Recordset::IsEOF() const { return true; }
bool Recordset::IsBOF() const { return true; }
void Recordset::MoveFirst() {}
void Recordset::MoveLast() {}
void Recordset::MoveNext() {}
void Recordset::MovePrevious() {}
std::vector<std::vector<Variant>> Recordset::GetRows(int) { return {}; }
void Recordset::Close() { closed_ = true; }
void Recordset::RequireOpen() const {}

} // namespace dao
