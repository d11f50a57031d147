#pragma once
// Temporary copies of a picture in the shared temporary folder, for the background tool
// and the external editor. Each name is "TV" and the tick count in hexadecimal as before,
// with a unique tail, and the file is created exclusively: a name planted in advance (a
// link to another file) is never opened.
#include <QImage>
#include <QString>

namespace Tavrel {

// A new empty file "TV<ticks>-XXXXXX<extension>" in the temporary folder; empty when none
// could be made.
QString CreateTempPictureFile(const QString& extension);

// The picture written to a new temporary file in the format of the extension (".bmp",
// ".jpg" or ".png"); empty when it could not be written (no partial file stays).
QString WriteTempPicture(const QImage& picture, const QString& extension);

// A byte-for-byte copy of a picture file in a new temporary file with the file's own
// extension; empty when it could not be made (no partial file stays).
QString CopyToTempPicture(const QString& path);

} // namespace Tavrel
