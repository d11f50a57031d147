#pragma once
// A project made from the template and opened as the program opens one, with its record
// selected, the clock fixed at 2024/06/15 and the summary options and selected folder put
// back after each test. Stock and movement rows are the test's own table.
#include "model/AnkenData.h"
#include "model/FolderSelection.h"
#include "model/StockFolderData.h"
#include "model/analysis/SummaryOption.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TemplateProject.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <optional>

namespace analysis_testing {

class SummaryProject : public ::testing::Test {
protected:
    SummaryProject();
    void SetUp() override { ASSERT_TRUE(project_.IsOpen()); }

public:

    // A stock row: goods number, trade name, cost, folder, stock count and stock value
    // (an empty text is null).
    void Stock(const QString& goods, const QString& name, const QString& cost, int folder = 0,
               const QString& count = {}, const QString& value = {});
    // A shipment: goods number, date, count, transfer amount and gross profit.
    void Ship(const QString& goods, const QString& date, const QString& count, const QString& transfer = {},
              const QString& profit = {});
    // A warehousing row: goods number, date, count.
    void Ware(const QString& goods, const QString& date, const QString& count);
    void Execute(const QString& sql) const { project_.Execute(sql); }
    // Removes every stored summary option of the project, which stays registered.
    void ForgetSummaryOptions() const;
    // Selects a folder of StockFolderList by ID (a virtual one when search is not empty).
    void SelectFolder(int id, const QString& search = {});

    testing_support::TemplateProject project_;
    ClsAnkenData anken_;
    testing_support::ScopedGlobal<ClsAnkenData*> selected_;
    testing_support::ScopedGlobal<std::vector<ClsStockFolderData>> folders_;
    testing_support::ScopedGlobal<typSummaryOption> option_;
    testing_support::ScopedGlobal<ClsFolderSelection> folder_;
    testing_support::ScopedSeam<std::optional<QDateTime>> clock_;
    testing_support::ScriptedBoxes boxes_; // any box not queued fails the test
};

} // namespace analysis_testing
