/*
 * Loads a picture through a local image, so a failed load keeps the old one.
 */
#include "platform/vcl/Bitmap.h"

#include "platform/vcl/Exception.h"

void TBitmap::LoadFromFile(const UnicodeString& path)
{
    QImage loaded;
    if (!loaded.load(path))
        throw Exception(QStringLiteral("Cannot load the bitmap %1").arg(path));
    image_ = std::move(loaded);
}
