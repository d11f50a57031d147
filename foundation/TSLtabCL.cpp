/*
 * Keeps a table of texts: store_ holds the texts and cells_ one handle for each cell. Internally
 * row 0 holds the titles, row 1 the aliases and row 2 the first data row, while callers count data
 * rows and columns from 1. Access by title goes through a cache built on first use and dropped
 * when titles or columns change. Rows are sorted by exchanging entries of the row map, and
 * ExtractRow and ExtractLtab search a column by halving, so the table must be sorted by that
 * column first.
 */
#include "foundation/TSLtabCL.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/CodePagePassage.h"
#include "platform/vcl/NarrowText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdlib.h>
#include <cstring>

TSLtabCL::TSLtabCL() = default;
TSLtabCL::~TSLtabCL() = default;

uint32_t TSLtabCL::GetRowNum() const
{
    // The title and alias rows are taken off: 5 internal rows are 3 data rows. Below 3 the
    // unsigned subtraction could wrap, hence the test.
    return rowNum_ >= 3 ? rowNum_ - 2 : 0;
}

// ---- internal coordinates

std::string TSLtabCL::GetValue(uint32_t r, uint32_t c) const
{
    if (r >= rowNum_ || c >= colNum_)
        return {};
    const uint32_t handle = cells_.Get(r, c);
    // work_ is one buffer shared by the reads, const ones included, so the text is copied out
    // before the next read can overwrite it.
    if (!store_.GetMPtr(handle, work_))
        return {};
    return std::string(work_.Data()); // up to the zero byte that ends the text
}

bool TSLtabCL::SetValue(uint32_t r, uint32_t c, const char* text)
{
    // The length includes the ending zero byte, which GetValue relies on. Storing the new text
    // before freeing the old one leaves the cell as it was if the store throws.
    const uint32_t handle = store_.GetMem(static_cast<unsigned>(std::strlen(text) + 1), text);
    store_.FreeMem(cells_.Get(r, c));
    cells_.Set(r, c, handle);
    rowNum_ = std::max(rowNum_, r + 1);
    // Only a new column makes the cache stale here. Changing the title of an existing column must
    // go through SetTitle, which drops the cache itself.
    if (c + 1 > colNum_) {
        colNum_ = c + 1;
        DropTitleCache();
    }
    return true;
}

bool TSLtabCL::SetValue(uint32_t r, uint32_t c, const std::string& text)
{
    return SetValue(r, c, text.c_str());
}

void TSLtabCL::MakeTitleCache() const
{
    titleCache_.clear();
    // Room for all the titles is taken first, so no title moves once titleIndex_ has an entry for
    // it.
    titleCache_.reserve(colNum_);
    titleIndex_.clear();
    titleIndex_.reserve(colNum_);
    for (uint32_t c = 1; c <= colNum_; ++c) {
        titleCache_.push_back({GetValue(0, c - 1), c});
        // Columns in order and no replacing: a repeated title answers with its first column.
        titleIndex_.try_emplace(titleCache_.back().Title, c);
    }
}

uint32_t TSLtabCL::GetColumnFromTitleCache(const char* title) const
{
    // An empty cache means not built yet. The result counts from 1, which leaves 0 free for an
    // unknown title.
    if (titleCache_.empty())
        MakeTitleCache();
    const auto found = titleIndex_.find(std::string_view(title));
    return found == titleIndex_.end() ? 0 : found->second;
}

void TSLtabCL::DropTitleCache()
{
    // Both go together: GetColumnFromTitleCache tests only titleCache_ but searches titleIndex_.
    titleCache_.clear();
    titleIndex_.clear();
}

// ---- titles and aliases
// Column 0 names no column: reads give the empty text, writes false.

bool TSLtabCL::SetTitle(uint32_t c, const char* title)
{
    if (c == 0)
        return false;
    SetValue(0, c - 1, title);
    DropTitleCache();
    return true;
}

bool TSLtabCL::SetTitle(uint32_t c, const UnicodeString& title)
{
    return SetTitle(c, Tavrel::NarrowName(title).c_str());
}

std::string TSLtabCL::GetTitle(uint32_t c) const
{
    return c == 0 ? std::string() : GetValue(0, c - 1);
}

std::string TSLtabCL::GetAlias(uint32_t c) const
{
    return c == 0 ? std::string() : GetValue(1, c - 1);
}

bool TSLtabCL::SetAlias(uint32_t c, const char* alias)
{
    return c != 0 && SetValue(1, c - 1, alias);
}

