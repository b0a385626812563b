#pragma once

namespace grumwold {

// How a level ends: its boss beaten, or the last life lost.
enum class LevelOutcome { Won, Lost };

}  // namespace grumwold
