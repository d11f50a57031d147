#pragma once
// One folder of a folder set in memory, a row of 在庫フォルダ; copied by value.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

class ClsStockFolderData {
public:
    nsLong ID;             // フォルダＩＤ
    UnicodeString NAME;    // 名称
    nsLong PARENT;         // the parent folder's ID
    nsLong RANK;           // position in the set's depth-first walk
    nsLong OPEN;           // 1 when the folder's node was expanded
    UnicodeString VIRTUAL; // search ID of a virtual folder's condition; empty for a real folder
    UnicodeString FSID;    // the folder set
};
