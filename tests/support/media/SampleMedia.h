#pragma once
// Pictures and movies stored where a stock row's photo columns point.
#include <QColor>
#include <QSize>
#include <QString>

namespace testing_support {

// A one-colour picture of the size, written by the file name's codec.
void WriteSamplePicture(const QString& fullPath, int width, int height, const QColor& colour = QColor(200, 90, 30));
// A one-second motion-JPEG movie, of 64 × 48 pixels unless told.
void WriteSampleMovie(const QString& fullPath, const QSize& size = QSize(64, 48));

// Whether this process holds the file open, as the kernel's table of open files says.
bool HoldsOpen(const QString& fullPath);

} // namespace testing_support
