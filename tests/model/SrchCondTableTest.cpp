// Saved search conditions on a project made from the template: every field through its
// stored column, display names kept, copies under one ID mended by a save, refusals.
#include "model/SrchCondName.h"
#include "model/SrchCondTable.h"
#include "tests/support/EngineRefusals.h"
#include "tests/model/SearchState.h"
#include "foundation/dao/nsDAO.h"
#include "platform/dao/Database.h"
#include "tests/support/TemplateProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace {

using C = ClsSrchCond;
using Member = std::variant<UnicodeString C::*, nsLong C::*, nsDouble C::*>;

// The table's columns in their order.
QStringList StoredColumns()
{
    // The columns are asked from the open project, not listed here, so the tests compare the code
    // with the real table. The failure check is EXPECT because ASSERT needs a function returning
    // void.
    std::vector<nsDaoDef::FieldInf> fields;
    EXPECT_TRUE(DB.GetTableFieldDef(QStringLiteral("検索条件マスタ"), fields));
    QStringList names;
    for (const nsDaoDef::FieldInf& field : fields)
        names << field.Name;
    return names;
}

const QString kTableButtonId = QStringLiteral("{E26731B6-6672-48BF-A333-24A286655420}");

class SrchCondTable : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(project_.IsOpen()); }
    std::vector<QStringList> Rows(const QString& sql) const { return project_.Rows(sql); }
    int RowsOf(const QString& id) const
    {
        // COUNT(*) gives one row even when nothing matches, so [0][0] exists. The ID is not
        // escaped: use this for IDs without apostrophes.
        return Rows(QStringLiteral("SELECT COUNT(*) FROM 検索条件マスタ WHERE 検索ID='%1'").arg(id))[0][0].toInt();
    }
    testing_support::TemplateProject project_;
    // The conditions under test live in globals such as Srchs, outside the fixture. Declared after
    // project_, this member is built after the project and destroyed before it.
    search_testing::ScopedSearchState state_;
};

TEST_F(SrchCondTable, FieldListAndCreateStatementMatchTheProjectsTable)
{
    // The entry put in beforehand must be gone after the call: the function replaces the list and
    // does not append to it. With the entry left in, the size would be 60.
    std::vector<UnicodeString> names{QStringLiteral("stale")};
    ASSERT_TRUE(Tavrel::GetSrchTableFieldList(names));
    // 59 is the search ID plus the 58 condition columns that the next test lists. The display name
    // column is in the table but not in this list, so it is taken out of the stored names before
    // comparing.
    ASSERT_EQ(names.size(), 59u);
    QStringList stored = StoredColumns();
    stored.removeAll(QStringLiteral("検索名称１５２１"));
    EXPECT_EQ(QStringList(names.begin(), names.end()), stored);

    const UnicodeString sql = Tavrel::CreateSrchTableSQL();
    EXPECT_TRUE(sql.startsWith(QStringLiteral("CREATE TABLE 検索条件マスタ (検索ID VarChar(255),棚卸 VarChar(255),")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral(",仕入先 VarChar(255))")));
    EXPECT_EQ(sql.count(QStringLiteral(" VarChar(255)")), 59);
}

