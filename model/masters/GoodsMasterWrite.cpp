// Saving and deleting goods master rows. Each single write runs in a transaction of its own
// and answers false when its statement or the commit failed; the saver of a run writes in its
// caller's transaction. Values are bound, one prepared text per statement kind.
#include "model/masters/GoodsMaster.h"

#include "foundation/dao/CodePagePassage.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "model/masters/GoodsMasterColumns.h"
#include "model/StockData.h"
#include "platform/dao/AccessText.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Trim.h"

#include <QStringList>

#include <map>
#include <string>

namespace Tavrel {

namespace {

using namespace goods_master;

// The statement that deletes every row of a trimmed goods ID.
UnicodeString DeleteSql(const UnicodeString& trimmed)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = %3")
        .arg(UnicodeString::fromUtf16(kTable), ColumnName(dfGoodsID), QuotedSqlText(trimmed));
}

// A text as the master stores it: cut at a zero character, as a cell of the string table
// ends there, and the empty text as null; the bound value passes through the code page as
// the statement's own text does.
Variant StoredText(const UnicodeString& text)
{
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    const UnicodeString kept = zero < 0 ? text : text.left(zero);
    return kept.isEmpty() ? dao::NullValue() : Variant(kept);
}

// A number as the master stores it: six decimals, trailing zeros and point dropped, bound
// as that text so that the column's numeric type makes of it what it makes of the same
// number written in a statement (a whole number an integer, any other a real); unset as null.
Variant StoredNumber(const nsDouble& number)
{
    if (number.IsNull())
        return dao::NullValue();
    std::string text = FixedPointText(number.value, -1);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return Variant(QString::fromLatin1(text));
}

// Where a column of the master takes its value from, in the table's own column order.
struct ColumnSource {
    UnicodeString Name;
    UnicodeString typGoodsMasterData::*Text = nullptr;
    nsDouble typGoodsMasterData::*Number = nullptr;
    bool IsGoodsID = false;
};

// The master's two writes as bound statements, made from the table's columns: the insert
// gives every column a value (null for one no record field fills), the update sets every
// column a record field fills except the goods ID, which chooses the rows.
struct MasterStatements {
    std::vector<ColumnSource> Insert;
    std::vector<ColumnSource> Update;
    UnicodeString InsertSql;
    UnicodeString UpdateSql;   // every row of a goods ID
    UnicodeString UpdateAtSql; // the row at a row number

    // False when the table's columns cannot be read.
    [[nodiscard]] bool Make()
    {
        std::vector<nsDaoDef::FieldInf> fields;
        if (!DB.GetTableFieldDef(UnicodeString::fromUtf16(kTable), fields))
            return false;
        Insert.clear();
        Update.clear();
        QStringList marks;
        QStringList sets;
        for (const nsDaoDef::FieldInf& field : fields) {
            ColumnSource source{field.Name};
            for (const TextColumn& column : TextColumns())
                if (!source.Text && column.Name == field.Name)
                    source.Text = column.Field;
            for (const NumberColumn& column : NumberColumns())
                if (!source.Text && !source.Number && column.Name == field.Name)
                    source.Number = column.Field;
            source.IsGoodsID = source.Text == &typGoodsMasterData::GoodsID;
            Insert.push_back(source);
            marks << QStringLiteral("?");
            if ((source.Text || source.Number) && !source.IsGoodsID) {
                Update.push_back(source);
                sets << field.Name + QStringLiteral(" = ?");
            }
        }
        const UnicodeString table = UnicodeString::fromUtf16(kTable);
        InsertSql = QStringLiteral("INSERT INTO %1 VALUES(%2)").arg(table, marks.join(u','));
        UpdateSql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(u','), ColumnName(dfGoodsID));
        UpdateAtSql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(u','));
        return true;
    }

    static Variant Value(const ColumnSource& source, const typGoodsMasterData& data, const UnicodeString& goodsID)
    {
        if (source.IsGoodsID)
            return StoredText(goodsID);
        if (source.Text)
            return StoredText(data.*source.Text);
        if (source.Number)
            return StoredNumber(data.*source.Number);
        return dao::NullValue();
    }

    // Inserts the record as a new row, or updates every row of its goods ID, or the one row
    // at `rowid` when the caller knows it is the only one; the rows written, nullopt when the
    // statement failed.
    std::optional<long long> Write(const typGoodsMasterData& data, const UnicodeString& goodsID, bool exists,
                                   const long long* rowid = nullptr) const
    {
        std::vector<Variant> values;
        values.reserve(Insert.size());
        for (const ColumnSource& source : exists ? Update : Insert)
            values.push_back(Value(source, data, goodsID));
        if (!exists)
            return DB.ExecuteBound(InsertSql, values);
        values.push_back(rowid ? Variant(static_cast<qlonglong>(*rowid)) : StoredText(goodsID));
        return DB.ExecuteBound(rowid ? UpdateAtSql : UpdateSql, values);
    }
};

