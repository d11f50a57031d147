/*
 * Gives each test a fresh template project and runs its SQL through the global DB. SetUp holds the
 * search state before the project opens, and the other helpers need that open project.
 */
#include "MovementProject.h"

#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"

namespace movement_testing {

void MovementProject::SetUp()
{
    search_.emplace();
    project_ = std::make_unique<testing_support::TemplateProject>();
    ASSERT_TRUE(project_->IsOpen());
}

void MovementProject::TearDown()
{
    // The reverse of SetUp: the project goes first, while the search state is still held.
    project_.reset();
    search_.reset();
}

void MovementProject::Exec(const QString& sql)
{
    // A failure here returns from Exec alone; the calling test runs on, already marked as failed.
    ASSERT_TRUE(DB.Execute(sql)) << sql.toStdString();
}

void MovementProject::AddStock(const QString& goodsTurn, const QString& tradeName, const QString& cost, int folder,
                               const QString& goodsID, const QString& stockPlace)
{
    // Empty text becomes NULL, other text is quoted; cost below goes in unquoted, so "100" is
    // written as a number.
    auto literal = [](const QString& text) { return text.isEmpty() ? u"NULL"_qs : u"'"_qs + text + u"'"_qs; };
    Exec(QStringLiteral("INSERT INTO 在庫データ (品番, 商品名, 原価, フォルダＩＤ, 商品ID, 保管場所) VALUES (%1, %2, %3, %4, %5, %6)")
             .arg(literal(goodsTurn), literal(tradeName), cost.isEmpty() ? u"NULL"_qs : cost)
             .arg(folder)
             .arg(literal(goodsID), literal(stockPlace)));
}

std::vector<QStringList> MovementProject::Rows(const QString& sql)
{
    return testing_support::Rows(*DB.GetDataBase(), sql);
}

void MovementProject::ReopenReadOnly()
{
    DB.Close();
    ASSERT_TRUE(DB.GetDataBaseFromPath(Mdb(), false, true, Tavrel::GetProjectDBPassword()));
}

} // namespace movement_testing
