// The five small masters in a project made from the template: loading by rank, saving a
// list over the rows it showed, and a save that the database refuses half-way.
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/masters/SmallMasters.h"
#include "platform/dao/Database.h"
#include "tests/model/OpenProjectFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using model_testing::OpenProjectFixture;

// Each test gets its own fixture object and with it its own project, so rows, triggers and saved
// lists do not reach the next test. The master lists are globals that outlive it and are emptied
// by hand.
class SmallMasters : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so no test works on a project that
    // did not open.
    void SetUp() override { ASSERT_TRUE(project_.Opened()); }
    void TearDown() override
    {
        StockPlaceMaster.clear();
        ChargePersonMaster.clear();
        ShipmentNameMaster.clear();
        UnitNameMaster.clear();
        SupplierMaster.clear();
    }

    // The assertion leaves only Run: a refused statement marks the test failed, but the test goes
    // on.
    static void Run(const QString& sql) { ASSERT_NO_THROW(DB.GetDataBase()->Execute(sql)); }
    static std::vector<QStringList> Rows(const QString& sql) { return OpenProjectFixture::Rows(sql); }

    OpenProjectFixture project_;
};

// One master seen through its table and the names of its vector.
struct MasterCase {
    // Table and column are put into the SQL text as they stand, so they must be plain identifiers.
    const char* table;
    const char* column;
    std::function<bool()> read;
    // Loads the list like read and also hands out the rows behind it, which a later save needs.
    std::function<bool(std::vector<SmallMasterRow>&)> readShown;
    // An item names the shown row it keeps by its index, or none for a new row. Shown rows that no
    // item keeps are deleted.
    std::function<bool(const std::vector<SmallMasterRow>&, const std::vector<SmallMasterItem>&)> save;
    std::function<QStringList()> names;
    std::function<void(const QStringList&)> setNames; // ranks 1, 2, 3 ...
};

// The loaders come as plain function pointers because each Get function is overloaded: the
// parameter type picks the overload, so the same name can be passed twice. The list is captured by
// reference and must outlive the case, which the global lists do.
template <typename Element>
MasterCase Case(const char* table, const char* column, std::vector<Element>& list, UnicodeString Element::*name,
                bool (*read)(), bool (*readShown)(std::vector<SmallMasterRow>&),
                bool (*save)(const std::vector<SmallMasterRow>&, const std::vector<SmallMasterItem>&))
{
    return {table,
            column,
            read,
            readShown,
            save,
            [&list, name] {
                QStringList names;
                for (const Element& e : list)
                    names << e.*name;
                return names;
            },
            [&list, name](const QStringList& names) {
                list.clear();
                for (int i = 0; i < names.size(); ++i) {
                    Element e;
                    e.順位 = i + 1;
                    e.*name = names[i];
                    list.push_back(e);
                }
            }};
}

// The dialog's save of a list of new names over every row it showed: the table read as
// shown, each shown row deleted, the names added.
bool SaveNewNames(const MasterCase& m, const QStringList& names)
{
    std::vector<SmallMasterRow> shown;
    // A failed read ends here with the same false as a refused save.
    if (!m.readShown(shown))
        return false;
    std::vector<SmallMasterItem> items;
    // No item points to a shown row, so even a name that was already there is stored as a new row.
    for (const QString& name : names)
        items.push_back({std::nullopt, name});
    return m.save(shown, items);
}

// A master added here is run through all the tests that loop over this list.
std::vector<MasterCase> AllMasters()
{
    return {
        Case("保管場所マスタ", "保管場所", StockPlaceMaster, &typStockPlaceMaster::保管場所, Tavrel::GetStockPlaceMasterData,
             Tavrel::GetStockPlaceMasterData, Tavrel::SetStockPlaceMasterData),
        Case("担当者マスタ", "担当者", ChargePersonMaster, &typChargePersonMaster::担当者, Tavrel::GetChargePersonMasterData,
             Tavrel::GetChargePersonMasterData, Tavrel::SetChargePersonMasterData),
        Case("出庫先マスタ", "出庫先", ShipmentNameMaster, &typShipmentNameMaster::出庫先, Tavrel::GetShipmentNameMasterData,
             Tavrel::GetShipmentNameMasterData, Tavrel::SetShipmentNameMasterData),
        Case("単位マスタ", "単位", UnitNameMaster, &typUnitNameMaster::単位, Tavrel::GetUnitNameMasterData,
             Tavrel::GetUnitNameMasterData, Tavrel::SetUnitNameMasterData),
        Case("仕入先マスタ", "仕入先", SupplierMaster, &typSupplierMaster::仕入先, Tavrel::GetSupplierMasterData,
             Tavrel::GetSupplierMasterData, Tavrel::SetSupplierMasterData),
    };
}

TEST_F(SmallMasters, AnEmptyTableLoadsAsAnEmptyList)
{
    for (const MasterCase& m : AllMasters()) {
        SCOPED_TRACE(m.table);
        // Filled beforehand so that a read which leaves the old list alone is noticed.
        m.setNames({"stale"});
        EXPECT_TRUE(m.read());
        EXPECT_TRUE(m.names().isEmpty());
    }
}

