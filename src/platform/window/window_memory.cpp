/*
 * Reads and writes the small file the window is remembered in; a failure is quiet, giving nothing
 * on reading and giving up on writing.
 */
#include "platform/window/window_memory.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace grumwold {

std::optional<RememberedWindow> ReadWindowMemory(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    constexpr std::streamsize kMostBytes = 4096;  // the file is a few lines; anything longer is not it
    std::string text(static_cast<std::size_t>(kMostBytes), '\0');
    file.read(text.data(), kMostBytes);
    // A short file makes read() fail, yet gcount() still tells how many bytes came; the unused
    // zeros are cut off before parsing.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return ParseWindowMemory(text);
}

void KeepWindowMemory(const std::string& path, const RememberedWindow& window) {
    if (path.empty()) return;
    std::error_code error;
    const std::filesystem::path kept(path);
    std::filesystem::create_directories(kept.parent_path(), error);
    if (error) return;
    const std::string fresh = path + ".new";
    {
        std::ofstream file(fresh, std::ios::binary | std::ios::trunc);
        file << WindowMemoryText(window);
        // Closed before the test, so that a write failing only at the flush is seen and the old
        // file is not replaced.
        file.close();
        if (!file) {
            std::filesystem::remove(fresh, error);
            return;
        }
    }
    std::filesystem::rename(fresh, kept, error);
    if (error) std::filesystem::remove(fresh, error);
}

}  // namespace grumwold