TEST_F(SrchCondTable, EveryFieldIsStoredInItsColumnAndReadBack)
{
    // Column, field, value set, stored text, value read back.
    struct Case {
        const char16_t* column;
        // A pointer to a text, whole number or decimal member of ClsSrchCond. The variant lets one
        // list hold all three kinds, and std::visit later picks the code for the kind at hand.
        Member field;
        // The one source of both directions: the value set is made from this text, the column must
        // hold exactly this text, and the value read back is compared with it.
        QString stored;
    };
    // The lower and upper bound of a pair have different values, so two columns swapped within a
    // pair show up as a failure. A new condition column needs a line here, and the count below
    // must grow with it.
    const Case cases[] = {
        {u"棚卸", &C::Inventory, "0"}, {u"品番", &C::GoodsTurn, "A-1"},
        {u"通し番号下限", &C::SerialNumberMin, "-3"}, {u"通し番号上限", &C::SerialNumberMax, "40"},
        {u"商品ID", &C::GoodsID, "ID'1"}, {u"商品名", &C::TradeName, "O'Neil"},
        {u"商品説明", &C::Explanation, "説明"}, {u"下限_仕入", &C::PurchaseMin, "1234.56"},
        {u"上限_仕入", &C::PurchaseMax, "0"}, {u"下限_原価", &C::CostMin, "1.5"}, {u"上限_原価", &C::CostMax, "2"},
        {u"下限_予定価格", &C::PlannedPriceMin, "3"}, {u"上限_予定価格", &C::PlannedPriceMax, "4"},
        {u"下限_仕入日", &C::PurchaseDateMin, "2024/01/01"}, {u"上限_仕入日", &C::PurchaseDateMax, "2024/01/02"},
        {u"下限_初回仕入日", &C::FirstPurchaseDateMin, "2024/02/01"}, {u"上限_初回仕入日", &C::FirstPurchaseDateMax, "2024/02/02"},
        {u"URL", &C::URL, "http://x"}, {u"備考", &C::Remarks, "備"}, {u"追加１", &C::Addition1, "a1"},
        {u"追加２", &C::Addition2, "a2"}, {u"追加３", &C::Addition3, "a3"}, {u"追加４", &C::Addition4, "a4"},
        {u"保管場所", &C::StockPlace, "棚"}, {u"担当者", &C::ChargePerson, "人"},
        {u"仕入数下限", &C::PurchaseCountMin, "5"}, {u"仕入数上限", &C::PurchaseCountMax, "6"},
        {u"仕入れ税下限", &C::PurchaseTaxMin, "7"}, {u"仕入れ税上限", &C::PurchaseTaxMax, "8"},
        {u"経費１下限", &C::Expense1Min, "9"}, {u"経費１上限", &C::Expense1Max, "10"},
        {u"経費２下限", &C::Expense2Min, "11"}, {u"経費２上限", &C::Expense2Max, "12"},
        {u"在庫数下限", &C::StockCountMin, "13"}, {u"在庫数上限", &C::StockCountMax, "14"},
        {u"出庫数下限", &C::ShipmentCountMin, "15"}, {u"出庫数上限", &C::ShipmentCountMax, "16"},
        {u"在庫金額下限", &C::StockAmountMin, "17"}, {u"在庫金額上限", &C::StockAmountMax, "18"},
        {u"販売価格下限", &C::SalesPriceMin, "19"}, {u"販売価格上限", &C::SalesPriceMax, "20"},
        // The crossed columns: 手数料 columns hold the transfer bounds and the other way round.
        {u"手数料下限", &C::TransferAmountMin, "21"}, {u"手数料上限", &C::TransferAmountMax, "22"},
        {u"振込金額下限", &C::FeeMin, "23"}, {u"振込金額上限", &C::FeeMax, "24"},
        {u"粗利下限", &C::GrossProfitMin, "-25.5"}, {u"粗利上限", &C::GrossProfitMax, "26"},
        {u"出庫経費下限", &C::ShipmentExpenseMin, "27"}, {u"出庫経費上限", &C::ShipmentExpenseMax, "28"},
        {u"出庫先", &C::ShipmentName, "東京"}, {u"販売日下限", &C::SalesDateMin, "2024/03/01"},
        {u"販売日上限", &C::SalesDateMax, "2024/03/02"}, {u"発注点チェック", &C::OrderPointCheck, "1"},
        {u"発注点下限", &C::OrderPointMin, "29"}, {u"発注点上限", &C::OrderPointMax, "30"},
        {u"発注量下限", &C::OrderQuantityMin, "31"}, {u"発注量上限", &C::OrderQuantityMax, "32"},
        {u"仕入先", &C::Supplier, "山田"},
    };
    ASSERT_EQ(std::size(cases), 58u);
    // Fills the global Srchs through the member pointers, which is where the save takes its values
    // from.
    for (const Case& c : cases)
        std::visit(
            [&c](auto member) {
                using T = std::remove_reference_t<decltype(Srchs.*member)>;
                // Decimals get 0.007 added away from zero, which tells cutting from rounding:
                // 1234.56 is set as 1234.567 and must be stored as 1234.56, not 1234.57; -25.5 is
                // set as -25.507 and must be stored as -25.5. The 0 of 上限_仕入 is set as 0.007 and
                // comes out as 0.
                if constexpr (std::is_same_v<T, UnicodeString>)
                    Srchs.*member = c.stored;
                else if constexpr (std::is_same_v<T, nsLong>)
                    Srchs.*member = c.stored.toInt();
                else // one more decimal than is stored: the third is cut off
                    Srchs.*member = c.stored.toDouble() + (c.stored.toDouble() < 0 ? -0.007 : 0.007);
            },
            c.field);
    // Differs from the ID passed to the save. The row is looked up under the passed ID below, so
    // the save must not take its key from Srchs.
    Srchs.SrchID = QStringLiteral("MINE");
    Srchs.Unit = QStringLiteral("個");
    // The second argument is the condition the changes are measured against. Measured against an
    // empty one, each value in the list counts as a change, also the 0 of 棚卸, since an unset
    // number is not the same as 0.
    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(kTableButtonId, ClsSrchCond{}));

    const auto row = Rows(QStringLiteral("SELECT * FROM 検索条件マスタ WHERE 検索ID='%1'").arg(kTableButtonId));
    ASSERT_EQ(row.size(), 1u);
    const QStringList titles = StoredColumns();
    for (const Case& c : cases) {
        // SELECT * returns the values in the table's column order, the same order as titles, so
        // the position of the name is the position of the value. The check after it stops a name
        // that is not found, with position -1, from being used as an index.
        const qsizetype at = titles.indexOf(QString::fromUtf16(c.column));
        ASSERT_GE(at, 0);
        EXPECT_EQ(row[0][at], c.stored) << QString::fromUtf16(c.column).toStdString();
    }

    // Emptied so that the values checked below can come from the read alone. SrchID gets a mark of
    // its own because the read must leave it as it is.
    Srchs = ClsSrchCond{};
    Srchs.SrchID = QStringLiteral("KEPT");
    ASSERT_TRUE(Tavrel::GetSrchCondTblFromDB(kTableButtonId));
    EXPECT_EQ(Srchs.SrchID, QStringLiteral("KEPT"));
    EXPECT_TRUE(Srchs.Unit.isEmpty()) << "the unit has no column";
    // The numbers are compared with the stored text and not with what was set: a decimal set as
    // 1.507 comes back as 1.5.
    for (const Case& c : cases)
        std::visit(
            [&c](auto member) {
                using T = std::remove_reference_t<decltype(Srchs.*member)>;
                const QString name = QString::fromUtf16(c.column);
                if constexpr (std::is_same_v<T, UnicodeString>)
                    EXPECT_EQ(Srchs.*member, c.stored) << name.toStdString();
                else if constexpr (std::is_same_v<T, nsLong>)
                    EXPECT_EQ((Srchs.*member).value, c.stored.toInt()) << name.toStdString();
                else
                    EXPECT_DOUBLE_EQ((Srchs.*member).value, c.stored.toDouble()) << name.toStdString();
            },
            c.field);
}

