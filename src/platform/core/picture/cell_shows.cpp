/*
 * A colour whose low four bits are zero, such as 16, counts as black.
 */
#include "platform/core/picture/cell_shows.hpp"

namespace grumwold {

bool CellShows(const Cell& cell) {
    return cell.code != kBlank && cell.code != 0 && cell.code != 255 && (cell.colour & 15) != 0;
}

}  // namespace grumwold
