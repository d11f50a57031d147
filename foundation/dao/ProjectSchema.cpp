/*
 * Describes a project database as a table of tables and columns, each stamped with the schema
 * version that brought it, and answers questions about any version by filtering on those stamps.
 * MakeTables builds the description once, and Tables hands out that one shared list, so pointers
 * into it stay valid. The lookups and the SQL builder read from it, and CreateTablesAt runs the
 * built statements against a database and checks the result. Changing a version number here
 * changes what an older database is said to look like, not how it is upgraded.
 */
#include "foundation/dao/ProjectSchema.h"

#include "foundation/dao/nsDAO.h"

#include <QStringList>

namespace ProjectSchema {

namespace {

// The declared types are pasted unchanged into the SQL. Spellings such as INTEGER and Integer, or
// VarChar and VARCHAR, both occur below and mean the same, since SQL type names ignore case.
constexpr const char16_t* kText255 = u"VarChar(255)";
constexpr const char16_t* kMoney = u"MONEY";
constexpr const char16_t* kInteger = u"INTEGER";

// The layout shared by the three display-settings tables.
std::vector<Column> DisplaySettingColumns(int since)
{
    // The same five columns carry whichever version the caller passes, so the layout of one table
    // cannot change without changing the others.
    return {
        {u"項目", u"VarChar(50)", since},   {u"表示名称", u"VarChar(50)", since}, {u"表示", u"Integer", since},
        {u"表示順位", u"Integer", since}, {u"表示幅", u"Integer", since},
    };
}

// The saved search conditions: every column VarChar(255) and created with the table,
// except those that older tables lacked.
std::vector<Column> SearchConditionTableColumns()
{
    // The order matters: it becomes the column order of the created table and of
    // SearchConditionColumns. The loop below gives the names their type and version, so a name
    // added here without a case of its own counts as present since version 24.
    static const char16_t* const names[] = {
        u"検索ID",         u"棚卸",           u"品番",           u"通し番号下限",   u"通し番号上限",
        u"商品ID",         u"商品名",         u"商品説明",       u"下限_仕入",      u"上限_仕入",
        u"下限_原価",      u"上限_原価",      u"下限_予定価格",  u"上限_予定価格",  u"下限_仕入日",
        u"上限_仕入日",    u"下限_初回仕入日", u"上限_初回仕入日", u"URL",           u"備考",
        u"追加１",         u"追加２",         u"追加３",         u"追加４",         u"保管場所",
        u"担当者",         u"仕入数下限",     u"仕入数上限",     u"仕入れ税下限",   u"仕入れ税上限",
        u"経費１下限",     u"経費１上限",     u"経費２下限",     u"経費２上限",     u"在庫数下限",
        u"在庫数上限",     u"出庫数下限",     u"出庫数上限",     u"在庫金額下限",   u"在庫金額上限",
        u"販売価格下限",   u"販売価格上限",   u"手数料下限",     u"手数料上限",     u"振込金額下限",
        u"振込金額上限",   u"粗利下限",       u"粗利上限",       u"出庫経費下限",   u"出庫経費上限",
        u"出庫先",         u"販売日下限",     u"販売日上限",     u"発注点チェック", u"発注点下限",
        u"発注点上限",     u"発注量下限",     u"発注量上限",     u"仕入先",
    };
    std::vector<Column> columns;
    for (const char16_t* name : names) {
        // A QStringView makes the comparisons below compare text; comparing the raw pointers would
        // compare addresses.
        const QStringView n(name);
        // Version 24 has 54 of the 59 names: the five singled out here came in 30, 39 and 42.
        if (n == u"検索ID")
            columns.push_back({name, u"VarChar(64)", 30});
        else if (n == u"通し番号下限" || n == u"通し番号上限")
            columns.push_back({name, u"VARCHAR(255)", 39});
        else if (n == u"追加３" || n == u"追加４")
            columns.push_back({name, u"VarChar(50)", 42});
        else
            columns.push_back({name, kText255, 24});
    }
    // Kept out of the array because SearchConditionColumns leaves this column out. It brings the
    // table to 60 columns at the current version.
    columns.push_back({u"検索名称１５２１", kText255, 35});
    return columns;
}

// Entries are positional: name, first version, version of removal, columns. The 0 for a current
// table must be written out because the columns follow it. No column may be older than its table,
// or the version filters would describe it wrongly.
std::vector<Table> MakeTables()
{
    std::vector<Table> t;
    // Not a base table: a database described at version 0 has no VERSION table, which
    // ReadDataBaseVersion reports as no version.
    t.push_back({u"VERSION", 1, 0, {{u"VERSION", kInteger, 1}}});
    // Columns stand in the order a newly created table gets them, not by age. 通し番号 leads the list
    // but dates from version 39, so a table created at version 38 starts with 棚卸.
    t.push_back({u"在庫データ",
                 0,
                 0,
                 {
                     {u"通し番号", kInteger, 39},     {u"棚卸", kInteger, 0},
                     {u"品番", u"VarChar(32)", 0},     {u"商品ID", u"VarChar(64)", 1},
                     {u"保管場所", u"VarChar(64)", 6}, {u"仕入先", u"VarChar(50)", 43},
                     {u"担当者", kText255, 12},        {u"商品名", kText255, 0},
                     {u"商品説明", u"Memo", 0},        {u"URL", kText255, 0},
                     {u"備考", kText255, 0},           {u"仕入個数", kMoney, 0},
                     {u"発注点", kMoney, 20},          {u"発注量", kMoney, 20},
                     {u"在庫数", kMoney, 0},           {u"単位", u"VarChar(16)", 33},
                     {u"出庫数", kMoney, 0},           {u"仕入", kMoney, 0},
                     {u"仕入税", kMoney, 0},           {u"経費１", kMoney, 0},
                     {u"経費２", kMoney, 0},           {u"原価", kMoney, 0},
                     {u"在庫金額", kMoney, 0},         {u"予定価格", kMoney, 10},
                     {u"仕入日", u"VarChar(50)", 0},   {u"初回仕入日", u"VarChar(50)", 18},
                     {u"販売価格", kMoney, 0},         {u"手数料", kMoney, 0},
                     {u"振込金額", kMoney, 0},         {u"出庫経費", kMoney, 0},
                     {u"粗利", kMoney, 0},             {u"追加１", kText255, 5},
                     {u"追加２", kText255, 5},         {u"追加３", u"VarChar(50)", 42},
                     {u"追加４", u"VarChar(50)", 42},  {u"写真１", kText255, 0},
                     {u"写真２", kText255, 0},         {u"写真３", kText255, 0},
                     {u"フォルダＩＤ", kInteger, 0},   {u"群体", kInteger, 41},
                 }});
    // Types and versions belong to a column within its table, not to its name: 追加１ is VarChar(50)
    // from version 42 here, but VarChar(255) from version 5 in 在庫データ.
    t.push_back({u"販売データ",
                 0,
                 0,
                 {
                     {u"品番", u"VarChar(50)", 0},     {u"ID", u"VarChar(50)", 0},
                     {u"出庫数", kMoney, 0},           {u"出庫経費", kMoney, 0},
                     {u"販売価格", kMoney, 0},         {u"手数料", kMoney, 0},
                     {u"振込金額", kMoney, 0},         {u"販売日", u"VarChar(50)", 0},
                     {u"時刻", u"VarChar(50)", 41},    {u"粗利", kMoney, 0},
                     {u"出庫先", kText255, 0},         {u"担当者", kText255, 12},
                     {u"出庫情報", u"Memo", 0},        {u"郵便番号", kText255, 7},
                     {u"住所", kText255, 7},           {u"住所２", kText255, 9},
                     {u"電話番号", u"VarChar(64)", 7}, {u"FAX番号", u"VarChar(64)", 7},
                     {u"メール", kText255, 7},         {u"備考", kText255, 7},
                     {u"種別", kInteger, 39},          {u"通し番号", kInteger, 39},
                     {u"追加１", u"VarChar(50)", 42},  {u"追加２", u"VarChar(50)", 42},
                 }});
    // Grew in stages: six columns at version 2, a seventh at 13, twelve in all at 38 and fifteen
    // from 39.
    t.push_back({u"入庫履歴",
                 2,
                 0,
                 {
                     {u"ID", u"VarChar(50)", 2},
                     {u"品番", u"VarChar(50)", 2},
                     {u"入庫先", u"VarChar(128)", 2},
                     {u"入庫数", kMoney, 2},
                     {u"日付", u"VarChar(50)", 2},
                     {u"時刻", u"VarChar(50)", 2},
                     {u"担当者", kText255, 13},
                     {u"仕入", kMoney, 38},
                     {u"仕入税", kMoney, 38},
                     {u"経費１", kMoney, 38},
                     {u"経費２", kMoney, 38},
                     {u"原価", kMoney, 38},
                     {u"種別", kInteger, 39},
                     {u"通し番号", kInteger, 39},
                     {u"粗利", kMoney, 39},
                 }});
    // Came in version 41 together with the column 群体 of 在庫データ.
    t.push_back({u"群体マスタ",
                 41,
                 0,
                 {{u"親品番", u"VarChar(50)", 41},
                  {u"子品番", u"VarChar(50)", 41},
                  {u"個数", kMoney, 41},
                  {u"順位", kInteger, 41}}});
    // Shares many columns with 在庫データ, but some reached this table later: 保管場所 dates from 18 here
    // and from 6 there, 担当者 from 18 here and from 12 there.
    t.push_back({u"商品マスタ",
                 1,
                 0,
                 {
                     {u"商品ID", u"VarChar(64)", 1},   {u"商品名", kText255, 1},
                     {u"商品説明", u"Memo", 1},        {u"URL", kText255, 1},
                     {u"備考", kText255, 1},           {u"仕入", kMoney, 1},
                     {u"仕入税", kMoney, 1},           {u"写真１", kText255, 1},
                     {u"写真２", kText255, 1},         {u"写真３", kText255, 1},
                     {u"予定価格", kMoney, 10},        {u"追加１", kText255, 18},
                     {u"追加２", kText255, 18},        {u"担当者", kText255, 18},
                     {u"保管場所", u"VarChar(64)", 18}, {u"単位", u"VarChar(16)", 33},
                     {u"追加３", u"VarChar(50)", 42},  {u"追加４", u"VarChar(50)", 42},
                     {u"仕入先", u"VarChar(50)", 43},
                 }});
    t.push_back({u"保管場所マスタ", 6, 0, {{u"順位", u"Integer", 6}, {u"保管場所", u"VarChar(64)", 6}}});
    t.push_back({u"担当者マスタ",
                 12,
                 0,
                 {{u"順位", u"Integer", 12}, {u"担当者", kText255, 12}, {u"KEYSTR", u"VARCHAR(50)", 39}}});
    // Declared 255 wide, while the 仕入先 columns of 在庫データ and 商品マスタ, which came only in version 43,
    // are declared 50 wide.
    t.push_back({u"仕入先マスタ", 14, 0, {{u"順位", u"Integer", 14}, {u"仕入先", kText255, 14}}});
    t.push_back({u"出庫先マスタ", 32, 0, {{u"順位", u"Integer", 32}, {u"出庫先", kText255, 32}}});
    t.push_back({u"単位マスタ", 33, 0, {{u"順位", u"Integer", 33}, {u"単位", u"VarChar(16)", 33}}});
    // Arrived in version 39 along with the 通し番号 columns of 在庫データ, 販売データ and 入庫履歴 and the matching
    // bounds in the search conditions.
    t.push_back({u"通し番号テーブル", 39, 0, {{u"ID", u"VarChar(50)", 39}, {u"番号", kInteger, 39}}});
    // FSID dates from version 29, the version that brought フォルダセット, where a column of the same
    // name and type stands.
    t.push_back({u"在庫フォルダ",
                 0,
                 0,
                 {
                     {u"フォルダＩＤ", kInteger, 0},
                     {u"名称", kText255, 0},
                     {u"PARENT", kInteger, 2},
                     {u"RANK", kInteger, 2},
                     {u"OPEN", kInteger, 24},
                     {u"VIRTUAL", u"VarChar(50)", 24},
                     {u"FSID", u"VarChar(64)", 29},
                 }});
    t.push_back({u"フォルダセット",
                 29,
                 0,
                 {{u"FSID", u"VarChar(64)", 29},
                  {u"RANK", kInteger, 29},
                  {u"NAME", kText255, 29},
                  {u"FOLDERID", kInteger, 29}}});
    t.push_back({u"ユーザ",
                 26,
                 0,
                 {{u"USER", u"VarChar(64)", 26},
                  {u"PASS", u"VarChar(64)", 26},
                  {u"TYPE", kInteger, 39},
                  {u"KEYSTR", u"VARCHAR(50)", 39}}});
    t.push_back({u"入力対象",
                 29,
                 0,
                 {{u"FORM_NAME", u"VARCHAR(64)", 29},
                  {u"CTRL_NAME", u"VARCHAR(64)", 29},
                  {u"INPUT_NG", kInteger, 29}}});
    t.push_back({u"データ入力", 0, 0, {{u"KEY", kText255, 0}, {u"VALUE", kText255, 0}, {u"RANK", u"VarChar(50)", 0}}});
    t.push_back({u"表示設定", 0, 0, DisplaySettingColumns(0)});
    t.push_back({u"出庫表示設定", 0, 0, DisplaySettingColumns(0)});
    // Unlike the other two display-settings tables, this one is no base table and starts at
    // version 14.
    t.push_back({u"商品マスタ表示設定", 14, 0, DisplaySettingColumns(14)});
    t.push_back({u"検索条件マスタ", 24, 0, SearchConditionTableColumns()});
    t.push_back({u"取込パターンマスタ",
                 29,
                 0,
                 {{u"ID", u"VARCHAR(64)", 29},
                  {u"FORM_NAME", u"VARCHAR(64)", 29},
                  {u"RANK", kInteger, 29},
                  {u"NAME", u"VARCHAR(64)", 29},
                  {u"TYPE", kInteger, 29}}});
    t.push_back({u"取込パターンデータ",
                 29,
                 0,
                 {{u"ID", u"VARCHAR(64)", 29}, {u"P_FROM", u"VARCHAR(64)", 29}, {u"P_TO", u"VARCHAR(64)", 29}}});
    // The orders of an old feature, gone since version 36.
    t.push_back({u"受注オーダ",
                 19,
                 36,
                 {
                     {u"GUID", u"VarChar(50)", 19},    {u"オーダ番号", u"VarChar(50)", 19},
                     {u"出荷", u"Integer", 19},        {u"名前", u"VarChar(128)", 19},
                     {u"受注日", u"VarChar(50)", 19},  {u"郵便番号", u"VarChar(50)", 19},
                     {u"住所１", kText255, 19},        {u"住所２", kText255, 19},
                     {u"電話番号", u"VarChar(50)", 19}, {u"金額", kMoney, 19},
                     {u"備考", kText255, 19},
                 }});
    // Removed together with 受注オーダ: both are in TablesAt(35) and gone from TablesAt(36). They stay
    // last because the list promises the current tables first.
    t.push_back({u"受注オーダ商品",
                 19,
                 36,
                 {
                     {u"GUID", u"VarChar(50)", 19},   {u"ORDER_GUID", u"VarChar(50)", 19},
                     {u"オーダ番号", u"VarChar(50)", 19}, {u"品番", u"VarChar(50)", 19},
                     {u"商品名", kText255, 19},       {u"数量", u"Integer", 19},
                     {u"単価", kMoney, 19},           {u"合計", kMoney, 19},
                     {u"ピック数", u"Integer", 19},   {u"ピック完了", u"Integer", 19},
                     {u"順位", u"Integer", 19},
                 }});
    return t;
}

} // namespace

// Built on the first call and never changed afterwards, which is what lets FindTable and TablesAt
// return plain pointers that callers need not free.
const std::vector<Table>& Tables()
{
    static const std::vector<Table> tables = MakeTables();
    return tables;
}

// The match is exact, including case, and takes no account of versions: a dropped table such as
// 受注オーダ is still found. Null when no version had the name.
const Table* FindTable(QStringView name)
{
    for (const Table& table : Tables())
        if (name == QStringView(table.Name))
            return &table;
    return nullptr;
}

// Version 0 gives the six base tables. The order of Tables is kept.
std::vector<const Table*> TablesAt(int version)
{
    std::vector<const Table*> result;
    for (const Table& table : Tables())
        if (table.ExistsAt(version))
            result.push_back(&table);
    return result;
}

// Looks only at the columns' versions, not at ExistsAt: a dropped table still yields its names for
// a later version, and a version before the table gives an empty list.
std::vector<UnicodeString> ColumnNamesAt(const Table& table, int version)
{
    std::vector<UnicodeString> names;
    for (const Column& column : table.Columns)
        if (column.Since <= version)
            names.push_back(QString::fromUtf16(column.Name));
    return names;
}

// For VERSION at version 1 this gives CREATE TABLE VERSION ([VERSION] INTEGER). The table must
// exist at the version asked for; before that no column passes the filter and the parentheses stay
// empty.
UnicodeString CreateTableSQL(const Table& table, int version)
{
    QStringList columns;
    for (const Column& column : table.Columns)
        if (column.Since <= version)
            // Brackets: some base names (KEY, VALUE) are words of the SQL language.
            columns << QStringLiteral("[%1] %2").arg(QString::fromUtf16(column.Name), QString::fromUtf16(column.Type));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QString::fromUtf16(table.Name), columns.join(u','));
}

// Stops at the first table that cannot be read back. Those created before it stay, as there is no
// transaction here, so a caller that gets false has a partly filled database.
bool CreateTablesAt(nsDAODataBase& db, int version)
{
    // Only receives the definitions that GetTableFieldDef reads; the answer that counts is its
    // return value.
    std::vector<nsDaoDef::FieldInf> fields;
    for (const Table* table : TablesAt(version)) {
        // A schema statement changes no row; whether the table is there is asked next.
        static_cast<void>(db.Execute(CreateTableSQL(*table, version)));
        if (!db.GetTableFieldDef(QString::fromUtf16(table->Name), fields))
            return false;
    }
    return true;
}

// Takes the names whatever their version, so it also lists those that came after version 24.
// DefaultCreateSrchTableSQL builds its statement from this list.
std::vector<UnicodeString> SearchConditionColumns()
{
    std::vector<UnicodeString> names;
    // The lookup is used without a null check, so this name must stay the same as the one in
    // MakeTables.
    for (const Column& column : FindTable(u"検索条件マスタ")->Columns)
        if (QStringView(column.Name) != u"検索名称１５２１")
            names.push_back(QString::fromUtf16(column.Name));
    return names;
}

} // namespace ProjectSchema
