#pragma once
// What the SDL device tests share: SDL's disk driver recording into a file of its
// own, and a capture of everything written to standard output and error.
#include <cstdint>
#include <string>
#include <vector>

namespace grumwold::test {

// Whether this SDL was built with the named audio driver (asked without
// initialising anything).
bool HasAudioDriver(const std::string& name);

// Points SDL at its disk driver, recording into a fresh temporary file, written
// at `delayMs` per buffer (the buffer itself lasts about 11 ms), and removes the
// file at the end.
class DiskRecording {
public:
    explicit DiskRecording(int delayMs, const std::string& file = "");
    ~DiskRecording();
    DiskRecording(const DiskRecording&) = delete;
    DiskRecording& operator=(const DiskRecording&) = delete;

    const std::string& path() const { return path_; }
    bool exists() const;
    std::vector<std::int16_t> samples() const;

private:
    std::string path_;
    bool owned_ = true;
};

// Sends standard output and error to a file while it lives; what was written
// is in text() after stop().
class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;
    void stop();
    const std::string& text() const { return text_; }

private:
    int savedOut_ = -1;
    int savedErr_ = -1;
    std::string path_;
    std::string text_;
    bool stopped_ = false;
};

}  // namespace grumwold::test
