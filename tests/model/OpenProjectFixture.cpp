/*
 * Selects a record of its own, filled from the template project's folder, for as long as the
 * fixture lives.
 */
#include "tests/model/OpenProjectFixture.h"

#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"

namespace model_testing {

OpenProjectFixture::OpenProjectFixture()
{
    anken_.symbol = QStringLiteral("TEST");
    anken_.NAME = QStringLiteral("試験案件");
    anken_.DIR = project_.Folder();
    previous_ = std::exchange(SelectAnken, &anken_);
}

OpenProjectFixture::~OpenProjectFixture()
{
    // Runs before anken_ is destroyed, so SelectAnken isn't left pointing at it.
    SelectAnken = previous_;
}

std::vector<QStringList> OpenProjectFixture::Rows(const QString& sql)
{
    return testing_support::Rows(*DB.GetDataBase(), sql);
}

} // namespace model_testing
