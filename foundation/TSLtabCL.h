#pragma once
// The in-memory table of texts through which data moves between the project database,
// CSV files and the records: two header rows (column titles, then aliases) before the
// data rows; data rows and columns are addressed from 1, or a column by its title.
// Every cell holds narrow CP932 bytes; the texts live in a paged store with a swap file
// of the table's own, the table itself keeps 32-bit handles.
//
// Reads return their text by value; wide forms take UnicodeString and pass through CP932,
// so a character outside CP932 becomes "?".
#include "foundation/TSLtabArray2DCL.h"
#include "foundation/TSMemoryCL.h"
#include "foundation/dao/nsDaoDef.h"
#include "platform/dao/Variant.h"
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TSLtabCL {
public:
    // One column title and its column number, for look-ups by title.
    struct TitleCacheUnitCL {
        std::string Title;
        uint32_t Column = 0;
    };

    TSLtabCL();
    // Virtual so that a derived table may be owned through a pointer to this class.
    virtual ~TSLtabCL();
    TSLtabCL(const TSLtabCL&) = delete;
    TSLtabCL& operator=(const TSLtabCL&) = delete;

    // ---- counts
    uint32_t GetRowNum() const;
    uint32_t GetColNum() const { return colNum_; }
    int32_t GetRecordCount() const { return RecordCount; }

    // ---- titles and aliases (columns from 1)
    bool SetTitle(uint32_t c, const char* title);
    bool SetTitle(uint32_t c, const UnicodeString& title);
    std::string GetTitle(uint32_t c) const;
    std::string GetAlias(uint32_t c) const;
    bool SetAlias(uint32_t c, const char* alias);
    bool GetTitleList(std::vector<std::string>& titles) const;
    // The first column whose title equals title byte for byte; 0 when none.
    uint32_t GetColumnFromTitle(const char* title) const;

    // ---- cell reads (data rows from 1); the empty text outside the table or for an
    // unknown title
    std::string GetCell(uint32_t row, uint32_t c) const;
    std::string GetCell(uint32_t row, const char* title) const;
    std::string GetCell(uint32_t row, const UnicodeString& title) const;
    std::string GetCellWithDefault(uint32_t row, const char* title, const char* defaultText) const;

    nsLong GetCellLong(uint32_t row, uint32_t c) const;
    nsLong GetCellLong(uint32_t row, const char* title) const;
    nsLong GetCellLong(uint32_t row, const UnicodeString& title) const;
    int32_t GetCellLongWithDefault(uint32_t row, const char* title, int32_t defaultValue) const;
    nsDouble GetCellDouble(uint32_t row, uint32_t c) const;
    nsDouble GetCellDouble(uint32_t row, const char* title) const;
    nsDouble GetCellDouble(uint32_t row, const UnicodeString& title) const;
    double GetCellDoubleWithDefault(uint32_t row, const char* title, double defaultValue) const;
    // The cell as hexadecimal; 0 when it holds no hexadecimal number.
    uint32_t GetCellULONGFromHEX(uint32_t row, const char* title) const;

    // ---- cell writes; by title false (nothing written) when the title is unknown
    bool SetCell(uint32_t row, uint32_t c, const char* text);
    bool SetCell(uint32_t row, uint32_t c, const UnicodeString& text);
    bool SetCell(uint32_t row, const char* title, const char* text);
    bool SetCell(uint32_t row, const char* title, const UnicodeString& text);
    bool SetCell(uint32_t row, const UnicodeString& title, const char* text);
    bool SetCell(uint32_t row, const UnicodeString& title, const UnicodeString& text);
    bool SetCellLong(uint32_t row, const char* title, nsLong v);
    bool SetCellLong(uint32_t row, const UnicodeString& title, nsLong v);
    bool SetCellLong(uint32_t row, uint32_t c, nsLong v);
    // printf "%.*f" (six decimals when decimals is negative), trailing zeros and a bare
    // point removed; the empty text when v is unset.
    bool SetCellDouble(uint32_t row, const char* title, nsDouble v, int decimals);
    bool SetCellDouble(uint32_t row, const UnicodeString& title, nsDouble v, int decimals);
    // The text SetCellDouble puts in a cell.
    static std::string DoubleCellText(const nsDouble& v, int decimals);
    bool SetCellULONGToHEX(uint32_t row, const char* title, uint32_t v, int width);

    // ---- rows
    bool DeleteRow(uint32_t row);
    bool SwapRow(uint32_t a, uint32_t b);
    // Drops the data rows and aliases; keeps the titles and the column count.
    void Clear();
    // Drops everything.
    void ClearAll();

    // ---- sorting and searching (ascending byte order of the CP932 texts)
    bool Sort(const char* title);
    void QuickSort(uint32_t c, uint32_t first, uint32_t count);
    virtual int SortFunc(uint32_t c, uint32_t rowA, uint32_t rowB);
    virtual int SrchFunc(uint32_t c, uint32_t row, const char* key);
    // The run of rows whose cell under title equals key, in a table sorted by it.
    bool ExtractRow(uint32_t& first, uint32_t& last, const char* title, const char* key);
    // dst gets this table's titles and that run of rows.
    bool ExtractLtab(TSLtabCL& dst, const char* title, const char* key);

    // ---- the database (the database layer implements these)
    virtual void WriteChangeLogic(std::string& out, const std::string& field, const std::string& value);
    virtual void ReadChangeLogic(std::string& out, const std::string& field, const std::string& value);
    virtual bool UpdateOneRecord(nsDAORecordset& rs, int row);
    virtual bool WriteLtabToDB(nsDAODataBase& db, nsDAORecordset& rs, const char* table);

    // ---- comma- and tab-separated files (paths in CP932, opened as file-system paths)
    virtual bool ReadCSVFile(const char* path);
    virtual bool ReadCSVFile(const UnicodeString& path);
    virtual bool ReadTABCSVFile(const char* path);
    virtual bool WriteCSVFile(const char* path);
    virtual bool WriteCSVFile(const UnicodeString& path);

    // ---- statements and the database (the database layer implements these)
    virtual bool MakeInsertSQL(nsDAODataBase& db, int row, const char* table, std::string& sql);
    virtual bool MakeInsertSQL(nsDAODataBase& db, int row, const UnicodeString& table, UnicodeString& sql);
    // The same insert with its values bound: the text ("?" for each field, the same for every
    // row of the table, so the engine prepares it once) and the values as MakeInsertSQL would
    // quote them, an empty cell null. Run through nsDAODataBase::ExecuteBound.
    [[nodiscard]] bool MakeBoundInsert(nsDAODataBase& db, int row, const UnicodeString& table, UnicodeString& sql,
                                       std::vector<Variant>& values);
    // The value MakeBoundInsert binds for one cell, for a caller that keeps the other values.
    [[nodiscard]] Variant BoundValue(uint32_t row, uint32_t c) const;
    virtual bool MakeUpdateSQL(nsDAODataBase& db, int row, const char* table, const std::vector<std::string>& keys,
                               std::string& sql);
    virtual bool MakeUpdateSQL(nsDAODataBase& db, int row, const UnicodeString& table,
                               const std::vector<UnicodeString>& keys, UnicodeString& sql);
    virtual bool ReadDAO(nsDAODataBase& db, const char* table);
    virtual bool ReadDAO(nsDAODataBase& db, const UnicodeString& table);
    virtual bool WriteDAO(nsDAODataBase& db, const char* table);
    virtual bool WriteDAO(nsDAODataBase& db, const UnicodeString& table);
    virtual bool AppendDAO(nsDAODataBase& db, const char* table);
    virtual bool ReadDAOSQL(nsDAODataBase& db, const char* sql, bool reset);
    virtual bool ReadDAOSQL(nsDAODataBase& db, const UnicodeString& sql, bool reset);
    // The same, with the engine's reason when the query could not be read.
    [[nodiscard]] bool ReadDAOSQL(nsDAODataBase& db, const UnicodeString& sql, bool reset, UnicodeString& reason);
    // One database value as cell text: null as the empty text, numbers locale-free.
    static void SetVARIANT_TO_STR(UnicodeString& out, const Variant& value);

    // The field text of src as WriteCSVFile writes it (quoted when it holds "," or '"').
    static bool CSVConvert(const std::string& src, std::string& dst);
    // Why the last CSV read or write failed; empty after a success.
    const UnicodeString& GetCSVError() const { return csvError_; }

protected:
    // Internal coordinates: row 0 titles, row 1 aliases, data row r at r + 1; column c at c - 1.
    std::string GetValue(uint32_t r, uint32_t c) const;
    bool SetValue(uint32_t r, uint32_t c, const char* text);
    bool SetValue(uint32_t r, uint32_t c, const std::string& text);
    void MakeTitleCache() const;
    uint32_t GetColumnFromTitleCache(const char* title) const;
    // Drops the title cache and its index; the next look-up by title makes them again.
    void DropTitleCache();

    // The field list of table made current (read again only for another table);
    // false, with the list and the name emptied, when it cannot be had.
    bool MakeFieldInfCurrent(nsDAODataBase& db, const char* table);

    // The field list of the database table named by FieldInfTableName.
    std::vector<nsDaoDef::FieldInf> FieldInfList;
    // The names of FieldInfList as narrow text, made with it, so that statements built
    // row after row convert no name again.
    std::vector<std::string> FieldInfNames;
    std::string FieldInfTableName;
    // Records read by the last query read.
    int32_t RecordCount = 0;

private:
    bool ReadSeparatedFile(const char* path, bool tabSeparated);
    void FailCSV(const UnicodeString& message);

    TSLtabArray2DCL cells_;
    // Reading a cell pages the store and fills the work buffer; neither changes the table.
    mutable TSMemoryCL store_;
    uint32_t rowNum_ = 0;
    uint32_t colNum_ = 0;
    // During Sort only: the key text of each data row (with its zero byte), loaded on first use.
    std::vector<TSMemUnitCL> sortKeys_;
    mutable TSMemUnitCL work_;
    mutable std::vector<TitleCacheUnitCL> titleCache_; // made on the first look-up by title
    // Titles looked up without building a string for each.
    struct TitleHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view title) const noexcept { return std::hash<std::string_view>{}(title); }
    };
    // The cache's titles to their column, made with it: a repeated title keeps its first column.
    mutable std::unordered_map<std::string, uint32_t, TitleHash, std::equal_to<>> titleIndex_;
    UnicodeString csvError_;
};

// Clears table and makes row 1 of it a row's titles, in their order, with the text under each.
void SetTitledRow(TSLtabCL& table, std::span<const UnicodeString* const> titles, std::span<const UnicodeString> texts);
