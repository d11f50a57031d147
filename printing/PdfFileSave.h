#pragma once
// The one way the print dialogs write a PDF file: the report's recorded pages written whole,
// and a failure told with the file's name and the system's reason (a full disk, a folder
// that refuses the write).
#include "platform/report/QRepPDF.h"

#include <QString>

class QWidget;

namespace Tavrel {

// False when the file could not be written; the box has been shown then.
[[nodiscard]] bool SavePdfFile(QWidget* owner, nsQRepPDF& pdf, const QString& path);

} // namespace Tavrel
