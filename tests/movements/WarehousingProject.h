#pragma once
// The warehousing form on a project made from the template "ORG", as the program opens it:
// the project's options at their defaults, its input targets and remembered inputs read,
// an empty stock list, the form shown and active, today fixed at 2024/02/10 10:20:30. The
// main window is played by links that record the command states and, on a refresh, read
// the stock list again and show the newest goods number in the form.
#include "model/AnkenData.h"
#include "model/MainListLinks.h"
#include "movements/MovementsLinks.h"
#include "movements/WarehousingFrm.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TemplateProject.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace warehousing_testing {

class WarehousingProject : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement on the project directly.
    void Exec(const QString& sql) const { project_->Execute(sql); }
    std::vector<QStringList> Rows(const QString& sql) const { return project_->Rows(sql); }
    QString DataBasePath() const { return project_->DataBasePath(); }
    // A stock row with its goods number, trade name and optional figures ("" is null; a
    // stock count comes with its warehousing-history row), then the stock list read again.
    void AddStock(const QString& goodsTurn, const QString& tradeName, const QString& stock = {},
                  const QString& orderQuantity = {}, int folder = 0);
    void AddGoodsMaster(const QString& goodsID, const QString& tradeName);
    // Reads the stock list from the database, as the main window's refresh does.
    static void ReloadStock();

    // Gives the focus to a control of the form and types into it, key by key.
    static void Type(QWidget* control, const QString& text);
    static void Press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Gives the focus to a control and empties it as the person does: all of it selected, then
    // Delete.
    static void Empty(QWidget* control);
    // Moves the focus to another control, so that the one left runs its exit rule.
    void Leave();
    // The answers to a set's shortage questions, P2 asked about first. With `otherShips`,
    // another copy ships `shippedOfP1` of P1 while P2's question is up: P1 is asked about after
    // the rollback and answered `p1Answer`, a Yes asking about P2 again, a No refused with a box.
    void AnswerShortagesWhileAnotherCopyShipsP1(bool otherShips, int shippedOfP1, int p1Answer);
    // How many boxes with this text were shown since the first `from`.
    int TimesShown(const QString& text, std::size_t from) const;
    static QString TextOf(const QWidget* control);
    static bool IsReadOnly(const QWidget* control);

    std::unique_ptr<TWarehousingForm> form_;
    std::vector<int> commandStates_;
    int selRowShows_ = 0;
    int refreshes_ = 0;
    std::optional<testing_support::ScriptedBoxes> boxes_;

    // The form to make; a test may make its own kind.
    virtual std::unique_ptr<TWarehousingForm> MakeForm();

private:
    std::unique_ptr<testing_support::TemplateProject> project_;
    std::unique_ptr<registry::ScopedStoreFile> store_;
    testing_support::TempFolder settings_;
    ClsAnkenData anken_;
    std::optional<testing_support::ScopedGlobal<ClsAnkenData*>> selectAnken_;
    std::optional<testing_support::ScopedSeam<std::optional<QDateTime>>> now_;
    std::optional<testing_support::ScopedSeam<Tavrel::MovementsLinks>> movementsLinks_;
    std::optional<testing_support::ScopedSeam<Tavrel::MainListLinks>> mainListLinks_;
};

} // namespace warehousing_testing
