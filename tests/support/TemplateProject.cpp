/*
 * Copies the template project into a temporary folder, opens the copy through the program's global
 * database and runs a test's SQL on it. As that database is shared, only one such project should
 * be open at a time. The constructor reports failure through IsOpen alone, while a query without
 * an open database throws.
 */
#include "tests/support/TemplateProject.h"

#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Variant.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <stdexcept>

namespace testing_support {

namespace {
const QString kTemplate = QStringLiteral(TAVREL_TEMPLATE_DIR);

dao::Database& OpenDataBase()
{
    dao::Database* db = DB.GetDataBase();
    if (!db)
        throw std::runtime_error("no project database is open");
    return *db;
}
} // namespace

QString TemplateFolder()
{
    return kTemplate;
}

// Builds on folder_, which is declared first and so already exists.
TemplateProject::TemplateProject() : path_(folder_.File(QStringLiteral("在庫案件・試験")))
{
    std::error_code error;
    std::filesystem::copy(QFile::encodeName(kTemplate).toStdString(), QFile::encodeName(path_).toStdString(),
                          std::filesystem::copy_options::recursive, error);
    if (error || !QDir().mkpath(path_ + QStringLiteral("/IMAGE")))
        return;
    open_ = Tavrel::ConnectDAO() && Tavrel::OpenDataBase(DataBasePath());
}

// The body runs before the members are destroyed, so the database is closed before its folder is
// removed.
TemplateProject::~TemplateProject()
{
    if (open_)
        static_cast<void>(Tavrel::CloseDataBase()); // a destructor has no one to tell
}

QString TemplateProject::DataBasePath() const
{
    return path_ + QStringLiteral("/tvpro.mdb");
}

void TemplateProject::Execute(const QString& sql) const
{
    OpenDataBase().Execute(sql);
}

std::vector<QStringList> TemplateProject::Rows(const QString& sql) const
{
    return testing_support::Rows(OpenDataBase(), sql);
}

std::vector<QStringList> Rows(dao::Database& db, const QString& sql)
{
    const auto rs = db.OpenRecordset(sql);
    std::vector<QStringList> rows;
    // An empty recordset has no first record to move to, so it returns before MoveFirst.
    if (rs->RecordCount() == 0)
        return rows;
    rs->MoveFirst();
    for (const auto& values : rs->GetRows(rs->RecordCount())) {
        QStringList row;
        // Null, unset and empty text values all come out as empty text, so a test cannot tell them
        // apart here.
        for (const Variant& v : values)
            row << (dao::IsNullValue(v) || dao::IsEmptyValue(v) ? QString() : v.toString());
        rows.push_back(row);
    }
    return rows;
}

} // namespace testing_support