TEST_F(SrchCondTable, AnIdWithoutRowReadsAsAnEmptyCondition)
{
    // Left over from an earlier condition; a read that finds no row has to clear it, or the old
    // condition would go on filtering under the new ID.
    Srchs.TradeName = QStringLiteral("old");
    Srchs.SrchID = QStringLiteral("KEPT");
    EXPECT_TRUE(Tavrel::GetSrchCondTblFromDB(QString::fromUtf16(Tavrel::kNullSrchID)));
    // Holds although SrchID is still KEPT: the ID does not count as a condition.
    EXPECT_TRUE(Tavrel::GetSrchCondVoid());
    EXPECT_EQ(Srchs.SrchID, QStringLiteral("KEPT"));
}

TEST_F(SrchCondTable, AConditionThatCannotBeReadIsToldFromOneWithoutRow)
{
    Srchs.TradeName = QStringLiteral("棚");
    // Stores a real row, so the last read of each round can show that the row outlived the
    // disturbance and is readable again.
    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(kTableButtonId, ClsSrchCond{}));
    const struct {
        const char* what;
        // Each cause is undone by its own mendIt, because both causes run on the same project and
        // the next one needs the table in working order.
        std::function<void()> breakIt, mendIt;
        const char* reason; // a part of the engine's reason
    } causes[] = {
        {"the table is gone",
         [this] { project_.Execute(QStringLiteral("ALTER TABLE 検索条件マスタ RENAME TO 検索退避")); },
         [this] { project_.Execute(QStringLiteral("ALTER TABLE 検索退避 RENAME TO 検索条件マスタ")); }, "no such table"},
        {"its reading is refused", [] { DB.GetDataBase()->SetRefusals({false, QStringLiteral("検索条件マスタ")}); },
         [] { DB.GetDataBase()->SetRefusals({}); }, "is prohibited"},
    };
    for (const auto& c : causes) {
        // A condition from before the failure. It must not stay in Srchs, where it would look like
        // the one stored under this ID.
        Srchs.TradeName = QStringLiteral("前の条件");
        c.breakIt();
        UnicodeString reason;
        EXPECT_FALSE(Tavrel::ReadSrchCondTblFromDB(kTableButtonId, reason)) << c.what;
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << c.what << ": " << reason.toStdString();
        EXPECT_TRUE(Tavrel::GetSrchCondVoid()) << c.what;
        EXPECT_EQ(Tavrel::GetSrchCondReadFailure(), reason) << c.what;
        // The answer of the old read stays true; the failure is still there to be told.
        SrchsReadFailure.clear();
        // The recorded failure was cleared just before, so the reason found after this call was
        // recorded by this call and not by the read above.
        EXPECT_TRUE(Tavrel::GetSrchCondTblFromDB(kTableButtonId)) << c.what;
        EXPECT_EQ(Tavrel::GetSrchCondReadFailure(), reason) << c.what;
        // Has to come before the reads below: they use the same table, and a lookup of an ID
        // without row would fail too while the table is away or refused.
        c.mendIt();

        // No row is no failure, and clears the one before.
        ASSERT_TRUE(Tavrel::ReadSrchCondTblFromDB(QString::fromUtf16(Tavrel::kNullSrchID), reason)) << c.what;
        EXPECT_TRUE(reason.isEmpty()) << c.what;
        EXPECT_TRUE(Tavrel::GetSrchCondReadFailure().isEmpty()) << c.what;
        ASSERT_TRUE(Tavrel::ReadSrchCondTblFromDB(kTableButtonId, reason)) << c.what;
        EXPECT_EQ(Srchs.TradeName, QStringLiteral("棚")) << c.what;
    }
}

