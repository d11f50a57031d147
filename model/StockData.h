#pragma once
// 在庫データ: one stock item per row, with the components of a set goods from 群体マスタ.
// The record holds every figure under its own name; the stored table keeps the fee sum in
// the column 振込金額 and the transfer sum in the column 手数料 (part of the file format),
// so the reader crosses them back.
#include "foundation/SparseText.h"
#include "foundation/dao/BoundRow.h"
#include "foundation/nsNumber.h"
#include "model/FldDef.h"
#include "platform/vcl/UnicodeString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

class TSLtabCL;
class ClsShipSummaryList;
class ClsWareSummaryList;

// One component of a set goods: a row of 群体マスタ with the component's trade name.
struct typCell {
    UnicodeString 親品番;  // goods number of the set
    UnicodeString 子品番;  // goods number of the component
    UnicodeString 商品名;  // of the component's own stock row; empty when it has none
    nsDouble 個数 = 0.0;   // quantity in one set
    nsLong 順位 = 0;       // order of the component
};

// The folder ID of the trash box.
inline constexpr std::int32_t kTrashFolderID = 999999;

class ClsStockData {
public:
    ClsStockData() = default;
    ClsStockData(const ClsStockData& other) = default;
    ClsStockData& operator=(const ClsStockData& other) = default;
    // An empty record with this goods number: the probe of a search by goods number.
    explicit ClsStockData(const UnicodeString& goodsNumber);
    ~ClsStockData() = default;

    void _init();
    void CopyMe(const ClsStockData& other) { *this = other; }

    // The 32 entry columns into row 1 of table (summary columns and components are not
    // written); true.
    [[nodiscard]] bool SetToLtab(TSLtabCL& table) const;
    // Those columns' titles in their order, and the text the record writes under each: numbers
    // as the table's number cells hold them, 商品説明 with its line breaks escaped.
    static constexpr std::size_t kWrittenColumns = 32;
    using WrittenTexts = std::array<UnicodeString, kWrittenColumns>;
    static const std::array<const UnicodeString*, kWrittenColumns>& WrittenTitles();
    [[nodiscard]] WrittenTexts TextsToWrite() const;

    // Replaces ColonyCells by the components stored for 品番, in 順位 order. False, with no
    // components, when they cannot be read; the record then remembers that its components
    // are unknown, so that a later update leaves the stored ones alone.
    [[nodiscard]] bool LoadColony();
    // False for a record read from the store and after a failed LoadColony, until
    // components are loaded or set: its ColonyCells say nothing of the stored ones then.
    [[nodiscard]] bool ColonyKnown() const { return colonyKnown_; }
    // Marks ColonyCells as the record's components (after a caller filled them itself).
    void SetColonyKnown() { colonyKnown_ = true; }
    // The record's fields were read from the store, its components were not.
    void SetColonyUnknown() { colonyKnown_ = false; }

    // Where the row lay when this copy read it into its list or window: the first reading of
    // a record notes its folder, and every later reading of the same record (a reload after a
    // write, a command's check) keeps it, so that a row another copy moved meanwhile is still
    // known by where this copy found it. Unknown for a record this copy made itself until it
    // is first read back.
    void NoteReadFolder()
    {
        if (!readFolderKnown_)
            readFolderID_ = フォルダＩＤ;
        readFolderKnown_ = true;
    }
    // This copy itself moved the row into the folder and keeps it listed there: it lies there
    // as read there, so that a later command never takes this copy's own move for another's.
    void MovedHereByThisCopy(std::int32_t folderID)
    {
        フォルダＩＤ = nsLong(folderID);
        readFolderID_ = フォルダＩＤ;
        readFolderKnown_ = true;
    }
    // Whether this copy read the row from the trash box; false also when it was not read.
    [[nodiscard]] bool ReadInTrash() const
    {
        return readFolderKnown_ && !readFolderID_.IsNull() && readFolderID_.value == kTrashFolderID;
    }
    // Whether this copy read the row at all (it then knows where it lay).
    [[nodiscard]] bool ReadFolderKnown() const { return readFolderKnown_; }