// A goods ID as the engine compares it with the stored ones: the text through the code page,
// in UTF-8, to be ordered by the master's case-blind comparison.
std::string ComparedGoodsID(const UnicodeString& goodsID)
{
    return PassedThroughCodePage(goodsID).toUtf8().toStdString();
}

struct CaseBlindLess {
    bool operator()(const std::string& a, const std::string& b) const { return dao::CompareCaseBlind(a, b) < 0; }
};

} // namespace

GoodsMasterAdd AddGoodsMaster(const typGoodsMasterData& data)
{
    const UnicodeString goodsID = vcl::Trim(data.GoodsID);
    MasterStatements statements;
    if (goodsID.isEmpty() || !statements.Make())
        return GoodsMasterAdd::Failed;
    // Looked for under the write lock, so that two copies adding one goods ID at once store
    // one row: the later finds the earlier's.
    bool exists = false;
    const bool added = WriteInTransaction(DB, [&] {
        const std::optional<bool> found = GoodsIDInMaster(goodsID);
        if (!found)
            return false;
        exists = *found;
        return !exists && statements.Write(data, goodsID, false).value_or(0) == 1;
    });
    if (added)
        return GoodsMasterAdd::Added;
    return exists ? GoodsMasterAdd::Exists : GoodsMasterAdd::Failed;
}

void TakeGoodsMasterChanges(const typGoodsMasterData& shown, const typGoodsMasterData& edited,
                            typGoodsMasterData& onto)
{
    for (const TextColumn& column : TextColumns())
        if (shown.*column.Field != edited.*column.Field && column.Field != &typGoodsMasterData::GoodsID)
            onto.*column.Field = edited.*column.Field;
    for (const NumberColumn& column : NumberColumns())
        if ((shown.*column.Field).value != (edited.*column.Field).value)
            onto.*column.Field = edited.*column.Field;
}

GoodsMasterChange UpdateChangedGoodsMaster(const typGoodsMasterData& shown, typGoodsMasterData& edited)
{
    const UnicodeString goodsID = vcl::Trim(edited.GoodsID);
    MasterStatements statements;
    if (goodsID.isEmpty() || !statements.Make())
        return GoodsMasterChange::Failed;
    typGoodsMasterData stored;
    bool gone = false; // another copy deleted the row since it was shown
    const bool written = WriteInTransaction(DB, [&] {
        const std::optional<bool> found = GetGoodsMasterRecord(goodsID, stored);
        if (!found)
            return false;
        if (!*found) {
            gone = true;
            return false;
        }
        TakeGoodsMasterChanges(shown, edited, stored);
        return statements.Write(stored, goodsID, true).has_value();
    });
    if (written) {
        edited = stored;
        return GoodsMasterChange::Written;
    }
    return gone ? GoodsMasterChange::Gone : GoodsMasterChange::Failed;
}

bool SaveChangedGoodsMaster(const typGoodsMasterData& shown, const typGoodsMasterData& edited)
{
    const UnicodeString goodsID = vcl::Trim(edited.GoodsID);
    if (goodsID.isEmpty())
        return true;
    MasterStatements statements;
    if (!statements.Make())
        return false;
    // The row is read under the write lock: what another copy stored since the form showed its
    // values stays unless the person changed that very field. A row that could not be looked
    // for is not known to be missing: inserting it could give the ID a second row.
    return WriteInTransaction(DB, [&] {
        typGoodsMasterData stored;
        const std::optional<bool> found = GetGoodsMasterRecord(goodsID, stored);
        if (!found)
            return false;
        if (!*found)
            return statements.Write(edited, goodsID, false).has_value();
        TakeGoodsMasterChanges(shown, edited, stored);
        return statements.Write(stored, goodsID, true).has_value();
    });
}

