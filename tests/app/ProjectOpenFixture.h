#pragma once
// The project window as at start with one project "ABC" registered, made from the template
// and filled with a few stock rows, masters and a stocktaking (G2: warehoused 3, counted 2,
// its stored stock the plain sum 5, so that only its history gives the counted stock). The
// backup folder is an empty folder of the test, the backup interval "every opening". The
// project's database is open for the test's own setup until CloseProject.
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <optional>

namespace testing_support {

class ProjectOpenFixture : public ProjectWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the database, as the project window finds it before an opening.
    static void CloseProject();
    // Opens it again after a load closed it, to look inside.
    void ReopenProject() const;
    // Makes a table of the project unreadable: every read of it fails.
    void MakeUnreadable(const QString& table) const;

    TemplateProject& Project() { return *project_; }
    QString BackupFolder() const { return backup_.Path(); }

private:
    TempFolder backup_;
    std::optional<TemplateProject> project_;
};

} // namespace testing_support
