// The steps of the schema upgrade, each with the statements it runs, in their order.
#include "foundation/TSLtabCL.h"
#include "foundation/dao/SchemaUpgradeServices.h"
#include "foundation/dao/SchemaUpgradeStep.h"
#include "foundation/dao/SqlQuoting.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <QRegularExpression>
#include <QUuid>

namespace Tavrel {

namespace {

// Gives each history row an ID of its own, so that several rows for the same goods number stay
// distinct.
UnicodeString NewGuidText()
{
    // Braces included, the text is 38 characters long, which fits the VarChar(50) ID column of
    // 入庫履歴.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// Looks a cell up by column title rather than by position. The titles are the field names of the
// query, because ReadDAO clears the table and sets them from the result.
UnicodeString Cell(TSLtabCL& table, uint32_t row, const char16_t* title)
{
    return ToWideString(table.GetCell(row, QString::fromUtf16(title)));
}

// One made-up warehousing row per stock row, from the stock row's quantity and date
// (and person, when the history has that column). The values are quoted, so a goods
// number with an apostrophe keeps its row.
void FillWarehousingHistory(UpgradeStepRunner& r, bool withPerson)
{
    TSLtabCL stock;
    if (!stock.ReadDAO(r.DataBase(), QStringLiteral("在庫データ")))
        return;
    // Row 1 is the first data row, so the loop includes GetRowNum() itself. A stock table without
    // rows adds nothing.
    for (uint32_t row = 1; row <= stock.GetRowNum(); ++row) {
        const nsLong quantity = stock.GetCellLong(row, QStringLiteral("仕入個数"));
        // A missing quantity is written as 0, so the %d below has a number to print.
        const int count = quantity.IsNull() ? 0 : quantity.value;
        const UnicodeString guid = QuotedSqlText(NewGuidText());
        // A goods number such as A'1 becomes 'A''1' with its outer quotes, which is why the format
        // strings put no quotes around these %s.
        const UnicodeString goods = QuotedSqlText(Cell(stock, row, u"品番"));
        const UnicodeString date = QuotedSqlText(Cell(stock, row, u"仕入日"));
        // The two column lists differ because 担当者 joins 入庫履歴 only at version 13. Naming it in the
        // version 2 fill would make every INSERT fail.
        if (withPerson)
            r.Insert(vcl::Format(u"INSERT INTO %s (ID,品番,入庫先,入庫数,日付,担当者,時刻) VALUES (%s,%s,'',%d,%s,%s,'')",
                                 u"入庫履歴", guid, goods, count, date,
                                 QuotedSqlText(Cell(stock, row, u"担当者"))));
        else
            r.Insert(vcl::Format(u"INSERT INTO %s (ID,品番,入庫先,入庫数,日付,時刻) VALUES (%s,%s,'',%d,%s,'')",
                                 u"入庫履歴", guid, goods, count, date));
    }
}

// Numbers the folders 1, 2, ... in the order they are read.
void NumberFolders(UpgradeStepRunner& r)
{
    // The ID goes into the WHERE clause without quotes, so the whole text has to be an integer: 12
    // and -3 pass, while an empty text, 1.5 or 3 OR 1 do not. Static, so the pattern is built
    // once.
    static const QRegularExpression wholeNumber(QStringLiteral(R"(^-?\d+$)"));
    TSLtabCL folders;
    // The read is a plain SELECT without ORDER BY, so the ranks follow whatever order the engine
    // returns.
    if (!folders.ReadDAO(r.DataBase(), QStringLiteral("在庫フォルダ")))
        return;
    for (uint32_t row = 1; row <= folders.GetRowNum(); ++row) {
        const UnicodeString id = Cell(folders, row, u"フォルダＩＤ");
        // A folder without a numeric ID matches no statement: there is nothing to number.
        if (!wholeNumber.match(id).hasMatch())
            continue;
        // The rank is the row number, not a count of the folders numbered so far. With the IDs 5,
        // empty and 8, folder 5 gets rank 1 and folder 8 gets rank 3; the skipped row leaves a
        // gap.
        r.Run(vcl::Format(u"UPDATE %s SET %s=%d WHERE %s=%s", u"在庫フォルダ", u"RANK", static_cast<int>(row),
                          u"フォルダＩＤ", id));
    }
}

// Later steps build on these tables: version 3, for one, changes the types of 仕入 and 仕入税 in the
// 商品マスタ made here.
void CreateVersionTable(UpgradeStepRunner& r)
{
    r.Run({
        u"CREATE TABLE VERSION (VERSION INTEGER)",
        u"ALTER TABLE 在庫データ ADD COLUMN 商品ID VarChar (64)",
        u"CREATE TABLE 商品マスタ (商品ID VarChar(64),商品名 VarChar(255),商品説明 Memo,URL VarChar(255),"
        u"備考 VarChar(255),仕入 INTEGER,仕入税 INTEGER,写真１ VarChar(255),写真２ VarChar(255),写真３ VarChar(255))",
    });
}

void To2(UpgradeStepRunner& r)
{
    // PARENT and RANK have to exist before they are filled: PARENT by the UPDATE, which sets every
    // folder to 0, and RANK by NumberFolders.
    r.Run({
        u"ALTER TABLE 在庫フォルダ ADD COLUMN PARENT INTEGER",
        u"ALTER TABLE 在庫フォルダ ADD COLUMN RANK INTEGER",
        u"UPDATE 在庫フォルダ SET PARENT=0",
    });
    NumberFolders(r);
    r.Run({u"CREATE TABLE 入庫履歴 (ID VarChar(50),品番 VarChar(50),入庫先 VarChar(64),入庫数 INTEGER,"
           u"日付 VarChar(50),時刻 VarChar(50))"});
    // Runs after the CREATE TABLE, since it inserts into 入庫履歴. The table has no 担当者 column at this
    // version, hence false.
    FillWarehousingHistory(r, false);
}

// Changes amount columns to MONEY, which keeps decimal places. The 商品マスタ columns at the end were
// INTEGER since version 1 and held whole numbers only.
void To3(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫データ ALTER COLUMN 仕入 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 仕入税 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 経費１ MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 経費２ MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 原価 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 在庫金額 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 販売価格 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 手数料 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 振込金額 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 粗利 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 出庫経費 MONEY",
        u"ALTER TABLE 販売データ ALTER COLUMN 販売価格 MONEY",
        u"ALTER TABLE 販売データ ALTER COLUMN 手数料 MONEY",
        u"ALTER TABLE 販売データ ALTER COLUMN 出庫経費 MONEY",
        u"ALTER TABLE 販売データ ALTER COLUMN 振込金額 MONEY",
        u"ALTER TABLE 販売データ ALTER COLUMN 粗利 MONEY",
        u"ALTER TABLE 商品マスタ ALTER COLUMN 仕入 MONEY",
        u"ALTER TABLE 商品マスタ ALTER COLUMN 仕入税 MONEY",
    });
}

// Works out whichever of the two counts is missing from the other one. With 仕入個数 10 and 出庫数 3, a
// null 在庫数 becomes 7; with 在庫数 7, a null 出庫数 becomes 3. When both are null, the subtraction gives
// null and the row keeps its nulls.
void To4(UpgradeStepRunner& r)
{
    r.Run({
        u"UPDATE 在庫データ SET 在庫数 = 仕入個数 - 出庫数 WHERE 在庫数 IS NULL",
        u"UPDATE 在庫データ SET 出庫数 = 仕入個数 - 在庫数 WHERE 出庫数 IS NULL",
    });
}

void To5(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫データ ADD COLUMN 追加１ VARCHAR(255)",
        u"ALTER TABLE 在庫データ ADD COLUMN 追加２ VARCHAR(255)",
    });
}

