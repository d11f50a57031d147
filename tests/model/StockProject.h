// A project made from the template with its record selected, for the tests of stock rows,
// their sums and goods numbers; the shared lists, options and search bounds these read or
// fill are emptied before and put back after each test.
#pragma once
#include "model/AnkenData.h"
#include "model/ProjectOptions.h"
#include "model/analysis/SummaryOption.h"
#include "tests/model/SearchState.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/TemplateProject.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace stock_testing {

class StockProject : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement on the project directly, raising on failure.
    void Exec(const QString& sql) const { project_.Execute(sql); }
    std::vector<QStringList> Rows(const QString& sql) const { return project_.Rows(sql); }
    // One stock row, with the stored stock count when given ("" is null).
    void AddStock(const QString& goods, const QString& cost = {}, const QString& stock = {}, int folder = 0) const;
    // A warehousing-history row (kind 0 warehousing, 4 stocktaking ...).
    void AddWarehousing(const QString& goods, const QString& date, double count, int kind = 0,
                        const QString& cost = {}) const;
    // A shipment row with its fee and transfer amount.
    void AddShipment(const QString& goods, const QString& date, double count, double transfer = 0, double fee = 0,
                     const QString& destination = {}) const;
    // Reopens the project read-only, so that every write is refused.
    void ReopenReadOnly() const;
    QString ImageFolder() const { return project_.Folder() + QStringLiteral("/IMAGE"); }

    testing_support::TemplateProject project_;

private:
    ClsAnkenData anken_;
    testing_support::ScopedGlobal<ClsAnkenData*> selectAnken_{SelectAnken};
    testing_support::ScopedGlobal<RateStru> rate_{RateInf};
    std::optional<search_testing::ScopedSearchState> search_;
    testing_support::ScopedGlobal<typSummaryOption> summaryOption_{SummaryOption};
};

} // namespace stock_testing