TEST_F(SrchCondTable, ASavedConditionIsNoLongerOneThatCouldNotBeRead)
{
    {
        // The refusal lasts as long as this object. The inner block ends it before the save, which
        // needs the same table.
        const testing_support::EngineRefusals refused({false, QStringLiteral("検索条件マスタ")});
        EXPECT_TRUE(Tavrel::GetSrchCondTblFromDB(kTableButtonId));
    }
    // Checked first, as the test would prove nothing if no failure had been recorded. The true
    // returned above does not tell, since that read answers true after a failure as well.
    ASSERT_FALSE(Tavrel::GetSrchCondReadFailure().isEmpty());
    Srchs.TradeName = QStringLiteral("新しい条件");
    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(kTableButtonId, ClsSrchCond{}));
    EXPECT_TRUE(Tavrel::GetSrchCondReadFailure().isEmpty());
}

TEST_F(SrchCondTable, AUnitOnlyConditionIsNotEmptyUntilItTravelsThroughTheTable)
{
    Srchs.Unit = QStringLiteral("箱");
    // The unit counts as a condition while it is in memory. It is not stored, so after saving and
    // reading nothing is left and the same condition is empty.
    EXPECT_FALSE(Tavrel::GetSrchCondVoid());
    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(kTableButtonId, ClsSrchCond{}));
    ASSERT_TRUE(Tavrel::GetSrchCondTblFromDB(kTableButtonId));
    EXPECT_TRUE(Tavrel::GetSrchCondVoid());
    Srchs.OrderPointCheck = 0;
    EXPECT_FALSE(Tavrel::GetSrchCondVoid()) << "a flag of 0 is set";
}

TEST_F(SrchCondTable, ASaveKeepsTheDisplayNameAndANewRowHasNone)
{
    // Creates the row with ID and name, so the save below meets an existing row and must update
    // it. A delete and insert without carrying the name over would lose it.
    ASSERT_TRUE(Tavrel::SetSrchCondName(kTableButtonId, QStringLiteral("売れ筋")));
    Srchs.TradeName = QStringLiteral("時計");
    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(kTableButtonId, ClsSrchCond{}));
    EXPECT_EQ(Tavrel::GetSrchCondName(kTableButtonId), QStringLiteral("売れ筋"));
    EXPECT_EQ(RowsOf(kTableButtonId), 1);

    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(QStringLiteral("NEW"), ClsSrchCond{}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT 商品名, 検索名称１５２１ FROM 検索条件マスタ WHERE 検索ID='NEW'")),
              (std::vector<QStringList>{{QStringLiteral("時計"), QString()}}));
}