bool TSLtabCL::GetTitleList(std::vector<std::string>& titles) const
{
    titles.clear();
    // Columns without a title get an empty entry, so titles[c - 1] always belongs to column c.
    for (uint32_t c = 1; c <= colNum_; ++c)
        titles.push_back(GetValue(0, c - 1));
    return true;
}

uint32_t TSLtabCL::GetColumnFromTitle(const char* title) const
{
    return GetColumnFromTitleCache(title);
}

// ---- cell reads
// Data rows count from 1; row 0 names no data row.

std::string TSLtabCL::GetCell(uint32_t row, uint32_t c) const
{
    if (row == 0 || c == 0)
        return {};
    // Data row 3, column 2 is internal row 4, column 1.
    return GetValue(row + 1, c - 1);
}

std::string TSLtabCL::GetCell(uint32_t row, const char* title) const
{
    const uint32_t c = GetColumnFromTitle(title);
    // An unknown title reads the same as an empty cell.
    return c == 0 ? std::string() : GetCell(row, c);
}

std::string TSLtabCL::GetCell(uint32_t row, const UnicodeString& title) const
{
    return GetCell(row, Tavrel::NarrowName(title).c_str());
}

std::string TSLtabCL::GetCellWithDefault(uint32_t row, const char* title, const char* defaultText) const
{
    std::string text = GetCell(row, title);
    // The default also answers for an unknown title or a row past the end, since both read as
    // empty.
    return text.empty() ? std::string(defaultText) : text;
}

nsLong TSLtabCL::GetCellLong(uint32_t row, uint32_t c) const
{
    return Tavrel::CellLong(GetCell(row, c));
}

nsLong TSLtabCL::GetCellLong(uint32_t row, const char* title) const
{
    return Tavrel::CellLong(GetCell(row, title));
}

nsLong TSLtabCL::GetCellLong(uint32_t row, const UnicodeString& title) const
{
    return Tavrel::CellLong(GetCell(row, title));
}

int32_t TSLtabCL::GetCellLongWithDefault(uint32_t row, const char* title, int32_t defaultValue) const
{
    const nsLong v = GetCellLong(row, title);
    return v.IsNull() ? defaultValue : v.value;
}

nsDouble TSLtabCL::GetCellDouble(uint32_t row, uint32_t c) const
{
    return Tavrel::CellDouble(GetCell(row, c));
}

nsDouble TSLtabCL::GetCellDouble(uint32_t row, const char* title) const
{
    return Tavrel::CellDouble(GetCell(row, title));
}

nsDouble TSLtabCL::GetCellDouble(uint32_t row, const UnicodeString& title) const
{
    return Tavrel::CellDouble(GetCell(row, title));
}

double TSLtabCL::GetCellDoubleWithDefault(uint32_t row, const char* title, double defaultValue) const
{
    const nsDouble v = GetCellDouble(row, title);
    return v.IsNull() ? defaultValue : v.value;
}

