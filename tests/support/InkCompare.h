#pragma once
// Whether two renderings of a page show the same drawing: the dark pixels of one that the
// other has nowhere near, counted as a share of all dark pixels in a box.
#include <QImage>
#include <QRect>

#include <vector>

namespace testing_support {

// The dark pixels of a rendered page.
class InkMap {
public:
    explicit InkMap(const QImage& page);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool At(int x, int y) const;
    // Whether any pixel within `reach` of (x, y) is dark.
    bool Near(int x, int y, int reach) const;

private:
    int width_;
    int height_;
    std::vector<bool> dark_;
};

// The share of the ink inside a box (pixels) of one page that the other page has nowhere
// within `reach` pixels, the worse of both ways: 0 for the same drawing, 1 for unrelated ones.
double InkMismatch(const InkMap& a, const InkMap& b, const QRect& box, int reach);

} // namespace testing_support
