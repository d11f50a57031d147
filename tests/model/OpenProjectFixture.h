#pragma once
// A project open as the program opens one: a copy of the template project "ORG" in a
// fresh folder with a Japanese name, its database open in DB at the current schema and
// its record selected (SelectAnken). Everything is closed and removed at the end.
#include "model/AnkenData.h"
#include "tests/support/TempFolder.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace model_testing {

class OpenProjectFixture {
public:
    OpenProjectFixture();
    ~OpenProjectFixture();
    OpenProjectFixture(const OpenProjectFixture&) = delete;
    OpenProjectFixture& operator=(const OpenProjectFixture&) = delete;

    bool Opened() const { return opened_; }
    const QString& Folder() const { return anken_.DIR; }
    QString ImageFolder() const { return anken_.DIR + QStringLiteral("/IMAGE"); }

    // Each row of a query on DB as texts (null as the empty text).
    static std::vector<QStringList> Rows(const QString& sql);

private:
    testing_support::TempFolder temp_;
    ClsAnkenData anken_;
    ClsAnkenData* previous_ = nullptr;
    bool opened_ = false;
};

} // namespace model_testing
