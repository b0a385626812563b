// Measures the tone output, for the record (not a test: nothing is asserted).
//   tone_probe render   CPU time of rendering the title tune (19 s of sound)
//   tone_probe device   plays the title tune through SDL's disk driver in real
//                       time, as the terminal host does, and reports the latency
//                       from each tone's start to the device taking its first
//                       sample, and the process's CPU time for the whole tune
//   tone_probe wake-ups  wake-ups per second of every thread of the process
//                       (voluntary context switches, from /proc) with SDL's disk
//                       driver at a sound card's pace: a device playing silence,
//                       the same device paused, and the output resting after a tone
#include <SDL.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/device_clock_host.hpp"
#include "audio/reference_music.hpp"
#include "audio/sdl_fixture.hpp"
#include "audio/wave_analysis.hpp"
#include "console/console.hpp"
#include "console/music.hpp"
#include "platform/audio/sample_clock.hpp"
#include "platform/audio/sdl_tone_output.hpp"
#include "platform/audio/tone_renderer.hpp"

using namespace grumwold;
using Clock = std::chrono::steady_clock;

namespace {

// Puts figures on what the tone output costs in CPU time, latency and thread wake-ups, one
// measurement per run, chosen by the first argument. Rendering is timed with a simulated device
// position and no device at all. The device run plays the tune through the console on a host that
// follows the wall clock, while a second thread logs when the sample count moves; the log is then
// matched with the tones found in the recording. The wake-up run compares the same time span in
// four states, so their order matters: the baseline has to come before audio is started.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int Render() {
    const auto tones = test::Schedule(test::kTitleTune);
    // 19 s are 912,000 samples; the clock's lead is added because the first tone is placed that
    // far into the stream, and the tune's end moves back with it.
    const std::uint64_t total = SamplesFor(19'000'000) + SampleClock(SdlToneOutput::kBufferSamples).lead();
    constexpr int kRepeats = 20;
    std::vector<std::int16_t> block(SdlToneOutput::kBufferSamples);
    // Reading a sample of each block into a printed sum makes the rendered output count for
    // something, so the work cannot be optimised away.
    long checksum = 0;
    const double before = CpuSeconds(RUSAGE_THREAD);
    for (int r = 0; r < kRepeats; ++r) {
        SampleClock clock(SdlToneOutput::kBufferSamples);
        ToneRenderer renderer;
        for (const auto& tone : tones) {
            // Each tone is handed over at its own start with the device exactly in step, so wall
            // time plays no part. All the tones are queued before the first block is rendered.
            const auto placed = clock.place(tone.hz, tone.start, tone.length, tone.start, SamplesFor(tone.start));
            if (placed) renderer.schedule(*placed);
        }
        for (std::uint64_t done = 0; done < total; done += block.size()) {
            renderer.render(block.data(), block.size());
            checksum += block[block.size() / 3];
        }
    }
    const double cpu = (CpuSeconds(RUSAGE_THREAD) - before) / kRepeats;
    std::printf("render: %.2f ms of CPU per 19 s title tune (%.4f%% of one core), checksum %ld\n", cpu * 1e3,
                cpu / 19.0 * 100, checksum);
    return 0;
}

// The terminal host's way with time: real time runs from the first sync on.
class RealTimeHost : public Host {
public:
    explicit RealTimeHost(SdlToneOutput& output) : output_(output) {}
    Micros now() const {
        if (!started_) return 0;
        return static_cast<Micros>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - zero_).count());
    }
    Clock::time_point realTimeOf(Micros t) const { return zero_ + std::chrono::microseconds(t); }
    // A wait of 2 ms or less is skipped: with t at 10,000 the call returns at once when now is
    // 8,500, but sleeps 3,000 µs when now is 7,000. Since t is counted from the fixed zero, the
    // early returns do not add up over the tune.
    void waitUntil(Micros t, const Screen&, KeyQueue&) override {
        start();
        const Micros n = now();
        if (t > n + 2000) std::this_thread::sleep_for(std::chrono::microseconds(t - n));
    }
    void tone(int hz, Micros start, Micros length) override {
        // The clock has to be running before now() is read below, as a tone may come before the
        // first wait.
        this->start();
        output_.tone(hz, start, length, now());
    }
    void beep() override {}
    void close(const Screen&) override {}

