// The five small masters in a project made from the template: loading by rank, saving
// the whole list, and a rewrite that the database refuses half-way.
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/masters/SmallMasters.h"
#include "platform/dao/Database.h"
#include "tests/model/OpenProjectFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using model_testing::OpenProjectFixture;

class SmallMasters : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(project_.Opened()); }
    void TearDown() override
    {
        StockPlaceMaster.clear();
        ChargePersonMaster.clear();
        ShipmentNameMaster.clear();
        UnitNameMaster.clear();
        SupplierMaster.clear();
    }

    static void Run(const QString& sql) { ASSERT_NO_THROW(DB.GetDataBase()->Execute(sql)); }
    static std::vector<QStringList> Rows(const QString& sql) { return OpenProjectFixture::Rows(sql); }

    OpenProjectFixture project_;
};

// One master seen through its table and the names of its vector.
struct MasterCase {
    const char* table;
    const char* column;
    std::function<bool()> read;
    std::function<bool()> write;
    std::function<QStringList()> names;
    std::function<void(const QStringList&)> setNames; // ranks 1, 2, 3 ...
};

template <typename Element>
MasterCase Case(const char* table, const char* column, std::vector<Element>& list, UnicodeString Element::*name,
                bool (*read)(), bool (*write)())
{
    return {table,
            column,
            read,
            write,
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

std::vector<MasterCase> AllMasters()
{
    return {
        Case("保管場所マスタ", "保管場所", StockPlaceMaster, &typStockPlaceMaster::保管場所, Tavrel::GetStockPlaceMasterData,
             Tavrel::SetStockPlaceMasterData),
        Case("担当者マスタ", "担当者", ChargePersonMaster, &typChargePersonMaster::担当者, Tavrel::GetChargePersonMasterData,
             Tavrel::SetChargePersonMasterData),
        Case("出庫先マスタ", "出庫先", ShipmentNameMaster, &typShipmentNameMaster::出庫先, Tavrel::GetShipmentNameMasterData,
             Tavrel::SetShipmentNameMasterData),
        Case("単位マスタ", "単位", UnitNameMaster, &typUnitNameMaster::単位, Tavrel::GetUnitNameMasterData,
             Tavrel::SetUnitNameMasterData),
        Case("仕入先マスタ", "仕入先", SupplierMaster, &typSupplierMaster::仕入先, Tavrel::GetSupplierMasterData,
             Tavrel::SetSupplierMasterData),
    };
}

TEST_F(SmallMasters, AnEmptyTableLoadsAsAnEmptyList)
{
    for (const MasterCase& m : AllMasters()) {
        SCOPED_TRACE(m.table);
        m.setNames({"stale"});
        EXPECT_TRUE(m.read());
        EXPECT_TRUE(m.names().isEmpty());
    }
}

TEST_F(SmallMasters, LoadsByRankWhateverThePhysicalOrder)
{
    for (const MasterCase& m : AllMasters()) {
        SCOPED_TRACE(m.table);
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (3, '三')").arg(m.table, m.column));
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (1, '一')").arg(m.table, m.column));
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (2, '二')").arg(m.table, m.column));
        ASSERT_TRUE(m.read());
        EXPECT_EQ(m.names(), (QStringList{"一", "二", "三"}));
    }
    StockPlaceMaster.push_back({});
    ASSERT_TRUE(Tavrel::GetStockPlaceMasterData());
    ASSERT_EQ(StockPlaceMaster.size(), 3u);
    EXPECT_EQ(StockPlaceMaster[2].順位.value, 3);
}

TEST_F(SmallMasters, SavesTheWholeListQuotesIncluded)
{
    for (const MasterCase& m : AllMasters()) {
        SCOPED_TRACE(m.table);
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (1, '古い')").arg(m.table, m.column));
        m.setNames({"O'Brien", "棚 '2'", "最後"});
        ASSERT_TRUE(m.write());
        EXPECT_EQ(Rows(QStringLiteral("SELECT 順位, %1 FROM %2 ORDER BY 順位").arg(m.column, m.table)),
                  (std::vector<QStringList>{{"1", "O'Brien"}, {"2", "棚 '2'"}, {"3", "最後"}}));
        m.setNames({});
        ASSERT_TRUE(m.read());
        EXPECT_EQ(m.names(), (QStringList{"O'Brien", "棚 '2'", "最後"}));

        // An empty list empties the table, and saving it again is no failure.
        m.setNames({});
        EXPECT_TRUE(m.write());
        EXPECT_TRUE(m.write());
        EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM %1").arg(m.table)).empty());
    }
}

TEST_F(SmallMasters, AnUnsetRankIsStoredAsNull)
{
    StockPlaceMaster = {typStockPlaceMaster{nsLong(), "順位なし"}};
    ASSERT_TRUE(Tavrel::SetStockPlaceMasterData());
    EXPECT_EQ(Rows("SELECT 保管場所 FROM 保管場所マスタ WHERE 順位 IS NULL"), (std::vector<QStringList>{{"順位なし"}}));
    ASSERT_TRUE(Tavrel::GetStockPlaceMasterData());
    ASSERT_EQ(StockPlaceMaster.size(), 1u);
    EXPECT_TRUE(StockPlaceMaster[0].順位.IsNull());
}

TEST_F(SmallMasters, SavingThePersonsClearsTheirKeyText)
{
    Run("INSERT INTO 担当者マスタ (順位, 担当者, KEYSTR) VALUES (1, '山田', 'key')");
    ASSERT_TRUE(Tavrel::GetChargePersonMasterData());
    ASSERT_EQ(ChargePersonMaster.size(), 1u);
    EXPECT_EQ(ChargePersonMaster[0].KEYSTR, "key");

    // The dialog rebuilds the list with empty key texts.
    ChargePersonMaster = {typChargePersonMaster{1, "山田", ""}, typChargePersonMaster{2, "鈴木", ""}};
    ASSERT_TRUE(Tavrel::SetChargePersonMasterData());
    EXPECT_EQ(Rows("SELECT 担当者 FROM 担当者マスタ WHERE KEYSTR IS NULL ORDER BY 順位"),
              (std::vector<QStringList>{{"山田"}, {"鈴木"}}));
}

TEST_F(SmallMasters, ARefusedInsertKeepsTheOldRows)
{
    for (const MasterCase& m : AllMasters()) {
        SCOPED_TRACE(m.table);
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (1, '古い一')").arg(m.table, m.column));
        Run(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (2, '古い二')").arg(m.table, m.column));
        Run(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %2 WHEN NEW.%3 = '拒否' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(m.column, m.table, m.column));
        m.setNames({"新しい", "拒否", "その後"});
        EXPECT_FALSE(m.write());
        EXPECT_EQ(Rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY 順位").arg(m.column, m.table)),
                  (std::vector<QStringList>{{"古い一"}, {"古い二"}}));
    }
}

} // namespace
