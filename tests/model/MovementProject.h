#pragma once
// A project made from the template and opened as the program opens it (its schema raised
// to the current version), for the tests of the movement rows; the options and scope the
// loaders read are put back after each test.
#include "foundation/nsNumber.h"
#include "model/analysis/SummaryOption.h"
#include "platform/vcl/UnicodeString.h"
#include "tests/model/SearchState.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TemplateProject.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace movement_testing {

class MovementProject : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Mdb() const { return project_->DataBasePath(); }
    // Runs a statement on the open project; fails the test when it changes nothing.
    void Exec(const QString& sql);
    // A stock row; an empty cost is null.
    void AddStock(const QString& goodsTurn, const QString& tradeName, const QString& cost = {}, int folder = 0,
                  const QString& goodsID = {}, const QString& stockPlace = {});
    // Each row of a query on the open project, as texts (null as the empty text).
    std::vector<QStringList> Rows(const QString& sql);
    // Reopens the project read-only, so that every write fails.
    void ReopenReadOnly();

private:
    std::unique_ptr<testing_support::TemplateProject> project_;
    testing_support::ScriptedBoxes boxes_; // any box fails the test
    testing_support::ScopedGlobal<typSummaryOption> summaryOption_{SummaryOption};
    std::optional<search_testing::ScopedSearchState> search_;
};

} // namespace movement_testing
