#pragma once
// The folder panel shown offscreen over a project made from the template "ORG": the
// project's folder sets and folders are loaded as the project load does, and the panel is
// filled as the main window fills it when it shows. Every refresh of the stock list that the
// panel asks for is recorded with the folder and the condition it was asked for.
#include "mainwindow/StockFolderFrm.h"
#include "model/AnkenData.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "tests/model/SearchState.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TemplateProject.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <optional>
#include <vector>

namespace mainwindow_testing {

// One refresh of the stock list: the selected folder's ID (-1 for none), the condition
// ID of the folder and the goods number field of the loaded condition.
struct Refresh {
    int folder;
    QString condition;
    QString goodsTurn;
    bool operator==(const Refresh&) const = default;
};
void PrintTo(const Refresh& refresh, std::ostream* out);

// One showing of the name dialog: what it asked and what it started with.
struct AskedName {
    QString caption;
    QString message;
    QString item;
    QString initial;
    int maxLength = 0;
    bool operator==(const AskedName&) const = default;
};
void PrintTo(const AskedName& asked, std::ostream* out);

class StockFolderFormFixture : public ::testing::Test {
protected:
    StockFolderFormFixture();
    ~StockFolderFormFixture() override;
    void SetUp() override;

    // Rows of the project, set up before Load.
    void AddSet(const QString& fsid, const QString& name, int rank) const;
    void AddFolder(int id, const QString& name, int parent, int rank, int open = 0, const QString& searchId = {},
                   const QString& fsid = QStringLiteral("STANDARD")) const;
    void AddStock(const QString& goods, int folder) const;
    // Makes every statement of this kind on the table fail from now on.
    void Refuse(const QString& kind, const QString& table) const;
    void Exec(const QString& sql) const { project_.Execute(sql); }
    std::vector<QStringList> Rows(const QString& sql) const { return project_.Rows(sql); }

    // Loads the sets and folders as the project load does and fills the panel as the main
    // window does when it shows, with the saved set and folder of the project.
    void Load(const QString& savedSet = QStringLiteral("STANDARD"), std::optional<int> savedFolder = std::nullopt);

    ::TStockFolderForm& Panel() const { return *panel_; }
    QTreeWidgetItem* Node(int folderId) const;
    // The tree as text: each node's name, its children in brackets; "+" marks an expanded
    // node with children, "*" the selected one.
    QString Shape() const;
    // The stored folders of a set in rank order: "id:name:parent:rank:open".
    QStringList StoredFolders(const QString& fsid = QStringLiteral("STANDARD")) const;
    QString FolderOfStock(const QString& goods) const;

    // Presses on the tree as a person does.
    void ClickNode(QTreeWidgetItem* node) const;
    void RightClickNode(QTreeWidgetItem* node) const;
    void RightClickEmptySpace() const;
    QPoint TabCenter(int index) const;

    // Answers the name dialog with this text and OK, or with Cancel (none), recording it.
    void AnswerName(testing_support::ScriptedModal& modal, std::optional<QString> answer);

    std::vector<Refresh> refreshes_;
    std::vector<AskedName> asked_;
    // What the stock list's refresh does besides being recorded (a test may make it fail).
    std::function<void()> onRefresh_;
    testing_support::TemplateProject project_;

private:
    ClsAnkenData anken_;
    ClsAnkenData* savedAnken_ = nullptr;
    std::vector<ClsFolderSetData> savedSets_;
    ClsFolderSetData* savedSelectedSet_ = nullptr;
    // The folder list and selection and the current condition, started empty.
    search_testing::ScopedSearchState searchState_;
    testing_support::ScopedSeam<Tavrel::MainListLinks> links_;
    std::unique_ptr<::TStockFolderForm> panel_;
};

} // namespace mainwindow_testing