// Besides adding the storage place, this widens 入庫先 from the 64 characters of version 2 to 128.
void To6(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫データ ADD COLUMN 保管場所 VARCHAR(64)",
        u"CREATE TABLE 保管場所マスタ (順位 Integer,保管場所 VarChar(64))",
        u"ALTER TABLE 入庫履歴 ALTER COLUMN 入庫先 VarChar(128)",
        u"ALTER TABLE 在庫データ ALTER COLUMN 品番 VARCHAR(32)",
    });
}

void To7(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 販売データ ADD COLUMN 郵便番号 VARCHAR(255)",
        u"ALTER TABLE 販売データ ADD COLUMN 住所 VARCHAR(255)",
        u"ALTER TABLE 販売データ ADD COLUMN 電話番号 VARCHAR(64)",
        u"ALTER TABLE 販売データ ADD COLUMN FAX番号 VARCHAR(64)",
        u"ALTER TABLE 販売データ ADD COLUMN メール VARCHAR(255)",
        u"ALTER TABLE 販売データ ADD COLUMN 備考 VARCHAR(255)",
    });
}

void To9(UpgradeStepRunner& r)
{
    r.Run({u"ALTER TABLE 販売データ ADD COLUMN 住所２ VARCHAR(255)"});
}

void To10(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫データ ADD COLUMN 予定価格 MONEY",
        u"ALTER TABLE 商品マスタ ADD COLUMN 予定価格 MONEY",
    });
}