TEST_F(SrchCondTable, CopiesUnderOneIdReadAsEmptyAndASaveLeavesOneRowWithTheirName)
{
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('%1','A')").arg(kTableButtonId));
    // The name is on the second copy and the first has none, so a save that took the name of the
    // first row found would store an empty one.
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番,検索名称１５２１) VALUES ('%1','B','名前')").arg(kTableButtonId));
    // Several rows under one ID are no failure: the read answers true and leaves the condition
    // empty instead of choosing one of the copies.
    ASSERT_TRUE(Tavrel::GetSrchCondTblFromDB(kTableButtonId));
    EXPECT_TRUE(Tavrel::GetSrchCondVoid());

    Srchs.GoodsTurn = QStringLiteral("C");
    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(kTableButtonId, ClsSrchCond{}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT 品番, 検索名称１５２１ FROM 検索条件マスタ WHERE 検索ID='%1'").arg(kTableButtonId)),
              (std::vector<QStringList>{{QStringLiteral("C"), QStringLiteral("名前")}}));
    // The save left one row, so the ID is readable again. Srchs is emptied first, or the C set
    // above would pass for a value read.
    Srchs = ClsSrchCond{};
    ASSERT_TRUE(Tavrel::GetSrchCondTblFromDB(kTableButtonId));
    EXPECT_EQ(Srchs.GoodsTurn, QStringLiteral("C"));
}

TEST_F(SrchCondTable, QuotesInIdsAndTextsRoundTrip)
{
    // Unescaped, the first apostrophe would end the literal and the rest of the ID would be read
    // as SQL. Save, read and delete each have to handle it.
    const QString id = QStringLiteral("{x' OR '1'='1}");
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('OTHER','KEEP')"));
    Srchs.TradeName = QStringLiteral("Tom O'Neil");
    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(id, ClsSrchCond{}));
    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(id, ClsSrchCond{})); // the update road too
    Srchs = ClsSrchCond{};
    ASSERT_TRUE(Tavrel::GetSrchCondTblFromDB(id));
    EXPECT_EQ(Srchs.TradeName, QStringLiteral("Tom O'Neil"));
    ASSERT_TRUE(Tavrel::DeleteSrchCondTblFromDB(id));
    EXPECT_EQ(RowsOf(QStringLiteral("OTHER")), 1);
    // One row in all, and the line before showed it to be OTHER: the two saves made one row under
    // the quoted ID, and the delete removed that row and no other.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM 検索条件マスタ"))[0][0], QStringLiteral("1"));
}