    // The display text of a stock-list column; the empty text for an unknown id.
    UnicodeString GetItemDataFromID(DFldDef id) const;
    // The number that column's display text reads as (ShownNumber of the text), worked out
    // without the text for the amount and count columns: the totals and the sort add up and
    // compare what the cells show, row after row.
    nsDouble GetItemNumberFromID(DFldDef id) const;
    // A display text read as a number: commas dropped; empty or 130 characters and more unset.
    static nsDouble ShownNumber(UnicodeString text);
    // The options those texts follow besides the record (the amounts shown times the count),
    // as one value: sums worked out under another value no longer add up the cells.
    static std::uint32_t ShownItemOptions();
    // 原価 × 出庫数; unset when either is.
    nsDouble GetShipmentMoney() const;
    // 粗利 × 100 / 振込金額; unset when 振込金額 is unset or 0 (an unset 粗利 counts as 0).
    nsDouble GetProfitRatio() const;
    [[nodiscard]] static bool DivideTimeString(const UnicodeString& text, int* year, int* month, int* day);
    [[nodiscard]] bool GetStockingDay(int* year, int* month, int* day) const;

    // Members of the same width stand together, so that the record carries no padding. The
    // texts empty in nearly every row (photos, note, URL, extra fields) are SparseText: a
    // loaded project holds ten thousands of records.
    nsLong 通し番号;
    nsLong 出庫数;     // summary, a whole number
    UnicodeString 商品ID;
    UnicodeString 品番;
    UnicodeString 商品名;
    UnicodeString 商品説明; // line breaks as CR LF
    nsDouble 仕入;
    nsDouble 仕入税;
    nsDouble 経費１;
    nsDouble 経費２;
    nsDouble 原価;
    nsDouble 仕入個数; // as entered and stored
    nsDouble 発注点;
    nsDouble 発注量;
    nsDouble 在庫数;   // summary
    UnicodeString 単位;
    UnicodeString 仕入日;
    UnicodeString 初回仕入日;
    SparseText 写真１;
    SparseText 写真２;
    SparseText 写真３;
    SparseText 備考;
    nsLong 棚卸;
    nsLong フォルダＩＤ;
    SparseText URL;
    nsDouble 粗利;     // summary
    nsDouble 販売価格; // summary
    nsDouble 手数料;   // summary: the sum of fees
    nsDouble 振込金額; // summary: the sum of transfer amounts
    nsDouble 在庫金額; // summary
    nsDouble 予定価格;
    nsDouble 出庫経費; // summary
    SparseText 追加１;
    SparseText 追加２;
    SparseText 追加３;
    SparseText 追加４;
    UnicodeString 保管場所;
    UnicodeString 担当者;
    // The quantity shown as 仕入個数: the stored one after reading, the warehoused
    // quantity once the summary sums are applied.
    nsDouble TotalStockingNum;
    UnicodeString 仕入先;
    std::vector<typCell> ColonyCells; // in 順位 order
    bool 群体 = false;

private:
    nsLong readFolderID_;
    bool colonyKnown_ = true; // a new record has no components
    bool readFolderKnown_ = false;
};

// Iterates over records held through owning pointers as if they were held by value.
template <class Base, class T>
class StockRowIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ClsStockData;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    StockRowIterator() = default;
    explicit StockRowIterator(Base it) : it_(it) {}
    reference operator*() const { return **it_; }
    pointer operator->() const { return it_->get(); }
    StockRowIterator& operator++()
    {
        ++it_;
        return *this;
    }
    StockRowIterator operator++(int)
    {
        StockRowIterator old = *this;
        ++it_;
        return old;
    }
    bool operator==(const StockRowIterator& other) const { return it_ == other.it_; }

private:
    Base it_;
};

// The insert and update of a stock record's entry columns, read from the table once for many
// records.
class ClsStockWrites {
public:
    // Reads the table's columns; false when they cannot be read.
    [[nodiscard]] bool Prepare();

private:
    friend class ClsStockDataList;
    BoundRowInsert insert_;
    BoundRowUpdate update_;
    bool updateBound_ = false; // else the update is written as literals
};

// Stock records in the order read or appended. Each record lives at a fixed address until
// it is erased or the list is cleared or reloaded, so the stock grid's row pointers stay
// valid while other rows come and go; its viewers are told before a record goes.
class ClsStockDataList {
    using Rows = std::vector<std::unique_ptr<ClsStockData>>;

public:
    // A view holding addresses of the list's records, told before records go: with the
    // record about to be erased, or with null when every record goes (the list cleared or
    // replaced by a reading). It lets go of them there, before any box or event loop can
    // draw from freed rows. Told for as long as it lives.
    class Viewer {
    public:
        using RowsGoing = std::function<void(const ClsStockData* going)>;
        Viewer(ClsStockDataList& list, RowsGoing rowsGoing);
        ~Viewer();
        Viewer(const Viewer&) = delete;
        Viewer& operator=(const Viewer&) = delete;

