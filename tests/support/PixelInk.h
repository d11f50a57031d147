#pragma once
// Whether a pixel of drawn text shows the ink over its fill, whatever the face: anti-aliased
// glyphs seldom hold the exact ink, but their pixels lie on the mix of ink and fill; at least
// 40 per cent ink counts, and text of another colour lies off that mix.
#include <QColor>

namespace testing_support {

bool ShowsInk(const QColor& pixel, const QColor& fill, const QColor& ink);

} // namespace testing_support
