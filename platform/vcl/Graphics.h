#pragma once
// VCL's colour value: 0x00BBGGRR, as the forms and the stored settings give it.
#include <QColor>

#include <cstdint>

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

namespace vcl {

// The opaque Qt colour of a VCL colour value (its high byte is ignored).
inline QColor ToQColor(TColor color)
{
    const auto bits = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

// The VCL colour value of a Qt colour (alpha dropped).
inline TColor FromQColor(const QColor& color)
{
    return static_cast<TColor>(static_cast<std::uint32_t>(color.red())
                               | (static_cast<std::uint32_t>(color.green()) << 8)
                               | (static_cast<std::uint32_t>(color.blue()) << 16));
}

} // namespace vcl