// Both statements also stand in version 6. On a database that took that step they find their
// change in place, which Run counts as done.
void To11(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫データ ADD COLUMN 保管場所 VARCHAR(64)",
        u"CREATE TABLE 保管場所マスタ (順位 Integer,保管場所 VarChar(64))",
    });
}

// The 担当者 column added to 在庫データ here is the one version 13 copies into the history, so this step
// has to come first.
void To12(UpgradeStepRunner& r)
{
    r.Run({
        u"CREATE TABLE 担当者マスタ (順位 Integer,担当者 VarChar(255))",
        u"ALTER TABLE 在庫データ ADD COLUMN 担当者 VARCHAR(255)",
        u"ALTER TABLE 販売データ ADD COLUMN 担当者 VARCHAR(255)",
    });
}

// The history is rebuilt inside the step's transaction: an interruption keeps the old rows.
void To13(UpgradeStepRunner& r)
{
    // The column must exist before the refill names it. The DELETE removes the rows made at
    // version 2; without it the refill would add a second row for each stock row.
    r.Run({
        u"ALTER TABLE 入庫履歴 ADD COLUMN 担当者 VARCHAR(255)",
        u"DELETE FROM 入庫履歴",
    });
    FillWarehousingHistory(r, true);
}

void To14(UpgradeStepRunner& r)
{
    r.Run({
        u"CREATE TABLE 仕入先マスタ (順位 Integer,仕入先 VarChar(255))",
        u"CREATE TABLE 商品マスタ表示設定 (項目 VarChar(50),表示名称 VarChar(50),表示 Integer,表示順位 Integer,"
        u"表示幅 Integer)",
    });
}

// Repeats the first column of version 5, and changes nothing where that column exists.
void To17(UpgradeStepRunner& r)
{
    r.Run({u"ALTER TABLE 在庫データ ADD COLUMN 追加１ VARCHAR(255)"});
}

void To18(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 商品マスタ ADD COLUMN 追加１ VARCHAR(255)",
        u"ALTER TABLE 商品マスタ ADD COLUMN 追加２ VARCHAR(255)",
        u"ALTER TABLE 商品マスタ ADD COLUMN 担当者 VARCHAR(255)",
        u"ALTER TABLE 商品マスタ ADD COLUMN 保管場所 VARCHAR(64)",
        u"ALTER TABLE 在庫データ ADD COLUMN 初回仕入日 VARCHAR(50)",
    });
}

// The tables go through Run, so a real failure to create one leaves the step undone. Only the
// index statements may fail without consequence.
void To19(UpgradeStepRunner& r)
{
    r.Run({u"CREATE TABLE 受注オーダ ([GUID] VarChar(50),オーダ番号 VarChar(50),出荷 Integer,名前 VarChar(128),"
           u"受注日 VarChar(50),郵便番号 VarChar(50),住所１ VarChar(255),住所２ VarChar(255),電話番号 VarChar(50),"
           u"金額 MONEY,備考 VarChar(255))"});
    // Index names are per table in the old engine but per database here, so the second
    // one cannot be made under its name; both tables are dropped at version 36.
    r.RunIgnoringResult(QStringLiteral("CREATE unique INDEX [GUID] ON 受注オーダ ([GUID])"));
    r.Run({u"CREATE TABLE 受注オーダ商品 ([GUID] VarChar(50),ORDER_GUID VarChar(50),オーダ番号 VarChar(50),"
           u"品番 VarChar(50),商品名 VarChar(255),数量 Integer,単価 MONEY,合計 MONEY,ピック数 Integer,"
           u"ピック完了 Integer,順位 Integer)"});
    r.RunIgnoringResult(QStringLiteral("CREATE unique INDEX [GUID] ON 受注オーダ商品 ([GUID])"));
}

// Both columns start as INTEGER and become MONEY at version 37.
void To20(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫データ ADD COLUMN 発注点 INTEGER",
        u"ALTER TABLE 在庫データ ADD COLUMN 発注量 INTEGER",
    });
}

void To24(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫フォルダ ADD COLUMN OPEN INTEGER",
        u"ALTER TABLE 在庫フォルダ ADD COLUMN VIRTUAL VarChar(50)",
    });
    // The statement text comes from the services object, but it is judged by the same rule as the
    // literal statements above.
    r.Run(GetSchemaUpgradeServices().CreateSrchTableSQL());
}

