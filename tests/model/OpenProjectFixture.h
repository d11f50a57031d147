#pragma once
// A project open as the program opens one: a copy of the template project, its database
// open in DB at the current schema and its record selected (SelectAnken). Everything is
// closed and removed at the end.
#include "model/AnkenData.h"
#include "tests/support/TemplateProject.h"

namespace model_testing {

class OpenProjectFixture {
public:
    OpenProjectFixture();
    ~OpenProjectFixture();
    OpenProjectFixture(const OpenProjectFixture&) = delete;
    OpenProjectFixture& operator=(const OpenProjectFixture&) = delete;

    bool Opened() const { return project_.IsOpen(); }
    const QString& Folder() const { return anken_.DIR; }
    QString ImageFolder() const { return anken_.DIR + QStringLiteral("/IMAGE"); }

    // Each row of a query on DB as texts (null as the empty text).
    static std::vector<QStringList> Rows(const QString& sql);

private:
    testing_support::TemplateProject project_;
    ClsAnkenData anken_;
    ClsAnkenData* previous_ = nullptr;
};

} // namespace model_testing
