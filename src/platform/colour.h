#pragma once
// Colours cross the platform layer as one word: red + 256 * green + 65536 * blue.
#include <cstdint>

namespace velumbra {

using TColor = std::int32_t;

constexpr TColor RGB(int red, int green, int blue)
{
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }

// The named colours the windows use.
constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clYellow = RGB(255, 255, 0);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clOlive = RGB(128, 128, 0);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clMaroon = RGB(128, 0, 0);
constexpr TColor clPurple = RGB(128, 0, 128);
constexpr TColor clTeal = RGB(0, 128, 128);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clBtnFace = RGB(240, 240, 240);
// The answer of a pixel read outside a surface.
constexpr TColor clInvalid = -1;

// Conversion to and from the 0xAARRGGBB words of a 32-bit QImage.
constexpr std::uint32_t ToArgb(TColor c)
{
  return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) |
         (static_cast<std::uint32_t>(GreenOf(c)) << 8) | static_cast<std::uint32_t>(BlueOf(c));
}
constexpr TColor FromArgb(std::uint32_t argb)
{
  return RGB(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
             static_cast<int>(argb & 0xFF));
}

// The text colour that reads on a background: white on dark colours, black
// on light ones (by the background's luminance, in whole numbers).
constexpr TColor TextColourOn(TColor background)
{
  const int luminance = (299 * RedOf(background) + 587 * GreenOf(background) + 114 * BlueOf(background)) / 1000;
  return luminance < 128 ? clWhite : clBlack;
}

}  // namespace velumbra
