#pragma once
// A folder of a test's own under the system's temporary folder, made afresh
// and taken away, with whatever the test left in it, when the test ends.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace grumwold::test {

class TempFolder {
public:
    // `name`: the start of the folder's name.
    explicit TempFolder(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }
    std::string at(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace grumwold::test
