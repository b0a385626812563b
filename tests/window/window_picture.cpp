#include "window/window_picture.hpp"

#include "console/cp437.hpp"
#include "picture/font_file.hpp"

namespace grumwold::window_test {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 400;
const Rgb kBlack{0, 0, 0};

}  // namespace

Area PictureArea(const Shot& shot) {
    Area area{0, 0, shot.width, shot.height};
    if (shot.width * 3 > shot.height * 4) {
        area.width = shot.height * 4 / 3;
        area.x = (shot.width - area.width) / 2;
    } else {
        area.height = shot.width * 3 / 4;
        area.y = (shot.height - area.height) / 2;
    }
    return area;
}

Rgb PictureDot(const Shot& shot, int px, int py) {
    const Area area = PictureArea(shot);
    const int x = area.x + (2 * px + 1) * area.width / (2 * kWidth);
    const int y = area.y + (2 * py + 1) * area.height / (2 * kHeight);
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return Rgb{-1, -1, -1};
    return shot.at(x, y);
}

bool CellShown(const Shot& shot, int row, int col, const Cell& cell) {
    const font_file::Rows rows = font_file::GlyphFor(Cp437ToUnicode(cell.code));
    const Rgb ink = PcColourRgb(cell.colour);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool set = font_file::Dot(rows[static_cast<std::size_t>(y)], x);
            if (!(PictureDot(shot, (col - 1) * 9 + x, (row - 1) * 16 + y) == (set ? ink : kBlack))) return false;
        }
    return true;
}

bool TextShown(const Shot& shot, int row, int col, const std::string& text, int colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Cell cell{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(colour)};
        if (!CellShown(shot, row, col + static_cast<int>(i), cell)) return false;
    }
    return true;
}

int FindText(const Shot& shot, int row, const std::string& text) {
    for (int col = 1; col + static_cast<int>(text.size()) - 1 <= kCols; ++col)
        for (int colour = 1; colour < 16; ++colour)
            if (CellShown(shot, row, col,
                          Cell{static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(colour)}) &&
                TextShown(shot, row, col, text, colour))
                return col;
    return 0;
}

bool BarsBlack(const Shot& shot) {
    const Area area = PictureArea(shot);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
            if (!inside && !(shot.at(x, y) == kBlack)) return false;
        }
    return true;
}

}  // namespace grumwold::window_test
