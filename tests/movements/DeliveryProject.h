#pragma once
// A project made from the template and loaded as far as the shipment window needs (column
// settings, options, input targets, remembered inputs), with its stock rows written
// through the model and the shipment window made as the program makes it. The shared
// state is put back after each test.
#include "model/AnkenData.h"
#include "model/StockData.h"
#include "movements/DeliveryFrm.h"
#include "tests/model/SearchState.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TemplateProject.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace delivery_testing {

class DeliveryProject : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A stock row with its cost and planned price (empty: none).
    void AddStock(const QString& goodsTurn, const QString& tradeName, const QString& cost = {},
                  const QString& plannedPrice = {});
    // A warehousing-side history row (kind 0 warehousing, 4 stocktaking, ...).
    void Warehouse(const QString& goodsTurn, const QString& date, double count, int kind = 0, const QString& time = {});
    // A shipment-side history row.
    void Ship(const QString& goodsTurn, const QString& date, double count, int kind = 2, double grossProfit = 0.0,
              const QString& time = {});
    // Stores the goods number's summary columns and (re)reads its row into Stock.
    ClsStockData* Load(const QString& goodsTurn);

    std::vector<QStringList> Rows(const QString& sql) const;
    void Exec(const QString& sql) const;
    int SerialCounter() const;
    // Runs a statement through a second connection, as another copy of the program would.
    void OtherCopy(const QString& sql) const;
    // Clicks a data row of the history grid with the left button.
    static void ClickRow(TDeliveryForm& form, int row);
    // Types text into an input, or deletes its text, as a person does.
    static void Type(QWidget* control, const QString& text);
    static void Erase(QWidget* control);

    std::unique_ptr<TDeliveryForm> form_;
    testing_support::ScriptedBoxes boxes_;
    testing_support::ScriptedModal modal_;
    std::optional<testing_support::ScopedSeam<std::optional<QDateTime>>> now_;

private:
    std::unique_ptr<testing_support::TemplateProject> project_;
    ClsAnkenData anken_;
    std::optional<testing_support::ScopedGlobal<ClsAnkenData*>> selectAnken_;
    std::optional<search_testing::ScopedSearchState> search_;
};

} // namespace delivery_testing
