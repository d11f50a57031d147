#include "model/ColumnSettingsLoad.h"

#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "model/ColumnSettings.h"
#include "model/DisplaySettingsReset.h"

namespace Tavrel {

namespace {

struct TableLoad {
    int (*read)(bool);
    bool (*reset)();
    const char16_t* question;
    const char16_t* reason;
};

TableLoad LoadOf(ColumnSettingsTable table)
{
    switch (table) {
    case ColumnSettingsTable::Shipment:
        return {ReadOSets, ReinitShipmentTable,
                u"「出庫表示設定」のデータに不整合があります。\nインストール時の設定に戻しますか(出庫データは保持されます)\n"
                u"いいえの場合はTavrelを終了します。",
                u"DBテーブル読み込み失敗(出庫表示設定)"};
    case ColumnSettingsTable::Stock:
        return {ReadDSets, ReinitWarehousingTable,
                u"「表示設定」のデータに不整合があります。\nインストール時の設定に戻しますか(在庫情報データは保持されます)\n"
                u"いいえの場合はTavrelを終了します。",
                u"DBテーブル読み込み失敗(表示設定)"};
    case ColumnSettingsTable::GoodsMaster:
        break;
    }
    return {ReadGSets, ReinitGoodsMasterTable,
            u"「商品マスタ表示設定」のデータに不整合があります。\nインストール時の設定に戻しますか(商品マスタデータは保持されます)\n"
            u"いいえの場合はTavrelを終了します。",
            u"DBテーブル読み込み失敗(商品マスタ表示設定)"};
}

} // namespace

std::optional<int> LoadColumnSettings(ColumnSettingsTable table, UnicodeString& reason)
{
    const TableLoad load = LoadOf(table);
    int result = load.read(false);
    if (result >= 0)
        return result;
    // The question has no arguments: a "%" in it must stay a plain character.
    if (nsLib::YesNoMsgBox(nullptr, u"%s", load.question) != 0) {
        reason = UnicodeString::fromUtf16(load.reason);
        return std::nullopt;
    }
    // While the question was open another copy may have reset the table, and its person
    // changed the columns since: the table is read again under the lock and reset only
    // while it is still inconsistent. A reset that fails leaves the defaults to stand in.
    static_cast<void>(WriteInTransaction(DB, [&load] { return load.read(false) >= 0 || load.reset(); }));
    result = load.read(false);
    if (result < 0)
        result = load.read(true);
    return result;
}

} // namespace Tavrel
