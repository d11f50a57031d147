/*
 * Tries a module's two possible places in order, the program's own directory first, and stops at
 * the first library whose entries the caller accepts.
 */
#include "platform/vcl/ModuleLoad.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace vcl {

bool LoadModule(const QString& fileName, const QString& builtPath, const std::function<bool(QLibrary&)>& take,
                QString* whyNot)
{
    for (const QString& file : {QDir(QCoreApplication::applicationDirPath()).filePath(fileName), builtPath}) {
        // Destroying a QLibrary does not unload it, so entries taken here outlive this object.
        QLibrary library(file);
        if (!library.load()) {
            if (whyNot)
                *whyNot = library.errorString();
            continue;
        }
        if (take(library))
            return true;
        if (whyNot)
            *whyNot = QStringLiteral("%1 lacks its entries").arg(file);
    }
    return false;
}

} // namespace vcl
