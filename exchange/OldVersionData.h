#pragma once
// The readers of the free edition's data: its stock and sales rows, kept in the folder
// DATA of its installation as CSV text ("STOCKD.CSV", "SALESD.CSV") or as the same text
// with every byte complemented ("STOCKD.DAT", "SALESD.DAT"), and its goods-number parts
// in SYSTEM_SETTING. Nothing here writes to a project.
#include "foundation/nsNumber.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/UnicodeString.h"

#include <vector>

class TSLtabCL;

namespace Tavrel12 {

// One old stock row; a new record has empty texts and unset numbers.
class ClsStockData12 {
public:
    UnicodeString 品番;
    UnicodeString 商品名;
    UnicodeString 商品説明; // line breaks as CR LF
    nsDouble 仕入;
    nsDouble 仕入税;
    nsDouble 加工費;
    nsDouble 予備; // never read: the old files hold no fourth amount
    nsDouble 原価;
    nsLong 仕入個数;
    UnicodeString 仕入日;
    UnicodeString 写真; // a file name of the old photo folder
    UnicodeString 備考;
    nsLong 棚卸;

    [[nodiscard]] bool GetStockingDay(int* y, int* m, int* d) const;
    [[nodiscard]] static bool DivideTimeString(const UnicodeString& text, int* y, int* m, int* d);
};

// One old sales row: the old file holds no quantity.
class ClsSalesData12 {
public:
    AnsiString 品番;
    nsDouble 金額１; // never read
    nsDouble 販売価格;
    nsDouble 金額３; // never read
    nsDouble 振込金額;
    UnicodeString 販売日;
    nsDouble 粗利;

    [[nodiscard]] bool GetSalesDay(int* y, int* m, int* d) const;
};

class ClsStockDataList12 {
public:
    // Reads the goods-number parts: the symbol part, or "00" and 0 when it is empty.
    ClsStockDataList12();
    // Writes both parts back.
    ~ClsStockDataList12();
    ClsStockDataList12(const ClsStockDataList12&) = delete;
    ClsStockDataList12& operator=(const ClsStockDataList12&) = delete;

    static UnicodeString GetStockDataFilePath(const UnicodeString& folder, bool dat);
    // Replaces the rows by those of the old stock file (the CSV when present, else the
    // .DAT). False, with no rows, when neither file is there or the chosen one cannot be
    // read whole.
    [[nodiscard]] bool Load(const UnicodeString& folder);
    // The next goods number no loaded row uses after the serial part, up to 9999; "" and
    // 0 when there is none.
    void GetLatestGoodsTurn(AnsiString& symbol, int& number) const;
    void SetLastGoodsTurn(const AnsiString& symbol, int number);
    // Copies of the rows with that goods number; true when there is at least one.
    [[nodiscard]] bool GetStockDataFromGoodsTurnPart(const UnicodeString& text, std::vector<ClsStockData12>& rows) const;

    AnsiString SymbolPart() const { return symbolPart_; }
    int SerialPart() const { return serialPart_; }
    std::vector<ClsStockData12> Rows;

private:
    AnsiString symbolPart_;
    int serialPart_ = 0;
};

class ClsSalesDataList12 : public std::vector<ClsSalesData12> {
public:
    static UnicodeString GetSalesDataFilePath(const UnicodeString& folder, bool dat);
    // As the stock list's Load, from "SALESD.CSV" or "SALESD.DAT".
    [[nodiscard]] bool Load(const UnicodeString& folder);
};

// Reads the CSV file, or, when it is missing, the complemented file through a private
// temporary copy that is removed again on every road. False when neither file is there, a
// copy cannot be made whole or the text cannot be read.
[[nodiscard]] bool ReadOldDataFile(const UnicodeString& csvPath, const UnicodeString& datPath, TSLtabCL& table);

// "%04d/%02d/%02d".
AnsiString ConstructDateString(int y, int m, int d);
[[nodiscard]] bool DivideTimeString(const UnicodeString& text, int* y, int* m, int* d);

} // namespace Tavrel12
