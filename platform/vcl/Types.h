#pragma once
// Small VCL value types.

// A rectangle by its four edges, as VCL keeps it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

// Vertical placement of a text in its box.
enum TTextLayout { tlTop, tlCenter, tlBottom };
