#pragma once
// STAND-IN until the stock row record is built: the fields of one 在庫データ row that
// the goods master copies, named after their columns as the full record names them.
// The full record replaces this file.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

class ClsStockData {
public:
    UnicodeString 商品ID;
    UnicodeString 品番;
    UnicodeString 商品名;
    UnicodeString 商品説明;
    nsDouble 仕入;
    nsDouble 仕入税;
    UnicodeString 単位;
    UnicodeString 写真１;
    UnicodeString 写真２;
    UnicodeString 写真３;
    UnicodeString 備考;
    UnicodeString URL;
    nsDouble 予定価格;
    UnicodeString 追加１;
    UnicodeString 追加２;
    UnicodeString 追加３;
    UnicodeString 追加４;
    UnicodeString 保管場所;
    UnicodeString 担当者;
    UnicodeString 仕入先;
};
