#pragma once
// Returning a column-settings table to the installation settings: the table's rows are
// replaced by one row per column; the project's data tables are not touched.
namespace Tavrel {

// True when the new rows were committed; false leaves the table's old rows.
[[nodiscard]] bool ReinitShipmentTable();     // 出庫表示設定
[[nodiscard]] bool ReinitWarehousingTable();  // 表示設定
[[nodiscard]] bool ReinitGoodsMasterTable();  // 商品マスタ表示設定

} // namespace Tavrel