void To26(UpgradeStepRunner& r)
{
    r.Run({
        u"CREATE TABLE ユーザ (USER VarChar(64),PASS VarChar(64))",
        u"INSERT INTO ユーザ (USER,PASS) VALUES ('ADMIN','')",
    });
}

// Sets the same type and length for 品番 as version 6 does.
void To28(UpgradeStepRunner& r)
{
    r.Run({u"ALTER TABLE 在庫データ ALTER COLUMN 品番 VarChar(32)"});
}

void To29(UpgradeStepRunner& r)
{
    // Has to be asked before the CREATE TABLE. Run treats an existing table as success, so
    // afterwards nothing tells a new table from an old one, and an old one would get a second
    // STANDARD row.
    const bool hadFolderSets = r.TableExists(QStringLiteral("フォルダセット"));
    r.Run({u"CREATE TABLE フォルダセット (FSID VarChar(64),RANK INTEGER,NAME VarChar(255),FOLDERID INTEGER)"});
    if (!hadFolderSets)
        r.Run({u"INSERT INTO フォルダセット (FSID,RANK,NAME,FOLDERID) VALUES ('STANDARD',0,'標準',0)"});
    // Asked before the ALTER TABLE for the same reason. A column added just now is null in every
    // row, so the UPDATE puts all folders into STANDARD; where the column was there before, its
    // nulls are left alone.
    const bool hadFolderSetColumn = r.ColumnExists(QStringLiteral("在庫フォルダ"), QStringLiteral("FSID"));
    r.Run({u"ALTER TABLE 在庫フォルダ ADD COLUMN FSID VarChar(64)"});
    if (!hadFolderSetColumn)
        r.Run({u"UPDATE 在庫フォルダ SET FSID='STANDARD' WHERE FSID IS NULL"});
    GetSchemaUpgradeServices().GetFolderSetList();
    r.Run({
        u"CREATE TABLE 取込パターンマスタ (ID VARCHAR(64),FORM_NAME VARCHAR(64),RANK INTEGER,NAME VARCHAR(64),TYPE INTEGER)",
        u"CREATE TABLE 取込パターンデータ (ID VARCHAR(64),P_FROM VARCHAR(64),P_TO VARCHAR(64))",
        u"CREATE TABLE 入力対象 (FORM_NAME VARCHAR(64),CTRL_NAME VARCHAR(64),INPUT_NG INTEGER)",
    });
}

void To30(UpgradeStepRunner& r)
{
    r.Run({u"ALTER TABLE 検索条件マスタ ADD COLUMN 検索ID VarChar(64)"});
}

void To32(UpgradeStepRunner& r)
{
    r.Run({u"CREATE TABLE 出庫先マスタ (順位 Integer,出庫先 VarChar(255))"});
}

void To33(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫データ ADD COLUMN  単位 VarChar(16)",
        u"ALTER TABLE 商品マスタ ADD COLUMN  単位 VarChar(16)",
        u"CREATE TABLE 単位マスタ (順位 Integer,単位 VarChar(16))",
    });
}

void To34(UpgradeStepRunner& r)
{
    r.Run({u"ALTER TABLE 在庫データ ALTER COLUMN 商品名 VarChar(255)"});
}

void To35(UpgradeStepRunner& r)
{
    r.Run({u"ALTER TABLE 検索条件マスタ ADD COLUMN 検索名称１５２１ VarChar(255)"});
}

// Removes the two tables of version 19; their indexes go with them.
void To36(UpgradeStepRunner& r)
{
    r.Run({
        u"DROP TABLE 受注オーダ",
        u"DROP TABLE 受注オーダ商品",
    });
}

// Lets quantities have fractions: 2.5 fits a MONEY column but not the INTEGER that 入庫数 had since
// version 2, or 発注点 and 発注量 since version 20.
void To37(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫データ ALTER COLUMN 仕入個数 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 在庫数 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 出庫数 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 発注点 MONEY",
        u"ALTER TABLE 在庫データ ALTER COLUMN 発注量 MONEY",
        u"ALTER TABLE 入庫履歴 ALTER COLUMN 入庫数 MONEY",
        u"ALTER TABLE 販売データ ALTER COLUMN 出庫数 MONEY",
    });
}

void To38(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 入庫履歴 ADD COLUMN 仕入 MONEY",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 仕入税 MONEY",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 経費１ MONEY",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 経費２ MONEY",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 原価 MONEY",
    });
}

