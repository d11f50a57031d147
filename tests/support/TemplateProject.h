#pragma once
// A project made from the template "ORG" that the build puts beside the program: copied
// into a folder with a Japanese name in a fresh temporary folder, and opened as the program's database DB (which brings it
// to the current schema); closed again and removed when the object goes.
#include "tests/support/TempFolder.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dao {
class Database;
}

namespace testing_support {

class TemplateProject {
public:
    TemplateProject();
    ~TemplateProject();
    TemplateProject(const TemplateProject&) = delete;
    TemplateProject& operator=(const TemplateProject&) = delete;

    // The project folder and its database file.
    QString Folder() const { return path_; }
    QString DataBasePath() const;
    // Whether the copy was opened; a test asserts it before anything else.
    bool IsOpen() const { return open_; }

    // Runs a statement on the open project directly (a test's own setup), raising on failure.
    void Execute(const QString& sql) const;
    // Each row of a query on the open project, as texts.
    std::vector<QStringList> Rows(const QString& sql) const;

private:
    TempFolder folder_;
    QString path_;
    bool open_ = false;
};

// The template project "ORG" the build puts beside the program.
QString TemplateFolder();

// Each row of a query as texts (null as the empty text).
std::vector<QStringList> Rows(dao::Database& db, const QString& sql);

} // namespace testing_support
