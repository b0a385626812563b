// Which cells show anything but the black background.
#include "platform/core/picture/cell_shows.hpp"

#include <gtest/gtest.h>

namespace grumwold {
namespace {

TEST(CellShows, BlankLookingCodesAndBlackShowNothing) {
    struct Case {
        int code, colour;
        bool shows;
    };
    const Case cases[] = {
        {'A', 7, true},    {219, 4, true},  {1, 15, true},   {254, 1, true},   {kBlank, 7, false}, {0, 15, false},
        {255, 14, false},  {'A', 0, false}, {219, 0, false}, {'A', 16, false},  // only the low four bits are the colour
        {'A', 0x87, true},
    };
    for (const Case& c : cases) {
        const Cell cell{static_cast<std::uint8_t>(c.code), static_cast<std::uint8_t>(c.colour)};
        EXPECT_EQ(CellShows(cell), c.shows) << "code " << c.code << " colour " << c.colour;
    }
}

}  // namespace
}  // namespace grumwold
