#pragma once

namespace grumwold {

using Real = float;  // the game's real type: single precision

}  // namespace grumwold