    private:
        friend class ClsStockDataList;
        ClsStockDataList& list_;
        RowsGoing rowsGoing_;
    };

    using iterator = StockRowIterator<Rows::iterator, ClsStockData>;
    using const_iterator = StockRowIterator<Rows::const_iterator, const ClsStockData>;

    ClsStockDataList() = default;
    ClsStockDataList(const ClsStockDataList&) = delete;
    ClsStockDataList& operator=(const ClsStockDataList&) = delete;

    // ---- rows
    std::size_t size() const { return rows_.size(); }
    [[nodiscard]] bool empty() const { return rows_.empty(); }
    ClsStockData& operator[](std::size_t i) { return *rows_[i]; }
    const ClsStockData& operator[](std::size_t i) const { return *rows_[i]; }
    iterator begin() { return iterator(rows_.begin()); }
    iterator end() { return iterator(rows_.end()); }
    const_iterator begin() const { return const_iterator(rows_.begin()); }
    const_iterator end() const { return const_iterator(rows_.end()); }
    // Appends a copy; the reference stays valid until that row is erased.
    ClsStockData& push_back(const ClsStockData& record);
    // Erases the row at that position; the rows behind it move up.
    void erase(std::size_t i);
    // Erases the first row with this goods number; false when there is none.
    [[nodiscard]] bool EraseGoodsTurn(const UnicodeString& goodsNumber);
    bool clear(); // always true: the answer is there for callers that test it

    // ---- reading (stock rows and their summary sums)
    // Replaces the rows by those the query selects, their summary fields overlaid from
    // AllSSList and AllWSList (reloaded first for every goods number when reloadSums).
    // False, the list empty, when the query fails.
    [[nodiscard]] bool LoadStockList(const UnicodeString& sql, bool reloadSums);
    // Every row of 在庫データ with its sums reloaded; false, the list empty, when the table
    // cannot be read.
    [[nodiscard]] bool LoadAllGoodTurn();
    // Every row of 在庫データ as stored, its summary fields as the file holds them (no sums
    // read); false, the list empty, when the table cannot be read.
    [[nodiscard]] bool LoadStoredRows();
    // Every row of one folder, its sums as last read (not reloaded); false, the list empty,
    // when the table cannot be read.
    [[nodiscard]] bool LoadFolderRows(std::int32_t folderID);
    // Loads the row of one goods number (appended, or refreshed in place when already
    // held, with append; the list replaced without). True only when the row exists.
    [[nodiscard]] bool LoadFromGoodTurn(const UnicodeString& goodsNumber, bool append);
    // Rereads the record by its 品番 (components stay); false, unchanged, when it is gone.
    [[nodiscard]] bool ReloadStockData(ClsStockData* record, bool withSums);
    ClsStockData* GetStockDataFromGoodsTurn(const UnicodeString& goodsNumber);
    [[nodiscard]] bool getGoodTurnsFromGoodsID(const UnicodeString& goodsID, std::vector<UnicodeString>& out) const;

    [[nodiscard]] static bool SetOneStockDataFromLTAB(TSLtabCL& table, int row, ClsStockData* record);
    [[nodiscard]] bool SetOneStockSummaryData(ClsShipSummaryList& ships, ClsWareSummaryList& wares, ClsStockData* record);

