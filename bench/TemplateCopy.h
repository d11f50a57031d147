#pragma once
// A copy of the template project in a temporary folder, open as the program's database and
// selected as the open project for as long as it lives: the ground of the benchmarks that
// time the program on a project.
#include "model/AnkenData.h"

#include <QTemporaryDir>

namespace bench {

class TemplateCopy {
public:
    TemplateCopy(); // raises std::runtime_error when the copy cannot be opened
    ~TemplateCopy();
    TemplateCopy(const TemplateCopy&) = delete;
    TemplateCopy& operator=(const TemplateCopy&) = delete;

    const QString& Folder() const { return project_.DIR; }
    QString DataBasePath() const { return project_.DIR + QStringLiteral("/tvpro.mdb"); }

private:
    QTemporaryDir root_;
    ClsAnkenData project_;
};

} // namespace bench
