#pragma once
// The file in which the window's size, place and full screen are kept between
// runs (its text: window_place.hpp).
#include <optional>
#include <string>

#include "platform/window/window_place.hpp"

namespace grumwold {

// The window kept in the file at `path`; nothing when there is none (or no
// path, or a file that is not one).
std::optional<RememberedWindow> ReadWindowMemory(const std::string& path);
// Keeps the window in the file at `path` (a new file renamed over the old
// one, its folders made). Nothing is said when it cannot be kept: the next run
// opens at the opening size.
void KeepWindowMemory(const std::string& path, const RememberedWindow& window);

}  // namespace grumwold
