#include "tests/model/OpenProjectFixture.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "platform/vcl/NarrowText.h"

#include <QDir>
#include <QFile>

#include <filesystem>

namespace model_testing {

OpenProjectFixture::OpenProjectFixture()
{
    anken_.symbol = QStringLiteral("TEST");
    anken_.NAME = QStringLiteral("試験案件");
    anken_.DIR = temp_.File(QStringLiteral("在庫案件・試験"));
    std::error_code error;
    std::filesystem::copy(QFile::encodeName(QStringLiteral(TAVREL_TEMPLATE_DIR)).toStdString(),
                          QFile::encodeName(anken_.DIR).toStdString(), std::filesystem::copy_options::recursive, error);
    previous_ = SelectAnken;
    SelectAnken = &anken_;
    opened_ = !error && Tavrel::ConnectDAO() && Tavrel::OpenDataBase(anken_.DIR + QStringLiteral("/tvpro.mdb"));
}

OpenProjectFixture::~OpenProjectFixture()
{
    Tavrel::CloseDataBase();
    SelectAnken = previous_;
}

std::vector<QStringList> OpenProjectFixture::Rows(const QString& sql)
{
    std::vector<QStringList> rows;
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, sql, true))
        return rows;
    for (uint32_t r = 1; r <= table.GetRowNum(); ++r) {
        QStringList row;
        for (uint32_t c = 1; c <= table.GetColNum(); ++c)
            row << ToWideString(table.GetCell(r, c));
        rows.push_back(row);
    }
    return rows;
}

} // namespace model_testing
