#include "model/DateFormRepair.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/OncePerProject.h"
#include "model/StockSummary.h"
#include "model/exchange/SheetCells.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"

#include <QStringList>

#include <vector>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

// The program's own forms, as the engine matches them: a text in one of them is never read.
constexpr const char16_t* kStoredDatePattern = u"'[0-9][0-9][0-9][0-9]/[0-9][0-9]/[0-9][0-9]'";
constexpr const char16_t* kStoredTimePattern = u"'[0-9][0-9][0-9][0-9][0-9][0-9]'";

struct DateColumn {
    const char16_t* name;
    bool time; // a time of day, else a date
};

struct DatedTable {
    const char16_t* name;
    std::vector<DateColumn> columns;
    bool history; // its rows count in the items' sums: rows without a goods number are no item's
};

// One cell to write again: the row, the column and its new text.
struct CellRewrite {
    long long rowid = 0;
    const char16_t* column = nullptr;
    UnicodeString text;
};

// The cells of the table stored in another form than the program's and read as a date or time;
// the goods numbers of a history's rows among them put into `moved`. False when the table could
// not be read.
bool FindOtherForms(const DatedTable& table, std::vector<CellRewrite>& cells, GoodsTurnIndex<bool>& moved)
{
    QStringList read{u"rowid"_s, u"品番"_s};
    QStringList other;
    for (const DateColumn& c : table.columns) {
        read << QString::fromUtf16(c.name);
        // A null or an empty text is the same to every reader; it is no other form.
        other << vcl::Format(u"(%s<>'' AND NOT %s GLOB %s)", c.name, c.name, c.time ? kStoredTimePattern : kStoredDatePattern);
    }
    // A history's rows of a goods number, each item's rows, are read from the index of its
    // goods number, which holds the dates and times: a large project's movements, which lie over
    // most of its file, are not read and decrypted whole for the few rows to write.
    const UnicodeString sql =
        vcl::Format(u"SELECT %s FROM %s WHERE %s(%s)", read.join(u','), table.name,
                    table.history ? SummaryIndexCondition(QString::fromUtf16(table.name), u"品番"_s) + u" AND "_s : UnicodeString(),
                    other.join(u" OR "_s));
    const bool readable = ReadCellRows(DB, sql, [](const CellTitles&) {}, [&](const CellRow& row) {
        bool changed = false;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const DateColumn& c = table.columns[i];
            const UnicodeString stored = row.Wide(static_cast<std::uint32_t>(i + 3));
            const UnicodeString form = c.time ? StoredTimeForm(stored) : StoredDateForm(stored);
            if (form == stored)
                continue;
            cells.push_back({QString::fromStdString(row.Text(1)).toLongLong(), c.name, form});
            changed = true;
        }
        if (changed && table.history)
            moved.insert(row.Wide(2), true);
    });
    if (!readable)
        vcl::ReportFailure(u"the stored dates could not be read\n"_s + sql);
    return readable;
}

bool Rewrite(const DatedTable& table, const std::vector<CellRewrite>& cells)
{
    for (const CellRewrite& cell : cells) {
        const UnicodeString write = vcl::Format(u"UPDATE %s SET %s=? WHERE rowid=?", table.name, cell.column);
        if (!DB.ExecuteBound(write, {Variant(cell.text), Variant(static_cast<qlonglong>(cell.rowid))})) {
            vcl::ReportFailure(u"a stored date could not be written\n"_s + write);
            return false;
        }
    }
    return true;
}

// Every date and time in another form written again, and the sums of the items whose history
// moved, all inside one transaction.
bool RewriteDateForms()
{
    const DatedTable tables[] = {
        {u"入庫履歴", {{u"日付", false}, {u"時刻", true}}, true},
        {u"販売データ", {{u"販売日", false}, {u"時刻", true}}, true},
        {u"在庫データ", {{u"仕入日", false}, {u"初回仕入日", false}}, false},
    };
    return WriteInTransaction(DB, [&tables] {
        GoodsTurnIndex<bool> moved;
        for (const DatedTable& table : tables) {
            std::vector<CellRewrite> cells;
            if (!FindOtherForms(table, cells, moved) || !Rewrite(table, cells))
                return false;
        }
        if (moved.size() == 0)
            return true;
        // The stock rows' own goods numbers, as the summary update finds their rows and costs.
        std::vector<UnicodeString> all;
        if (!GetAllGoodsTurn(all)) {
            vcl::ReportFailure(u"the goods numbers could not be read"_s);
            return false;
        }
        std::vector<UnicodeString> sums;
        for (const UnicodeString& g : all)
            if (moved.contains(g))
                sums.push_back(g);
        if (!UpdateStockSummaryFields(sums)) {
            vcl::ReportFailure(u"the sums of the items with rewritten dates could not be stored"_s);
            return false;
        }
        return true;
    });
}

} // namespace

bool FixStoredDateFormsOnce()
{
    return OncePerProject(kDateFormsFixed, RewriteDateForms, u"the stored dates"_s);
}

} // namespace Tavrel
