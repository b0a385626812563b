#pragma once
// The sixteen colours of the PC text screen as RGB, the same on every host.
#include <array>

namespace grumwold {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The PC text palette, colours 0-15: black, blue, green, cyan, red, magenta,
// brown, light grey, then the bright half of each.
inline constexpr std::array<Rgb, 16> kPcPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The RGB of a cell colour: only its low four bits count.
constexpr Rgb PcColourRgb(int colour) { return kPcPalette[static_cast<unsigned>(colour) & 15u]; }

}  // namespace grumwold