TEST_F(SrchCondTable, RefusedSavesAndDeletesGiveFalseAndChangeNothing)
{
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('%1','A')").arg(kTableButtonId));
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('%1','B')").arg(kTableButtonId));
    // The triggers come after the two inserts, which this one would refuse. Together they block
    // both ways of mending the copies: deleting the old rows and inserting a new one.
    project_.Execute(QStringLiteral("CREATE TRIGGER NoWrite BEFORE INSERT ON 検索条件マスタ BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    project_.Execute(QStringLiteral("CREATE TRIGGER NoDelete BEFORE DELETE ON 検索条件マスタ BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Srchs.GoodsTurn = QStringLiteral("C");
    EXPECT_FALSE(Tavrel::SetSrchCondTblToDB(kTableButtonId, ClsSrchCond{}));
    EXPECT_FALSE(Tavrel::SetSrchCondTblToDB(QStringLiteral("NEW"), ClsSrchCond{}));
    EXPECT_FALSE(Tavrel::DeleteSrchCondTblFromDB(kTableButtonId));
    EXPECT_EQ(RowsOf(kTableButtonId), 2);
    // An SQLite trigger fires once for each affected row. No row has this ID, so the trigger stays
    // silent and the delete succeeds.
    EXPECT_TRUE(Tavrel::DeleteSrchCondTblFromDB(QStringLiteral("NONE"))) << "an ID without rows is no failure";
}

// A form that shows Srchs measures the person's changes against what the store held for the
// ID it saves to: the row last read into Srchs or saved from it, not Srchs, which the quick
// search changes in memory; another ID's row is read from the store.
TEST_F(SrchCondTable, TheStoredConditionIsTheRowAsReadOrSavedNotTheOneInMemory)
{
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('%1','A')").arg(kTableButtonId));
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,商品名) VALUES ('OTHER','Tom')"));
    ASSERT_TRUE(Tavrel::GetSrchCondTblFromDB(kTableButtonId));
    Srchs.GoodsTurn = QStringLiteral("AB"); // as the quick search narrows it
    // Written past the functions under test, as another program on the same project would do. The
    // row remembered from the read above does not know of it.
    project_.Execute(QStringLiteral("UPDATE 検索条件マスタ SET 備考='後' WHERE 検索ID='%1'").arg(kTableButtonId));
    ClsSrchCond stored;
    ASSERT_TRUE(Tavrel::GetStoredSrchCond(kTableButtonId, stored));
    EXPECT_EQ(stored.SrchID, kTableButtonId);
    EXPECT_EQ(stored.GoodsTurn, QStringLiteral("A")) << "the row as read, not the condition in memory";
    EXPECT_TRUE(stored.Remarks.isEmpty()) << "what the store held when it was read";

    ASSERT_TRUE(Tavrel::GetStoredSrchCond(QStringLiteral("OTHER"), stored));
    EXPECT_EQ(stored.SrchID, QStringLiteral("OTHER"));
    EXPECT_EQ(stored.TradeName, QStringLiteral("Tom"));
    EXPECT_TRUE(stored.GoodsTurn.isEmpty());
    EXPECT_EQ(Srchs.GoodsTurn, QStringLiteral("AB")) << "another ID is read without touching Srchs";
    // The object still holds Tom from the call before, so the empty name shows that the output is
    // reset when no row is found.
    ASSERT_TRUE(Tavrel::GetStoredSrchCond(QStringLiteral("NONE"), stored));
    EXPECT_TRUE(stored.TradeName.isEmpty()) << "no row: an empty condition";

    // Measured against the row as read, the goods number in memory is a change and is written;
    // the 備考 stored since stays. The row as saved is then what the store holds.
    ClsSrchCond shown;
    ASSERT_TRUE(Tavrel::GetStoredSrchCond(kTableButtonId, shown));
    // 品番 is A in shown and AB in Srchs, so it is written. 備考 is empty in both, so its column is
    // left out of the update and 後 survives.
    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(kTableButtonId, shown));
    EXPECT_EQ(Rows(QStringLiteral("SELECT 品番, 備考 FROM 検索条件マスタ WHERE 検索ID='%1'").arg(kTableButtonId)),
              (std::vector<QStringList>{{QStringLiteral("AB"), QStringLiteral("後")}}));
    // The remembered row now has 後, which Srchs did not hold: after a save it must follow the row
    // in the table, or the next comparison would start from old values.
    ASSERT_TRUE(Tavrel::GetStoredSrchCond(kTableButtonId, stored));
    EXPECT_EQ(stored.GoodsTurn, QStringLiteral("AB"));
    EXPECT_EQ(stored.Remarks, QStringLiteral("後"));

    // Without a known stored row every column is written: the store ends as Srchs.
    Srchs = ClsSrchCond{};
    Srchs.TradeName = QStringLiteral("時計");
    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(kTableButtonId, std::nullopt));
    // IFNULL makes NULL and empty text alike, as the test does not care which of them an emptied
    // column holds. 備考 loses its 後 here, unlike in the save measured against a known row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT IFNULL(品番,''), IFNULL(備考,''), 商品名 FROM 検索条件マスタ WHERE 検索ID='%1'")
                       .arg(kTableButtonId)),
              (std::vector<QStringList>{{QString(), QString(), QStringLiteral("時計")}}));

    // A deleted row is no longer known as stored.
    ASSERT_TRUE(Tavrel::DeleteSrchCondTblFromDB(kTableButtonId));
    ASSERT_TRUE(Tavrel::GetStoredSrchCond(kTableButtonId, stored));
    EXPECT_TRUE(stored.TradeName.isEmpty());
}

