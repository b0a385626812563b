// Recordings of won runs: how large the file is, how long the page's link to
// it is (deflate-raw, as the browser's CompressionStream makes it, then
// base64url), how long a headless replay takes, and how long grumwold-render
// takes to make the GIF and the asciicast of the whole run, and to verify the
// demo (replayed headless and read from its pictures: at most 50 ms).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/core/recordings/demo_recording.hpp"
#include "platform/core/recordings/run_check.hpp"
#include "platform/render/cast_movie.hpp"
#include "platform/render/gif_movie.hpp"
#include "platform/render/run_pictures.hpp"
#include "support/demo_player.hpp"

namespace grumwold {
namespace {

std::size_t LinkLength(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);  // raw deflate
    std::vector<unsigned char> out(deflateBound(&z, text.size()));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    const std::size_t packed = z.total_out;
    deflateEnd(&z);
    const std::size_t base64url = (packed * 4 + 2) / 3;  // unpadded
    return std::string("grumwold.html#run=").size() + base64url;
}

void Sizes(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(LinkLength(text));
    state.counters["recording_bytes"] = static_cast<double>(text.size());
    state.counters["link_chars"] = static_cast<double>(LinkLength(text));
}

void BM_DemoRecordingSize(benchmark::State& state) { Sizes(state, DemoRecordingText()); }
BENCHMARK(BM_DemoRecordingSize)->Iterations(1);

// The whole-run tests' winner, thousands of keys where the demo's player types
// one a rock.
void BM_SpaceEveryFrameRecordingSize(benchmark::State& state) { Sizes(state, RecordRun(SpaceEveryPollPlayer()).text); }
BENCHMARK(BM_SpaceEveryFrameRecordingSize)->Iterations(1);

Recording Demo() { return *ParseRecording(DemoRecordingText()).recording; }

void BM_DemoReplayHeadless(benchmark::State& state) {
    const Recording demo = Demo();
    for (auto _ : state) {
        RunEnding ending = PlayForPictures(demo, [](Micros, const Screen&) {});
        benchmark::DoNotOptimize(ending.at);
    }
    state.counters["virtual_s"] = static_cast<double>(demo.endAt) / 1e6;
}
BENCHMARK(BM_DemoReplayHeadless)->Unit(benchmark::kMillisecond);

// What --verify does for each file, once it is read: the goal is at most 50 ms.
void BM_DemoVerify(benchmark::State& state) {
    const Recording demo = Demo();
    std::size_t grids = 0;
    for (auto _ : state) {
        const RunCheck check = CheckRun(demo);
        if (check.verdict != RunVerdict::Verified) state.SkipWithError(CheckLine(check).c_str());
        benchmark::DoNotOptimize(check.read.length);
        grids = check.read.markers.size();
    }
    state.counters["markers"] = static_cast<double>(grids);
    state.counters["goal_ms"] = 50;
}
BENCHMARK(BM_DemoVerify)->Unit(benchmark::kMillisecond);

// The demo drawn into a movie at every iteration; `bytesOf` ends it and gives
// its size, counted as `counter`.
template <class Movie, class BytesOf>
void DemoMovie(benchmark::State& state, const char* counter, BytesOf bytesOf) {
    const Recording demo = Demo();
    std::size_t bytes = 0;
    for (auto _ : state) {
        Movie movie;
        const RunEnding ending =
            PlayForPictures(demo, [&movie](Micros at, const Screen& screen) { movie.picture(at, screen); });
        bytes = bytesOf(movie, ending.at);
    }
    state.counters[counter] = static_cast<double>(bytes);
}

void BM_DemoGif(benchmark::State& state) {
    DemoMovie<GifMovie>(state, "gif_bytes", [](GifMovie& gif, Micros end) { return gif.finish(end).size(); });
}
BENCHMARK(BM_DemoGif)->Unit(benchmark::kMillisecond);

void BM_DemoCast(benchmark::State& state) {
    DemoMovie<CastMovie>(state, "cast_bytes", [](CastMovie& cast, Micros end) {
        cast.finish(end);
        return cast.text().size();
    });
}
BENCHMARK(BM_DemoCast)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grumwold