TEST_F(SmallMasters, LoadsByRankWhateverThePhysicalOrder)
{
    for (const MasterCase& m : AllMasters()) {
        SCOPED_TRACE(m.table);
        // Inserted as 3, 1, 2, so neither insertion order nor its reverse gives the expected list.
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (3, '三')").arg(m.table, m.column));
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (1, '一')").arg(m.table, m.column));
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (2, '二')").arg(m.table, m.column));
        ASSERT_TRUE(m.read());
        EXPECT_EQ(m.names(), (QStringList{"一", "二", "三"}));
    }
    // The extra element shows that a read replaces the list: appending would leave seven elements,
    // not three.
    StockPlaceMaster.push_back({});
    ASSERT_TRUE(Tavrel::GetStockPlaceMasterData());
    ASSERT_EQ(StockPlaceMaster.size(), 3u);
    EXPECT_EQ(StockPlaceMaster[2].順位.value, 3);
}

TEST_F(SmallMasters, SavesTheWholeListQuotesIncluded)
{
    for (const MasterCase& m : AllMasters()) {
        SCOPED_TRACE(m.table);
        // This row has rank 1 like the first new name, and must be gone after the save.
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (1, '古い')").arg(m.table, m.column));
        // The single quotes must arrive as part of the names and not end an SQL text.
        ASSERT_TRUE(SaveNewNames(m, {"O'Brien", "棚 '2'", "最後"}));
        EXPECT_EQ(Rows(QStringLiteral("SELECT 順位, %1 FROM %2 ORDER BY 順位").arg(m.column, m.table)),
                  (std::vector<QStringList>{{"1", "O'Brien"}, {"2", "棚 '2'"}, {"3", "最後"}}));
        // Emptied first, so the names compared below can only come from the table.
        m.setNames({});
        ASSERT_TRUE(m.read());
        EXPECT_EQ(m.names(), (QStringList{"O'Brien", "棚 '2'", "最後"}));

        // An empty list empties the table, and saving it again is no failure.
        EXPECT_TRUE(SaveNewNames(m, {}));
        // SaveNewNames loaded the three names before saving and nothing has read since, so the
        // save itself has emptied the list.
        EXPECT_TRUE(m.names().isEmpty());
        EXPECT_TRUE(SaveNewNames(m, {}));
        EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM %1").arg(m.table)).empty());
    }
}

// A row without a rank loads with the unset rank and comes first; a save numbers it.
TEST_F(SmallMasters, AnUnsetRankLoadsUnsetAndASaveNumbersIt)
{
    Run("INSERT INTO 保管場所マスタ (順位, 保管場所) VALUES (1, '一')");
    Run("INSERT INTO 保管場所マスタ (順位, 保管場所) VALUES (NULL, '順位なし')");
    std::vector<SmallMasterRow> shown;
    // shown runs in the order of the loaded list: index 0 is the row without a rank, index 1 the
    // row with rank 1.
    ASSERT_TRUE(Tavrel::GetStockPlaceMasterData(shown));
    ASSERT_EQ(StockPlaceMaster.size(), 2u);
    EXPECT_TRUE(StockPlaceMaster[0].順位.IsNull());
    EXPECT_EQ(StockPlaceMaster[0].保管場所, "順位なし");
    ASSERT_EQ(shown.size(), 2u);
    // Ranks follow the position in the saved list, so the unranked row gets 1 and the other moves
    // from 1 to 2.
    ASSERT_TRUE(Tavrel::SetStockPlaceMasterData(shown, {{0, "順位なし"}, {1, "一"}}));
    EXPECT_EQ(Rows("SELECT 順位, 保管場所 FROM 保管場所マスタ ORDER BY 順位"),
              (std::vector<QStringList>{{"1", "順位なし"}, {"2", "一"}}));
    // No read comes in between: the save has refreshed the list with the new ranks.
    ASSERT_EQ(StockPlaceMaster.size(), 2u);
    EXPECT_EQ(StockPlaceMaster[0].順位.value, 1);
}

TEST_F(SmallMasters, SavingThePersonsClearsTheirKeyText)
{
    Run("INSERT INTO 担当者マスタ (順位, 担当者, KEYSTR) VALUES (1, '山田', 'key')");
    std::vector<SmallMasterRow> shown;
    ASSERT_TRUE(Tavrel::GetChargePersonMasterData(shown));
    ASSERT_EQ(ChargePersonMaster.size(), 1u);
    EXPECT_EQ(ChargePersonMaster[0].KEYSTR, "key");

    // The person kept as shown, another added: neither keeps a key text.
    ASSERT_TRUE(Tavrel::SetChargePersonMasterData(shown, {{0, "山田"}, {std::nullopt, "鈴木"}}));
    // The filter does the checking, since a person who still had a key text would drop out of the
    // result.
    EXPECT_EQ(Rows("SELECT 担当者 FROM 担当者マスタ WHERE KEYSTR IS NULL ORDER BY 順位"),
              (std::vector<QStringList>{{"山田"}, {"鈴木"}}));
}

TEST_F(SmallMasters, ARefusedInsertKeepsTheOldRows)
{
    for (const MasterCase& m : AllMasters()) {
        SCOPED_TRACE(m.table);
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (1, '古い一')").arg(m.table, m.column));
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (2, '古い二')").arg(m.table, m.column));
        // Only the second of the three names is refused, so the save fails after its first insert
        // was let through. The column in the trigger's name keeps the five triggers apart in one
        // database.
        Run(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %2 WHEN NEW.%3 = '拒否' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(m.column, m.table, m.column));
        EXPECT_FALSE(SaveNewNames(m, {"新しい", "拒否", "その後"}));
        // Neither the deletion of the shown rows nor the first new name may remain.
        EXPECT_EQ(Rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY 順位").arg(m.column, m.table)),
                  (std::vector<QStringList>{{"古い一"}, {"古い二"}}));
        // The list must agree with the table after the failure too, and not show names that were
        // never stored.
        EXPECT_EQ(m.names(), (QStringList{"古い一", "古い二"}));
    }
}

} // namespace
