#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class TempFolder {
public:
    TempFolder();

    QString Path() const { return dir_.path(); }
    // The path of a name inside the folder.
    QString File(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    // Writes bytes to a file inside the folder and returns its path.
    QString Write(const QString& name, const QByteArray& bytes) const;
    QByteArray Read(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// A file's text read as UTF-8; empty when the file cannot be read.
QString ReadUtf8Text(const QString& path);

} // namespace testing_support
