/*
 * Builds a throwaway project from the template and opens it; the destructor closes the database
 * before the temporary folder goes.
 */
#include "bench/TemplateCopy.h"

#include "foundation/dao/ProjectDataBase.h"
#include "model/Globals.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace bench {

TemplateCopy::TemplateCopy()
{
    project_.symbol = QStringLiteral("BENCH");
    project_.DIR = root_.path() + QStringLiteral("/案件");
    // Also creates the project folder itself, which the copy below needs.
    QDir().mkpath(project_.DIR + QStringLiteral("/IMAGE"));
    QFile::copy(QStringLiteral(TAVREL_TEMPLATE_DIR "/tvpro.mdb"), DataBasePath());
    SelectAnken = &project_;
    if (!Tavrel::ConnectDAO() || !Tavrel::OpenDataBase(DataBasePath()))
        throw std::runtime_error("the bench project could not be opened");
}

TemplateCopy::~TemplateCopy()
{
    static_cast<void>(Tavrel::CloseDataBase());
    // A project selected since then stays selected.
    if (SelectAnken == &project_)
        SelectAnken = nullptr;
}

} // namespace bench