// A rename that replaces the copies under an ID by one row of ID and name leaves the ID's
// condition empty, as a read of the copies shows it: what this desk knows of the stored row and
// the condition loaded from it say so too, so that a dialog showing it measures against the store.
TEST_F(SrchCondTable, ARenameThatReplacesCopiesLeavesTheKnownRowAndTheLoadedConditionAsStored)
{
    const QString other = QStringLiteral("OTHER");
    const auto insert = [this](const QString& id, const QString& goods) {
        project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('%1','%2')").arg(id, goods));
    };
    const struct {
        const char* name;
        QStringList rowsBeforeRead;  // 品番 of the button's rows when this desk reads them
        QStringList rowsAfterRead;   // 品番 of rows another copy adds before the rename
        QString readId;              // the ID read into Srchs
        QString goodsAfter;          // 品番 of the button's one row after the rename
        QString goodsKnown;          // 品番 known as stored for the ID read, and in Srchs
    } cases[] = {
        {"copies read as no condition", {QStringLiteral("A"), QStringLiteral("B")}, {}, kTableButtonId, {}, {}},
        {"one row read, a copy added by another copy", {QStringLiteral("X")}, {QStringLiteral("Y")}, kTableButtonId, {}, {}},
        {"control: one row, the name only", {QStringLiteral("X")}, {}, kTableButtonId, QStringLiteral("X"), QStringLiteral("X")},
        {"control: another ID read, a new row of the name", {}, {}, other, {}, QStringLiteral("K")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one project, so the rows of the case before are removed. OTHER gets its
        // row again for the case that reads it.
        project_.Execute(QStringLiteral("DELETE FROM 検索条件マスタ"));
        insert(other, QStringLiteral("K"));
        for (const QString& goods : c.rowsBeforeRead)
            insert(kTableButtonId, goods);
        ASSERT_TRUE(Tavrel::GetSrchCondTblFromDB(c.readId));
        // Added after the read, so the remembered row is out of date when the rename runs. In the
        // second case X is remembered, the rename finds X and Y, and one row without 品番 remains.
        for (const QString& goods : c.rowsAfterRead)
            insert(kTableButtonId, goods);

        ASSERT_TRUE(Tavrel::SetSrchCondName(kTableButtonId, QStringLiteral("入荷分")));
        EXPECT_EQ(Rows(QStringLiteral("SELECT IFNULL(品番,''), 検索名称１５２１ FROM 検索条件マスタ WHERE 検索ID='%1'")
                           .arg(kTableButtonId)),
                  (std::vector<QStringList>{{c.goodsAfter, QStringLiteral("入荷分")}}));
        ClsSrchCond known;
        // Asked for the ID that was read, not the renamed one. In the last case that is OTHER,
        // whose K must stay known although the rename adds a row under the button's ID.
        ASSERT_TRUE(Tavrel::GetStoredSrchCond(c.readId, known));
        EXPECT_EQ(known.GoodsTurn, c.goodsKnown) << "the row known as stored";
        // The loaded condition has to change together with the remembered row: if Srchs kept X
        // while the row is known as empty, the next save would write X back as a change.
        EXPECT_EQ(Srchs.GoodsTurn, c.goodsKnown) << "the condition loaded";
    }
}

TEST_F(SrchCondTable, TheSearchIdOfTheSelectedFolder)
{
    // The third folder has an ID text of its own, which is the answer when it is selected. The
    // first two have none and share COMMON, as does no selection.
    StockFolderList = {search_testing::Folder(0, 0), search_testing::Folder(3, 0),
                       search_testing::Folder(4, 0, QStringLiteral("{V4}"))};
    const struct {
        int selected; // -1: none
        QString id;
    } cases[] = {{-1, QStringLiteral("COMMON")}, {0, QStringLiteral("COMMON")}, {1, QStringLiteral("COMMON")},
                 {2, QStringLiteral("{V4}")}};
    for (const auto& c : cases) {
        // -1 is no index into the list, so it clears the selection. The last case leaves the third
        // folder selected, and the check after the loop relies on that.
        if (c.selected < 0)
            SelectStockFolder.Clear();
        else
            SelectStockFolder.Set(&StockFolderList[c.selected]);
        EXPECT_EQ(Tavrel::GetNowSrchCondID(), c.id) << c.selected;
    }
    // The selection follows its folder when the list is loaded anew in another order.
    std::swap(StockFolderList[1], StockFolderList[2]);
    // The third place now holds folder 3, which would give COMMON. Getting {V4} shows that the
    // selection does not hang on the place or address in the list.
    EXPECT_EQ(Tavrel::GetNowSrchCondID(), QStringLiteral("{V4}"));
}

} // namespace
