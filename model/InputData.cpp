#include "model/InputData.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/ItemHistorySnapshot.h"
#include "model/TavrelSettings.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <algorithm>

namespace {

constexpr const char16_t* kTable = u"データ入力";

auto SameEntry(const UnicodeString& key, const UnicodeString& value)
{
    return [&key, &value](const InputData& d) { return d.KEY == key && d.VALUE == value; };
}

// The condition of the rows holding exactly this key and value, compared as this list compares
// them: the store's own comparison of text ignores case.
UnicodeString ExactEntry(const UnicodeString& key, const UnicodeString& value)
{
    return vcl::Format(u"KEY=%s COLLATE BINARY AND VALUE=%s COLLATE BINARY", Tavrel::QuotedSqlText(key),
                       Tavrel::QuotedSqlText(value));
}

// One statement in a transaction of its own; whether it changed a row, or was written at
// all, is not looked at: the memory leads, and the table follows at the next opening at worst.
void RunAlone(const UnicodeString& sql)
{
    // A value not stored is offered again from memory: nothing to tell the person.
    static_cast<void>(Tavrel::WriteInTransaction(DB, [&] { return DB.ExecuteCount(sql).has_value(); }));
}

} // namespace

bool ClsInputDataList::Load()
{
    items_.clear();
    TSLtabCL ltab;
    if (!ltab.ReadDAO(DB, UnicodeString::fromUtf16(kTable)))
        return false;
    for (uint32_t row = 1; row <= static_cast<uint32_t>(ltab.GetRecordCount()); ++row)
        items_.push_back({ToWideString(ltab.GetCell(row, "KEY")), ToWideString(ltab.GetCell(row, "VALUE")),
                          ToWideString(ltab.GetCell(row, "RANK"))});
    return true;
}

void ClsInputDataList::AddInputData(const UnicodeString& key, const UnicodeString& value)
{
    if (value.isEmpty())
        return;
    const UnicodeString now = vcl::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
    TSLtabCL ltab;
    ltab.SetTitle(1, "KEY");
    ltab.SetTitle(2, "VALUE");
    ltab.SetTitle(3, "RANK");
    ltab.SetCell(1, 1, key);
    ltab.SetCell(1, 2, value);
    ltab.SetCell(1, 3, now);
    const UnicodeString table = UnicodeString::fromUtf16(kTable);
    UnicodeString insert;
    ltab.MakeInsertSQL(DB, 1, table, insert);
    // The row of exactly this key and value: the store compares text without regard to case,
    // and "abcペン" is another value than "ABCペン".
    const UnicodeString update = vcl::Format(u"UPDATE %s SET RANK=%s WHERE %s", kTable, Tavrel::QuotedSqlText(now),
                                             ExactEntry(key, value));
    // Whether the value is stored is decided under the write lock, not by this copy's memory:
    // another copy may have remembered it or forgotten it since this copy read the table.
    // A value not stored stays offered from memory: nothing to tell the person.
    const Tavrel::WriteBesideHistories inputsOnly;
    static_cast<void>(Tavrel::WriteInTransaction(DB, [&] {
        if (insert.isEmpty())
            return false;
        const std::optional<long long> stamped = DB.ExecuteCount(update);
        if (!stamped)
            return false;
        return *stamped > 0 || DB.ExecuteCount(insert).value_or(0) == 1;
    }));
    const auto known = std::find_if(items_.begin(), items_.end(), SameEntry(key, value));
    if (known != items_.end())
        known->RANK = now;
    else
        items_.push_back({key, value, now});
}

void ClsInputDataList::DeleteInputData(const UnicodeString& key, const UnicodeString& value)
{
    if (value.isEmpty())
        return;
    const auto known = std::find_if(items_.begin(), items_.end(), SameEntry(key, value));
    if (known == items_.end())
        return;
    RunAlone(vcl::Format(u"DELETE FROM %s WHERE %s", kTable, ExactEntry(key, value)));
    items_.erase(known);
}

void ClsInputDataList::GetInputDataList(const UnicodeString& key, TStrings* list) const
{
    if (!list)
        return;
    list->Clear();
    std::vector<const InputData*> matches;
    for (const InputData& d : items_)
        if (d.KEY == key)
            matches.push_back(&d);
    std::stable_sort(matches.begin(), matches.end(), [](const InputData* a, const InputData* b) { return a->RANK > b->RANK; });
    for (const InputData* d : matches)
        list->Add(d->VALUE);
}

UnicodeString ClsInputDataList::GetFilePath()
{
    return Tavrel::GetMyFolderPath() + QStringLiteral("/DATA/INPST.CSV");
}