uint32_t TSLtabCL::GetCellULONGFromHEX(uint32_t row, const char* title) const
{
    const std::string text = GetCell(row, title);
    // Reading stops at the first character that is no hex digit: "1F" gives 31, and a text with no
    // digits gives 0, as an unknown title does.
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

// ---- cell writes

bool TSLtabCL::SetCell(uint32_t row, uint32_t c, const char* text)
{
    if (row == 0 || c == 0)
        return false;
    // Writing past the end makes the table grow: row 5 in an empty table gives a row count of 5,
    // and rows 1 to 4 read as empty.
    return SetValue(row + 1, c - 1, text);
}

bool TSLtabCL::SetCell(uint32_t row, uint32_t c, const UnicodeString& text)
{
    return SetCell(row, c, ToNarrowString(text).c_str());
}

bool TSLtabCL::SetCell(uint32_t row, const char* title, const char* text)
{
    const uint32_t c = GetColumnFromTitle(title);
    // An unknown title makes no new column; the write is refused.
    return c != 0 && SetCell(row, c, text);
}

bool TSLtabCL::SetCell(uint32_t row, const char* title, const UnicodeString& text)
{
    return SetCell(row, title, ToNarrowString(text).c_str());
}

bool TSLtabCL::SetCell(uint32_t row, const UnicodeString& title, const char* text)
{
    return SetCell(row, Tavrel::NarrowName(title).c_str(), text);
}

bool TSLtabCL::SetCell(uint32_t row, const UnicodeString& title, const UnicodeString& text)
{
    return SetCell(row, Tavrel::NarrowName(title).c_str(), ToNarrowString(text).c_str());
}

bool TSLtabCL::SetCellLong(uint32_t row, const char* title, nsLong v)
{
    return SetCell(row, title, v.ToStrA().c_str());
}

bool TSLtabCL::SetCellLong(uint32_t row, const UnicodeString& title, nsLong v)
{
    return SetCellLong(row, Tavrel::NarrowName(title).c_str(), v);
}

bool TSLtabCL::SetCellLong(uint32_t row, uint32_t c, nsLong v)
{
    return SetCell(row, c, v.ToStrA().c_str());
}

bool TSLtabCL::SetCellDouble(uint32_t row, const char* title, nsDouble v, int decimals)
{
    const uint32_t c = GetColumnFromTitle(title);
    if (c == 0)
        return false;
    return SetCell(row, c, DoubleCellText(v, decimals).c_str());
}

std::string TSLtabCL::DoubleCellText(const nsDouble& v, int decimals)
{
    if (v.IsNull())
        return {};
    std::string text = FixedPointText(v.value, decimals);
    // Zeros are cut only behind a decimal point: "2.500" becomes "2.5" and "3.000" becomes "3",
    // while "100" must keep its zeros.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

bool TSLtabCL::SetCellDouble(uint32_t row, const UnicodeString& title, nsDouble v, int decimals)
{
    return SetCellDouble(row, Tavrel::NarrowName(title).c_str(), v, decimals);
}

bool TSLtabCL::SetCellULONGToHEX(uint32_t row, const char* title, uint32_t v, int width)
{
    const uint32_t c = GetColumnFromTitle(title);
    if (c == 0)
        return false;
    // The first call only measures. width is a minimum: 255 with width 4 gives "00ff", and a
    // longer number is not cut.
    const int length = std::snprintf(nullptr, 0, "%0*x", width, v);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%0*x", width, v);
    // Takes off the zero byte for which snprintf needed room.
    text.pop_back();
    return SetCell(row, c, text.c_str());
}

// ---- rows

bool TSLtabCL::DeleteRow(uint32_t row)
{
    if (rowNum_ < 3 || row == 0 || row > GetRowNum())
        return false;
    const uint32_t r = row + 1;
    for (uint32_t c = 0; c < colNum_; ++c) {
        store_.FreeMem(cells_.Get(r, c));
        // The emptied row stays in cells_ beyond the end. With its handles at 0, a row added there
        // later does not free these texts again.
        cells_.Set(r, c, 0);
    }
    // The emptied row travels to the end through the row map; no text moves.
    for (uint32_t next = r + 1; next < rowNum_; ++next)
        cells_.SwapRow(next, next - 1);
    // With 4 data rows, deleting row 2 swaps internal rows 3 and 4, then 4 and 5; the empty row
    // ends at 5, just outside the new count.
    --rowNum_;
    return true;
}

bool TSLtabCL::SwapRow(uint32_t a, uint32_t b)
{
    if (a == 0 || b == 0 || a > GetRowNum() || b > GetRowNum())
        return false;
    if (a == b)
        return true;
    cells_.SwapRow(a + 1, b + 1);
    // During a sort the keys are found by row number, so they must move with their rows.
    if (!sortKeys_.empty())
        std::swap(sortKeys_[a], sortKeys_[b]);
    return true;
}

void TSLtabCL::Clear()
{
    std::vector<std::string> titles;
    // The titles are copied out before the store is emptied and then set again. Aliases and data
    // rows are lost.
    GetTitleList(titles);
    store_.Clear();
    cells_.Clear();
    rowNum_ = 0;
    colNum_ = 0;
    DropTitleCache();
    for (uint32_t c = 1; c <= titles.size(); ++c)
        SetTitle(c, titles[c - 1].c_str());
}

// Unlike Clear, this drops the titles and with them the columns.
void TSLtabCL::ClearAll()
{
    store_.Clear();
    cells_.Clear();
    rowNum_ = 0;
    colNum_ = 0;
    DropTitleCache();
}

// ---- sorting and searching

bool TSLtabCL::Sort(const char* title)
{
    const uint32_t c = GetColumnFromTitle(title);
    if (c == 0)
        return false;
    sortKeys_.clear();
    // One key for each data row; entry 0 stays unused because rows count from 1.
    sortKeys_.resize(GetRowNum() + 1);
    QuickSort(c, 1, GetRowNum());
    // Stale keys would mislead later comparisons and swaps; an empty list makes SortFunc read the
    // cells again.
    sortKeys_.clear();
    return true;
}

// Sorts count rows from first on; equal rows may change their order. For 5 1 3 4 2 the pivot 3
// goes to the front (3 1 5 4 2), the smaller ones gather behind it (3 1 2 4 5), and it is swapped
// into its place (2 1 3 4 5). Rows 1 and 2 are then sorted by recursion, rows 4 and 5 by the next
// pass of the loop.
void TSLtabCL::QuickSort(uint32_t c, uint32_t first, uint32_t count)
{
    while (count > 1) {
        if (count == 2) {
            if (SortFunc(c, first, first + 1) > 0)
                SwapRow(first, first + 1);
            return;
        }
        // Taking the middle row keeps a table that is already sorted from splitting into nothing
        // and the rest each time.
        SwapRow(first + count / 2, first); // the middle row is the pivot
        uint32_t i = first;
        uint32_t k = 0;
        for (uint32_t j = 1; j < count; ++j) {
            // Rows first + 1 to i are the ones found smaller than the pivot, k of them.
            if (SortFunc(c, first + j, first) < 0) {
                ++i;
                ++k;
                if (first + j != i)
                    SwapRow(first + j, i);
            }
        }
        if (first != i)
            SwapRow(first, i);
        QuickSort(c, first, k);
        first = i + 1;
        count = count - k - 1;
    }
}

// Compares bytes, not numbers: "10" comes before "9".
int TSLtabCL::SortFunc(uint32_t c, uint32_t rowA, uint32_t rowB)
{
    if (sortKeys_.empty())
        return std::strcmp(GetCell(rowA, c).c_str(), GetCell(rowB, c).c_str());
    // Each row's key is read from the store once per sort.
    for (const uint32_t row : {rowA, rowB}) {
        TSMemUnitCL& key = sortKeys_[row];
        // A length of 0 means not read yet. The zero byte is counted, so even an empty text is
        // read only once.
        if (key.Length() == 0) {
            const std::string text = GetCell(row, c);
            std::memcpy(key.Prepare(static_cast<int32_t>(text.size() + 1)), text.c_str(), text.size() + 1);
        }
    }
    return std::strcmp(sortKeys_[rowA].Data(), sortKeys_[rowB].Data());
}

int TSLtabCL::SrchFunc(uint32_t c, uint32_t row, const char* key)
{
    // Positive when key belongs after the row, which sends the search in ExtractRow to the higher
    // rows.
    return std::strcmp(key, GetCell(row, c).c_str());
}

// Finds the run of rows equal to key: for a b b b c and the key b, halving hits row 3, and
// stepping outwards gives first 2 and last 4. Without a match first and last keep their values.
bool TSLtabCL::ExtractRow(uint32_t& first, uint32_t& last, const char* title, const char* key)
{
    const uint32_t c = GetColumnFromTitle(title);
    const uint32_t rows = GetRowNum();
    if (c == 0 || rows == 0 || colNum_ == 0)
        return false;
    // Signed and wider than a row number, so that hi can fall to 0 when the key comes before row
    // 1.
    int64_t lo = 1;
    int64_t hi = rows;
    uint32_t found = 0;
    while (lo <= hi) {
        const auto mid = static_cast<uint32_t>((lo + hi) / 2);
        const int f = SrchFunc(c, mid, key);
        if (f > 0)
            lo = mid + 1;
        else if (f < 0)
            hi = static_cast<int64_t>(mid) - 1;
        else {
            found = mid;
            break;
        }
    }
    if (found == 0)
        return false;
    first = found;
    while (first > 1 && SrchFunc(c, first - 1, key) == 0)
        --first;
    last = first;
    while (last < rows && SrchFunc(c, last + 1, key) == 0)
        ++last;
    return true;
}

// dst must be another table, since it is cleared before the rows are read. When nothing matches it
// is left as it was.
bool TSLtabCL::ExtractLtab(TSLtabCL& dst, const char* title, const char* key)
{
    uint32_t first = 0;
    uint32_t last = 0;
    if (!ExtractRow(first, last, title, key) || colNum_ == 0)
        return false;
    dst.Clear();
    // Titles are copied, aliases are not.
    for (uint32_t c = 1; c <= colNum_; ++c)
        dst.SetTitle(c, GetTitle(c).c_str());
    for (uint32_t row = first; row <= last; ++row) {
        // Rows are numbered anew: rows 4 to 6 become 1 to 3.
        for (uint32_t c = 1; c <= colNum_; ++c)
            dst.SetCell(row - first + 1, c, GetCell(row, c).c_str());
    }
    return true;
}

void SetTitledRow(TSLtabCL& table, std::span<const UnicodeString* const> titles, std::span<const UnicodeString> texts)
{
    // Old columns must go as well, or their titles would stay beside the new ones.
    table.ClearAll();
    // The title pointers must not be null. With no texts the table has titles but no data row.
    for (uint32_t c = 1; c <= titles.size(); ++c)
        table.SetTitle(c, *titles[c - 1]);
    for (uint32_t c = 1; c <= texts.size(); ++c)
        table.SetCell(1, c, texts[c - 1]);
}