private:
    void start() {
        if (started_) return;
        started_ = true;
        zero_ = Clock::now();
    }
    SdlToneOutput& output_;
    bool started_ = false;
    Clock::time_point zero_;
};

// With watch set, this reports latency from the recording; without it, only wall and CPU time,
// because the watcher's polling every 50 µs would be charged to the process's CPU time.
int Device(bool watch) {
    if (!test::HasAudioDriver("disk")) {
        std::printf("device: this SDL has no disk audio driver\n");
        return 1;
    }
    // The disk driver sleeps this long after writing each buffer: one buffer's
    // length (10 ms) unless PROBE_DISK_DELAY_MS says otherwise.
    const char* delay = std::getenv("PROBE_DISK_DELAY_MS");
    test::DiskRecording recording(delay ? std::atoi(delay) : SdlToneOutput::kBufferSamples * 1000 / kSampleRate);
    // Held by pointer so that the output can be destroyed before the recording is read, while the
    // host still holds a reference to it.
    auto output = std::make_unique<SdlToneOutput>();
    RealTimeHost host(*output);

    // A watcher notes when the device takes each buffer.
    std::vector<std::pair<Clock::time_point, std::uint64_t>> takes;
    // Room set aside in advance keeps the vector from reallocating between two timed polls. Only
    // the watcher writes to it, and it is read after the join, so it needs no lock.
    takes.reserve(100000);
    std::atomic<bool> done{false};
    std::thread watcher;
    if (watch) {
        watcher = std::thread([&] {
            // No real count equals this start value, so the first poll is logged too, even at zero
            // samples.
            std::uint64_t seen = ~0ull;
            while (!done.load()) {
                const std::uint64_t taken = output->samplesTaken();
                if (taken != seen) takes.emplace_back(Clock::now(), seen = taken);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    }

    // RUSAGE_SELF covers all threads, the audio thread's rendering included, where Render() counts
    // its own thread alone.
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const auto wallBefore = Clock::now();
    StartConsole(host);
    for (auto music : test::kTitleTune) PlayMusic(music);
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    const double cpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;
    const int runs = output->runs();
    test::WaitUntilPlayed(*output);
    // The watcher reads through the output pointer, so it must be stopped and joined before the
    // reset below.
    done = true;
    if (watcher.joinable()) watcher.join();
    output.reset();

    if (!watch) {
        std::printf("device: title tune took %.3f s of wall time and %.1f ms of CPU (%.2f%% of one core)\n", wall,
                    cpu * 1e3, cpu / wall * 100);
        return 0;
    }
    const auto samples = recording.samples();
    const auto found = test::FindTones(samples);
    const auto expected = test::Schedule(test::kTitleTune);
    // Tones are paired with the schedule by index, so latencies mean nothing unless the counts
    // agree.
    if (found.size() != expected.size()) {
        std::printf("device: %zu tones recorded, %zu expected, in %d run(s)\n", found.size(), expected.size(), runs);
        if (std::getenv("PROBE_DUMP"))
            for (std::size_t i = 0; i < found.size(); ++i)
                std::printf("  %zu: %zu..%zu (%zu) expected %lu..+%lu\n", i, found[i].first, found[i].last,
                            found[i].length(), i < expected.size() ? SamplesFor(expected[i].start) : 0,
                            i < expected.size() ? SamplesFor(expected[i].length) : 0);
        return 1;
    }
    double worst = 0, sum = 0, first = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The first watch that saw the device past the tone's first sample.
        Clock::time_point taken{};
        // A count of 1000 covers samples 0 to 999, so a tone whose first sample is 1000 has been
        // reached only when the count is greater than 1000.
        for (const auto& [when, count] : takes)
            if (count > found[i].first) {
                taken = when;
                break;
            }
        // The schedule starts at 0 and the host's zero is its first sync, so the expected start
        // turns directly into a wall-clock moment.
        const double ms = std::chrono::duration<double, std::milli>(taken - host.realTimeOf(expected[i].start)).count();
        if (i == 0) first = ms;
        worst = std::max(worst, ms);
        sum += ms;
    }
    // The last index is inclusive, hence the 1. The final note is a sixteenth of 0.125 s whose
    // silent eighth, 1/64 s, leaves no trace in the recorded tones and is added back.
    const double length = double(found.back().last + 1 - found.front().first) / kSampleRate + 1.0 / 64;
    // Seconds of sound taken per second of real time between the first and last log entries: 1.0
    // is a device keeping exact pace.
    const double pace = double(takes.back().second - takes.front().second) / kSampleRate /
                        std::chrono::duration<double>(takes.back().first - takes.front().first).count();
    std::printf(
        "device: %zu tones; from a tone's start to the device taking its first sample: first tone %.1f ms, "
        "mean %.1f ms, worst %.1f ms; title tune %.4f s long in the recording, in %d run(s); "
        "the device played %.4f s of sound per second\n",
        found.size(), first, sum / static_cast<double>(found.size()), worst, length, runs, pace);
    return 0;
}

// Voluntary context switches of every thread of this process so far.
long WakeUps() {
    // Only threads alive at this moment are listed, so two totals can be compared only while the
    // same threads exist.
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        std::string line;
        // Matching at position 0 keeps out the nonvoluntary_ctxt_switches line; 24 is the length
        // of the key with its colon.
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::atol(line.c_str() + 24);
    }
    return total;
}

// The calling thread's own sleep is counted as well. A rise of 30 over a span of 3000 ms gives
// 10.0.
double WakeUpsPerSecond(std::chrono::milliseconds span) {
    const long before = WakeUps();
    std::this_thread::sleep_for(span);
    return double(WakeUps() - before) * 1000.0 / double(span.count());
}

// SDL passes the length in bytes, not samples; zero bytes are silence in the signed 16-bit format
// asked for below.
void Silence(void*, std::uint8_t* stream, int bytes) { std::fill(stream, stream + bytes, std::uint8_t{0}); }

int WakeUpsWhileSilent() {
    if (!test::HasAudioDriver("disk")) {
        std::printf("wake-ups: this SDL has no disk audio driver\n");
        return 1;
    }
    test::DiskRecording recording(SdlToneOutput::kBufferSamples * 1000 / kSampleRate, "/dev/null");
    const auto span = std::chrono::milliseconds(3000);
    const double idle = WakeUpsPerSecond(span);

    // Drops SDL's log messages for the rest of the process, leaving only the report.
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = SdlToneOutput::kBufferSamples;
    want.callback = Silence;
    SDL_AudioSpec have{};
    // With no changes allowed, SDL converts to the requested format if the hardware differs. The
    // device opens paused, so the callback does not run until the unpause below.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        std::printf("wake-ups: no device: %s\n", SDL_GetError());
        return 1;
    }
    SDL_PauseAudioDevice(device, 0);
    const double playing = WakeUpsPerSecond(span);
    SDL_PauseAudioDevice(device, 1);
    const double paused = WakeUpsPerSecond(span);
    // Closed before the tone output is made, so that this device's thread is not counted in the
    // resting figure.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    double resting = 0;
    {
        SdlToneOutput output;
        output.tone(0, 0, 100'000, 0);  // an inaudible pitch
        if (!test::WaitUntilResting(output)) {
            std::printf("wake-ups: the output never rested\n");
            return 1;
        }
        // Must be measured inside this scope, while the output still exists.
        resting = WakeUpsPerSecond(span);
    }
    std::printf(
        "wake-ups per second, all threads: before any sound %.1f; a device playing silence %.1f; "
        "the same device paused %.1f; the tone output resting after a tone %.1f\n",
        idle, playing, paused, resting);
    return 0;
}

}  // namespace

// Exit codes: 1 when a measurement could not be made, 2 for a missing or unknown mode.
int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "render") return Render();
    if (what == "device") return Device(true);
    if (what == "device-cpu") return Device(false);
    if (what == "wake-ups") return WakeUpsWhileSilent();
    std::fprintf(stderr, "usage: %s render|device|device-cpu|wake-ups\n", argv[0]);
    return 2;
}
