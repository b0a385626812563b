/*
 * Works on state of the whole process: environment variables steer SDL to the disk driver, and
 * descriptors 1 and 2 are redirected for a capture. A recording must be made before the device
 * opens and read before it is destroyed, as that removes a file of its own.
 */
#include "audio/sdl_fixture.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace grumwold::test {

namespace {

// mkstemp fills in the six X's in place and creates the file, so the name is unique.
std::string TempPath(const char* stem) {
    std::string path = (std::filesystem::temp_directory_path() / stem).string() + "XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    return path;
}

}  // namespace

bool HasAudioDriver(const std::string& name) {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        if (name == SDL_GetAudioDriver(i)) return true;
    return false;
}

DiskRecording::DiskRecording(int delayMs, const std::string& file) {
    if (file.empty()) {
        path_ = TempPath("grumwold-audio-");
        std::filesystem::remove(path_);  // the device creates it, at its opening only
    } else {
        path_ = file;
        // A caller's file, such as a pipe, is left in place at the end.
        owned_ = false;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
}

DiskRecording::~DiskRecording() {
    if (owned_) std::filesystem::remove(path_);
}

bool DiskRecording::exists() const { return std::filesystem::exists(path_); }

std::vector<std::int16_t> DiskRecording::samples() const {
    std::ifstream in(path_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Two bytes a sample: 5 bytes give 2 samples, the odd one dropped; no file gives none.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)  // the file is in the machine's byte order
        std::memcpy(&samples[i], bytes.data() + 2 * i, 2);
    return samples;
}

OutputCapture::OutputCapture() : path_(TempPath("grumwold-output-")) {
    // Text buffered earlier must still go to the old output, not into the capture.
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut_ = dup(STDOUT_FILENO);
    savedErr_ = dup(STDERR_FILENO);
    const int fd = open(path_.c_str(), O_WRONLY | O_TRUNC);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
}

void OutputCapture::stop() {
    // The destructor calls this again; a second pass would close the saved descriptors twice and
    // empty the text.
    if (stopped_) return;
    stopped_ = true;
    // Flushed while both descriptors still lead to the file, or buffered text would reach the real
    // output instead.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut_, STDOUT_FILENO);
    dup2(savedErr_, STDERR_FILENO);
    close(savedOut_);
    close(savedErr_);
    std::ifstream in(path_);
    text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(path_);
}

OutputCapture::~OutputCapture() { stop(); }

}  // namespace grumwold::test