    // ---- writing
    // Inserts the record with its components (and, with updateSummary, its stored sums) and
    // appends a copy. False, nothing appended, when the database refuses the row, its folder
    // is one another copy deleted (`Tavrel::FolderStillStored`, checked inside the write's
    // transaction) or any write fails: in a transaction of its own nothing is stored then; in the caller's, the
    // caller rolls back.
    [[nodiscard]] bool AddStockDataList(ClsStockData* record, bool reload, bool ownTransaction, bool updateSummary);
    // The same with the writes prepared once for many records.
    [[nodiscard]] bool AddStockDataList(ClsStockData* record, const ClsStockWrites& writes, bool reload,
                                        bool ownTransaction, bool updateSummary);
    // Rewrites the record's entry columns and components (stored components stay when the
    // record's could not be read) and, with updateSummary, its stored sums. False when the
    // row is gone or a write fails; in a transaction of its own nothing is changed then and
    // the list's row of the goods number is read again from the file.
    [[nodiscard]] bool UpdateStockDataList(ClsStockData& record, bool summaryOnly, bool updateSummary, bool ownTransaction);
    // The same with the writes prepared once for many records.
    [[nodiscard]] bool UpdateStockDataList(ClsStockData& record, const ClsStockWrites& writes, bool summaryOnly,
                                           bool updateSummary, bool ownTransaction);
    // What a write of a person's change found.
    enum class ChangeWrite { Written, Gone, Failed };
    // Stores what the person changed of a stock row, and nothing else: every entry field whose
    // value in `edited` differs from `shown` (figures by value, texts as text) is put onto the
    // row of edited's goods number as it is stored now, read again inside the write's
    // transaction; every other field keeps its stored value, so that another copy's writes
    // since the row was shown stay. The components are written when `edited` knows them and
    // `shown` did not, or knew others (the set flag, a component, its count or its order); the
    // stored sums are worked out from the row as written, which `edited` then holds. Gone,
    // nothing written, when the row is no longer stored. Run inside a movement's commit, which
    // refuses a row another copy moved into the trash box since this copy read it.
    [[nodiscard]] ChangeWrite UpdateChangedStockData(const ClsStockData& shown, ClsStockData& edited,
                                                     bool ownTransaction);

    // ---- goods numbers
    void LoadLastGoodsTurn();
    void SaveLastGoodsTurn();
    void SetLastGoodsTurn(const UnicodeString& goodsNumber);
    // The proposal for a new item's goods number, stepped on from LastGoodsTurn over the
    // numbers in use (LastGoodsTurn follows them, unsaved).
    void GetLatestGoodsTurn(UnicodeString& result);
    static UnicodeString GetNextGoodsTurn(const UnicodeString& goodsNumber);
    static UnicodeString GetPrevGoodsTurn(const UnicodeString& goodsNumber);
    // Whether 在庫データ holds the goods number; true also when that cannot be asked.
    [[nodiscard]] static bool CheckExsistGoodsTurn(const UnicodeString& goodsNumber);

    UnicodeString LastGoodsTurn;

private:
    void TellRowsGoing(const ClsStockData* going) const;
    // Replaces the rows by those the query selects, without sums; false, the list empty,
    // when the query fails.
    [[nodiscard]] bool ReadRows(const UnicodeString& sql);

    Rows rows_;
    std::vector<Viewer*> viewers_;
};

namespace Tavrel {

struct HeldComponent;

// Whether the record lies in the trash box.
[[nodiscard]] inline bool InTrashFolder(const ClsStockData& record)
{
    return !record.フォルダＩＤ.IsNull() && record.フォルダＩＤ.value == kTrashFolderID;
}

// Whether another copy moved the row into the trash box since this copy read it: the record,
// read again, lies there now, and did not when this copy first read it. A row read from the
// trash's own list, by a search or by a barcode from the trash is no such row: it may be
// acted on as it lies.
[[nodiscard]] inline bool TrashedSinceRead(const ClsStockData& record)
{
    return InTrashFolder(record) && record.ReadFolderKnown() && !record.ReadInTrash();
}

// Deletes the goods numbers from the list of folder `listFolderID`, in one transaction. A row
// stored outside the trash box moves there (its history stays); a row stored in the trash
// (folder 999999) goes for good, with its movements, components and the photos no other row
// names, only when it is deleted from the trash's own list; deleted from any other list it
// stays in the trash as it is. The rows leave Stock (those going for good leave Sales too),
// but for rows moved into the trash while the trash's list is shown, which stay listed there.
// A goods number no row has any more (another copy deleted or renamed it) is left out: the
// rest go, it leaves Stock, and `gone` names it for the caller's message.
// False, with nothing changed, when the database refused; refused too, with `held` naming the
// set, while a set that stays names an item going for good (a set going for good with it is
// no hindrance).
[[nodiscard]] bool DeleteStockData(const std::vector<UnicodeString>& goodsNumbers, int32_t listFolderID,
                                   HeldComponent* held = nullptr, std::vector<UnicodeString>* gone = nullptr);
// One goods number: false also when its row is gone.
[[nodiscard]] bool DeleteStockData(const UnicodeString& goodsNumber, int32_t listFolderID, HeldComponent* held = nullptr);
[[nodiscard]] bool DeleteStockData(ClsStockData* record, int32_t listFolderID);

} // namespace Tavrel
