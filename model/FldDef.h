#pragma once
// Column definitions of the three configurable grids: the stock list (40 columns), the
// warehousing and shipment history (28) and the goods master list (19); their default
// tables, the working copies and two small records built from them.
#include "model/FixedText.h"
#include "platform/vcl/UnicodeString.h"

#include <QStringView>

#include <cstdint>
#include <vector>

inline constexpr int kFldNameUnits = 128; // terminator included

enum DFldDataType : std::int32_t { dftText = 1, dftNumber = 3, dftDate = 7, dftPhoto = 8 };

// One column definition, copied by value.
struct DFldStru {
    std::int32_t FieldID = 0;  // the entry's index in its table
    std::int32_t DispRank = 0; // 1-based (stock list, history) or 0-based (goods master)
    bool IsDisp = false;
    std::int32_t GridCol = 0;  // grid column showing it, -1 hidden; computed, never stored
    char16_t FieldName[kFldNameUnits] = {}; // the database column or value behind it
    char16_t DispName[kFldNameUnits] = {};  // the title shown and used in messages
    std::int32_t DataType = 0; // DFldDataType
    std::int32_t Width = 0;
    std::int32_t DefWidth = 0;

    constexpr DFldStru() = default;
    // An installation default: both names the same, the default width the width.
    constexpr DFldStru(std::int32_t id, const char16_t* name, std::int32_t dataType, bool disp,
                       std::int32_t rank, std::int32_t width)
        : FieldID(id), DispRank(rank), IsDisp(disp), DataType(dataType), Width(width), DefWidth(width)
    {
        for (int i = 0; i < kFldNameUnits - 1 && name[i] != u'\0'; ++i)
            FieldName[i] = DispName[i] = name[i];
    }

    void CopyMe(const DFldStru& src);

    void SetFieldName(QStringView name) { Tavrel::StoreFixedText(FieldName, name); }
    void SetDispName(QStringView name) { Tavrel::StoreFixedText(DispName, name); }
    UnicodeString GetFieldName() const { return Tavrel::FixedTextString(FieldName); }
    UnicodeString GetDispName() const { return Tavrel::FixedTextString(DispName); }
};

// Stock-list column ids.
enum DFldDef : std::int32_t {
    dfSerialNumber,     // 通し番号
    dfInventory,        // 棚卸
    dfGoodsTurn,        // 品番
    dfGoodsID,          // 商品ID
    dfStockPlace,       // 保管場所
    dfSupplier,         // 仕入先
    dfChargePerson,     // 担当者
    dfTradeName,        // 商品名
    dfExplanation,      // 商品説明
    dfURL,              // URL
    dfRemarks,          // 備考
    dfPurchaseCount,    // 仕入個数
    dfOrderPoint,       // 発注点
    dfOrderQuantity,    // 発注量
    dfStockCount,       // 在庫数
    dfUnit,             // 単位
    dfShipmentCount,    // 出庫数
    dfPurchase,         // 仕入
    dfPurchaseTax,      // 仕入税
    dfExpense1,         // 経費１
    dfExpense2,         // 経費２
    dfCost,             // 原価
    dfStockAmount,      // 在庫金額
    dfPlannedPrice,     // 予定価格
    dfPurchaseDate,     // 仕入日
    dfFirstPurchaseDate, // 初回仕入日
    dfSalesPrice,       // 販売価格
    dfFee,              // 手数料
    dfTransferAmount,   // 振込金額
    dfShipmentExpense,  // 出庫経費
    dfGrossProfit,      // 粗利
    dfShipmentAmount,   // 出庫金額
    dfProfitRatio,      // 利益率(%)
    dfAddition1,        // 追加１
    dfAddition2,        // 追加２
    dfAddition3,        // 追加３
    dfAddition4,        // 追加４
    dfPhoto1,           // 写真１
    dfPhoto2,           // 写真２
    dfPhoto3,           // 写真３
};

// Warehousing and shipment history column ids.
enum OFldDef : std::int32_t {
    ofSerialNumber,     // 通し番号
    ofKind,             // 種別
    ofSupplier,         // 仕入先
    ofShipmentName,     // 出庫先
    ofChargePerson,     // 担当者
    ofShipmentDetail,   // 出庫先詳細
    ofShipmentCount,    // 出庫数
    ofWarehousingCount, // 入庫数
    ofStockCount,       // 在庫数
    ofCost,             // 原価
    ofWarehousingAmount, // 入庫金額
    ofShipmentAmount,   // 出庫金額
    ofSalesPrice,       // 販売価格
    ofFee,              // 手数料
    ofTransferAmount,   // 振込金額
    ofShipmentExpense,  // 出庫経費
    ofPurchaseDate,     // 仕入日
    ofSalesDate,        // 販売日
    ofGrossProfit,      // 粗利
    ofZipCode,          // 郵便番号
    ofAddress,          // 住所
    ofAddress2,         // 住所２
    ofPhone,            // 電話番号
    ofFax,              // FAX番号
    ofMail,             // メール
    ofRemarks,          // 備考
    ofAddition1,        // 追加１
    ofAddition2,        // 追加２
};

inline constexpr int kDSetsCount = 40;
inline constexpr int kOSetsCount = 28;
inline constexpr int kGSetsCount = 19;

// Installation defaults.
extern const DFldStru DSetsMaster[kDSetsCount];
extern const DFldStru OSetsMaster[kOSetsCount];
extern const DFldStru GSetsMaster[kGSetsCount];

// Working copies, filled from the defaults and the project's settings tables; once
// filled they hold exactly 40, 28 and 19 entries in id order.
extern std::vector<DFldStru> DSets;
extern std::vector<DFldStru> OSets;
extern std::vector<DFldStru> GSets;

// One column of a list print, built from a column definition by the print settings.
struct StockListPrintStru {
    bool IsPrint = false;
    std::int32_t FieldID = 0;  // the definition's FieldID
    std::int32_t DataType = 0; // the definition's DataType
    UnicodeString FieldName;
    UnicodeString DispName;    // the printed heading
    std::int32_t Width = 0;    // print width
    std::int32_t PrintWidth = 0; // the width printed, as the report fits the table to the page
};

// One row to insert into a display-settings table; a row whose Disp is -1 ends a list.
struct ClsShipmentDisp {
    ClsShipmentDisp(QStringView item, QStringView dispName, int disp, int rank, int width)
        : Item(item.toString()), DispName(dispName.toString()), Disp(disp), Rank(rank), Width(width)
    {
    }

    UnicodeString Item;     // 項目
    UnicodeString DispName; // 表示名称
    std::int32_t Disp;      // 表示
    std::int32_t Rank;      // 表示順位
    std::int32_t Width;     // 表示幅
};