// The five cost columns of 入庫履歴, from 仕入 to 原価, repeat version 38 and count as done after it. The
// INSERT needs the 通し番号テーブル created just before it.
void To39(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 販売データ ADD COLUMN 種別 INTEGER",
        u"CREATE TABLE 通し番号テーブル (ID VarChar(50),番号 INTEGER)",
        u"INSERT INTO 通し番号テーブル (ID,番号) VALUES ('ID',1)",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 種別 INTEGER",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 通し番号 INTEGER",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 仕入 MONEY",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 仕入税 MONEY",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 経費１ MONEY",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 経費２ MONEY",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 原価 MONEY",
        u"ALTER TABLE 入庫履歴 ADD COLUMN 粗利 MONEY",
        u"ALTER TABLE 販売データ ADD COLUMN 通し番号 INTEGER",
        u"ALTER TABLE 在庫データ ADD COLUMN 通し番号 INTEGER",
        u"ALTER TABLE ユーザ ADD COLUMN TYPE INTEGER",
        u"ALTER TABLE ユーザ ADD COLUMN KEYSTR VARCHAR(50)",
        u"ALTER TABLE 担当者マスタ ADD COLUMN KEYSTR VARCHAR(50)",
        u"ALTER TABLE 検索条件マスタ ADD COLUMN 通し番号下限 VARCHAR(255)",
        u"ALTER TABLE 検索条件マスタ ADD COLUMN 通し番号上限 VARCHAR(255)",
    });
}

// 個数 is MONEY from the start, in line with the quantity columns changed at version 37.
void To41(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫データ ADD COLUMN 群体 INTEGER",
        u"CREATE TABLE 群体マスタ (親品番 VarChar(50),子品番 VarChar(50),個数 MONEY,順位 INTEGER)",
        u"ALTER TABLE 販売データ ADD COLUMN 時刻 VarChar(50)",
    });
}

void To42(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫データ ADD COLUMN 追加３ VarChar(50)",
        u"ALTER TABLE 在庫データ ADD COLUMN 追加４ VarChar(50)",
        u"ALTER TABLE 商品マスタ ADD COLUMN 追加３ VarChar(50)",
        u"ALTER TABLE 商品マスタ ADD COLUMN 追加４ VarChar(50)",
        u"ALTER TABLE 検索条件マスタ ADD COLUMN 追加３ VarChar(50)",
        u"ALTER TABLE 検索条件マスタ ADD COLUMN 追加４ VarChar(50)",
        u"ALTER TABLE 販売データ ADD COLUMN 追加１ VarChar(50)",
        u"ALTER TABLE 販売データ ADD COLUMN 追加２ VarChar(50)",
    });
}

void To43(UpgradeStepRunner& r)
{
    r.Run({
        u"ALTER TABLE 在庫データ ADD COLUMN 仕入先 VarChar(50)",
        u"ALTER TABLE 商品マスタ ADD COLUMN 仕入先 VarChar(50)",
    });
}

// Runs the work of versions 42 and 43 again, so columns already there count as done and missing
// ones are added. Any edit to To42 or To43 therefore changes this step too.
void To44(UpgradeStepRunner& r)
{
    To42(r);
    To43(r);
    r.Run({
        u"ALTER TABLE 販売データ ADD COLUMN 追加１ VarChar(50)",
        u"ALTER TABLE 販売データ ADD COLUMN 追加２ VarChar(50)",
    });
}

} // namespace

// The list is built on the first call and shared by reference afterwards.
const std::vector<UpgradeStep>& UpgradeSteps()
{
    // Versions ascend but have gaps (8, 15, 16 and others), so a version is not an index: version
    // 9 stands at index 7. Steps rely on tables and columns of earlier ones, so the order must
    // hold and a new step goes at the end with a higher number.
    static const std::vector<UpgradeStep> steps = {
        {1, CreateVersionTable}, {2, To2},   {3, To3},   {4, To4},   {5, To5},   {6, To6},   {7, To7},
        {9, To9},                {10, To10}, {11, To11}, {12, To12}, {13, To13}, {14, To14}, {17, To17},
        {18, To18},              {19, To19}, {20, To20}, {24, To24}, {26, To26}, {28, To28}, {29, To29},
        {30, To30},              {32, To32}, {33, To33}, {34, To34}, {35, To35}, {36, To36}, {37, To37},
        {38, To38},              {39, To39}, {41, To41}, {42, To42}, {43, To43}, {44, To44},
    };
    return steps;
}

} // namespace Tavrel
