#pragma once
// The free edition's column tables: the stock and sales files name their columns by these
// column names, so the readers find each column by its entry here.

namespace Tavrel12 {

// One column: its id (the entry's index), display order (-1: not shown), column name,
// title, data type (1 number, 2 text, 3 date) and width.
struct FldStru12 {
    int FieldID;
    int DispOrder;
    const char16_t* FieldName;
    const char16_t* DispName;
    int DataType;
    int Width;
};

// The ids of the stock and sales columns.
enum DFldDef12 {
    d12GoodsTurn,     // 品番
    d12TradeName,     // 商品名
    d12Explanation,   // 商品説明
    d12Count,         // 数
    d12Expense,       // 経費
    d12ExpenseTax,    // 経費税
    d12Purchase,      // 仕入
    d12PurchaseTax,   // 仕入税
    d12Processing,    // 加工費
    d12Certificate,   // 鑑別書
    d12Cost,          // 原価
    d12StockAmount,   // 在庫金額
    d12PurchaseDate,  // 仕入日
    d12SalesPrice,    // 販売価格
    d12Transfer,      // 振込金額
    d12SalesDate,     // 販売日
    d12GrossProfit,   // 粗利
    d12Photo,         // 写真
    d12Remarks,       // 備考
    d12PurchaseCount, // 仕入個数
    d12Inventory,     // 棚卸
};

inline constexpr int kDSets12Count = 21;
inline constexpr int kCSets12Count = 7;

// The stock and sales columns, in id order.
extern const FldStru12 DSets[kDSets12Count];
// The expense columns, kept beside them; no reader uses them.
extern const FldStru12 CSets[kCSets12Count];

} // namespace Tavrel12