struct GoodsMasterSaver::State {
    bool Read = false;
    // The master's goods IDs as the engine compares them, each with the row numbers of its
    // rows in their stored order (none for an ID this run inserted: its rows are found by
    // the ID); nothing when they could not be read.
    std::optional<std::map<std::string, std::vector<long long>, CaseBlindLess>> GoodsIDs;
    std::optional<MasterStatements> Statements;

    void ReadOnce()
    {
        if (Read)
            return;
        Read = true;
        MasterStatements made;
        if (!made.Make())
            return;
        std::map<std::string, std::vector<long long>, CaseBlindLess> ids;
        try {
            dao::Database* engine = DB.GetDataBase();
            if (!engine)
                return;
            const auto rows = engine->OpenRecordset(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                                        .arg(ColumnName(dfGoodsID), UnicodeString::fromUtf16(kTable)));
            if (rows->RecordCount() > 0) {
                rows->MoveFirst();
                for (const std::vector<Variant>& row : rows->GetRows(rows->RecordCount()))
                    // A null goods ID equals none; every other one is stored as text.
                    if (row.size() == 2 && row[1].typeId() == QMetaType::QString)
                        ids[row[1].toString().toUtf8().toStdString()].push_back(row[0].toLongLong());
            }
        } catch (const Exception& e) {
            DB.NoteFailure(e.Message);
            return;
        }
        GoodsIDs = std::move(ids);
        Statements = std::move(made);
    }
};

GoodsMasterSaver::GoodsMasterSaver() : state_(std::make_unique<State>()) {}
GoodsMasterSaver::~GoodsMasterSaver() = default;

std::optional<bool> GoodsMasterSaver::Record(const UnicodeString& goodsID, typGoodsMasterData& record)
{
    state_->ReadOnce();
    if (!state_->GoodsIDs)
        return GetGoodsMasterRecord(goodsID, record);
    const auto found = state_->GoodsIDs->find(ComparedGoodsID(vcl::Trim(goodsID)));
    if (found == state_->GoodsIDs->end())
        return false;
    // The query by the ID reads its rows in their stored order: the first is the one it gives.
    return found->second.empty() ? GetGoodsMasterRecord(goodsID, record)
                                 : goods_master::RecordAtRow(found->second.front(), record);
}

bool GoodsMasterSaver::Save(const typGoodsMasterData& data)
{
    const UnicodeString goodsID = vcl::Trim(data.GoodsID);
    if (goodsID.isEmpty())
        return true;
    state_->ReadOnce();
    if (!state_->GoodsIDs || !state_->Statements)
        return false;
    std::string compared = ComparedGoodsID(goodsID);
    const auto found = state_->GoodsIDs->find(compared);
    const bool exists = found != state_->GoodsIDs->end();
    // One known row is updated at its place; several, or rows this run inserted, by the ID.
    const long long* rowid = exists && found->second.size() == 1 ? &found->second.front() : nullptr;
    if (!state_->Statements->Write(data, goodsID, exists, rowid))
        return false;
    if (!exists)
        state_->GoodsIDs->emplace(std::move(compared), std::vector<long long>());
    return true;
}

typGoodsMasterData GoodsMasterDataFromStock(const ClsStockData& stock)
{
    typGoodsMasterData data;
    data.GoodsID = stock.商品ID;
    data.TradeName = stock.商品名;
    data.PrdExplan = stock.商品説明;
    data.URL = stock.URL;
    data.Note = stock.備考;
    data.StockingFee = stock.仕入;
    data.StockingTax = stock.仕入税;
    data.PlannedPrice = stock.予定価格;
    data.Photo1 = stock.写真１;
    data.Photo2 = stock.写真２;
    data.Photo3 = stock.写真３;
    data.ExStr1 = stock.追加１;
    data.ExStr2 = stock.追加２;
    data.ExStr3 = stock.追加３;
    data.ExStr4 = stock.追加４;
    data.StockPlace = stock.保管場所;
    data.SupplierName = stock.仕入先;
    data.ChargePerson = stock.担当者;
    data.Unit = stock.単位;
    return data;
}

bool DeleteGoodsMasters(const std::vector<UnicodeString>& goodsIDs)
{
    return WriteInTransaction(DB, [&] {
        for (const UnicodeString& goodsID : goodsIDs)
            // A goods ID without a row is gone already, as the person wants it.
            if (!DB.ExecuteCount(DeleteSql(vcl::Trim(goodsID))))
                return false;
        return true;
    });
}

} // namespace Tavrel
