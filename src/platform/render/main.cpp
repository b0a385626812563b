// grumwold-render: the pictures of a recorded run, made on the headless host
// faster than real time: the last picture as a PNG, the whole run as an
// animated GIF in the VGA's look, or as an asciicast of the terminal's bytes.
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/cli/command_line.hpp"
#include "platform/core/picture/pc_renderer.hpp"
#include "platform/core/picture/png_image.hpp"
#include "platform/core/recordings/demo_recording.hpp"
#include "platform/files/file_places.hpp"
#include "platform/files/output_file.hpp"
#include "platform/files/verify_files.hpp"
#include "platform/render/cast_movie.hpp"
#include "platform/render/gif_movie.hpp"
#include "platform/render/run_pictures.hpp"
#include "platform/render/sized_picture.hpp"

namespace {

using namespace grumwold;

constexpr const char* kProgram = "grumwold-render";

// A run of more game time than this is not drawn, nor an output larger than
// this made, unless asked: the largest recording holds more than a day of
// game time, minutes of drawing and a GIF of tens of megabytes.
constexpr std::uint64_t kDefaultMaxHours = 4;
constexpr std::uint64_t kDefaultMaxMiB = 64;

// An empty string means the option was not given, which is how main and Render test for it.
// Numbers and the size stay text until the command line has been accepted; shape is filled from
// size after that, and otherwise keeps its default of 720 x 540.
struct Wanted {
    std::string recording;
    std::vector<std::string> more;  // --verify's further files
    bool demo = false;
    bool verify = false;
    std::string png, gif, cast;
    bool force = false;
    std::string idleLimit, maxHours, maxMiB;
    std::string size;
    PictureSize shape;
};

struct Limits {
    Micros idle = 0;  // 0: the run's own pace
    // Counted in microseconds: 4 hours are 4 * 3600 * 1,000,000 = 14,400,000,000.
    Micros gameTime = kDefaultMaxHours * 3600 * 1'000'000;
    // A shift by 20 turns MiB into bytes, so 64 becomes 67,108,864.
    std::size_t bytes = kDefaultMaxMiB << 20;
};

// A whole number from 1 to `most`, or nothing.
std::optional<std::uint64_t> WholeNumber(const std::string& text, std::uint64_t most) {
    std::uint64_t value = 0;
    // For an unsigned value from_chars takes no sign and no leading space, and it stops at the
    // first character that is not a digit.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached as well: "12h" reads as 12 but stops at the h, so it is refused. A
    // number too large for 64 bits comes back as an error. Zero is refused, which leaves 0 free to
    // mean "no idle limit" in Limits.
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > most) return std::nullopt;
    return value;
}

// Gives an empty string for a value that passes and the complaint otherwise. main later
// dereferences WholeNumber on the same text without testing it, so the bound given here and the
// one used there must stay the same.
CommandLine::Check WholeNumberCheck(std::uint64_t most) {
    return [most](const std::string& value) {
        return WholeNumber(value, most)
                   ? std::string()
                   : "'" + Shown(value) + "' is not a whole number from 1 to " + std::to_string(most);
    };
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The cursor is drawn lit whatever the time, while the GIF takes its blink from the game's clock.
// update gets the renderer by reference, so it reads the dots after render has drawn them.
RgbImage LastPicture(const Screen& screen, PictureSize size) {
    PcColourRenderer renderer;
    SizedPicture sized(size);
    sized.update(renderer, renderer.render(screen, true));
    return RgbImage{sized.width(), sized.height(), sized.dots()};
}

// Thrown from the picture callback, while the outputs are still only in memory; its text is what
// main's handler prints.
struct TooLarge : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Makes all the outputs from a single replay: the GIF and the asciicast grow picture by picture,
// and the PNG is drawn from the ending. Returns 0, or 1 when a file could not be written; other
// failures leave as exceptions.
int Render(const Wanted& wanted, const Limits& limits, const Recording& recording) {
    std::optional<GifMovie> gif;
    std::optional<CastMovie> cast;
    if (!wanted.gif.empty()) gif.emplace(wanted.shape, limits.idle);
    if (!wanted.cast.empty()) cast.emplace(limits.idle);
    const auto tooLarge = [&](const char* what) {
        // The limit is a whole number of MiB, so shifting back by 20 gives exactly the number that
        // was asked for.
        return TooLarge(std::string("the ") + what + " would be larger than " + std::to_string(limits.bytes >> 20) +
                        " MiB (--max-mib raises the limit); nothing was written");
    };
    // The sizes are looked at after each picture, so a run that outgrows the limit is given up
    // there and not after hours of further game time.
    const RunEnding ending = PlayForPictures(recording, [&](Micros at, const Screen& screen) {
        if (cast) {
            cast->picture(at, screen);
            if (cast->text().size() > limits.bytes) throw tooLarge("asciicast");
        }
        if (gif) {
            gif->picture(at, screen);
            if (gif->size() > limits.bytes) throw tooLarge("GIF");
        }
    });

    // The path refers into wanted, which outlives this list.
    struct Output {
        const std::string& path;
        std::string bytes;
    };
    // The bytes of each output are complete before the first file is opened, so an error while
    // encoding leaves the files on disk as they were.
    std::vector<Output> outputs;
    if (!wanted.png.empty())
        outputs.push_back({wanted.png, AsText(EncodePng(LastPicture(ending.screen, wanted.shape)))});
    if (gif) outputs.push_back({wanted.gif, AsText(gif->finish(ending.at))});
    if (cast) {
        // Must come before text() is read: it adds the closing event that holds the last picture
        // until the end of the run.
        cast->finish(ending.at);
        outputs.push_back({wanted.cast, cast->text()});
    }
    for (const Output& output : outputs) {
        // An empty answer means the file was written. The first failure ends the loop; outputs
        // earlier in the list are on disk by then.
        if (const std::string why = WriteWholeFile(output.path, output.bytes, wanted.force); !why.empty()) {
            std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
            return 1;
        }
    }
    return 0;
}

// Why the outputs asked for cannot be made, or nothing: one that is the
// recording itself, two that are one file, one that exists (without --force).
std::string OutputsRefused(const Wanted& wanted) {
    struct Named {
        const char* option;
        const std::string& path;
    };
    std::vector<Named> outputs;
    // Copying a Named copies the reference in it, so path still refers to the string in wanted.
    for (const Named named : {Named{"--png", wanted.png}, Named{"--gif", wanted.gif}, Named{"--cast", wanted.cast}}) {
        if (named.path.empty()) continue;
        const std::string shown = Shown(named.path);
        // With --demo there is no recording path to compare. This test comes before the one for
        // existing files and does not look at force, so --force cannot write over the recording
        // being drawn.
        if (!wanted.recording.empty() && SamePlace(named.path, wanted.recording)) {
            return shown + " is the recording to draw: " + named.option + " names another file";
        }
        // Comparing with the earlier outputs alone is enough to meet each pair once: GIF with PNG,
        // then cast with both.
        for (const Named& earlier : outputs) {
            if (SamePlace(named.path, earlier.path)) {
                return std::string(earlier.option) + " and " + named.option + " name one file, " + shown;
            }
        }
        // A device or a pipe exists before anything is written to it, so its existence is no
        // reason to refuse.
        if (!wanted.force && Exists(named.path) && !IsDeviceOrPipe(named.path)) {
            return shown + " already exists (--force writes over it)";
        }
        outputs.push_back(named);
    }
    return {};
}

std::string Hours(Micros at) {
    // A tenth of an hour is 360 seconds, and the division drops the rest: 100 minutes are
    // 6,000,000,000 microseconds, which gives 16 tenths and "1.6".
    const Micros tenths = at / 360'000'000;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

// The cheap refusals come first: the command line, then the output names, then the recording and
// its length, and only then the replay. Status 2 means the request or the recording was refused, 1
// that making the pictures failed; parse and VerifyRecordings supply their own.
int main(int argc, char** argv) {
    Wanted wanted;
    CommandLine line(kProgram, "Makes the pictures of a recorded run (FILE, or the demo), faster than real time.");
    line.addOperand("FILE", "the recording to draw", wanted.recording);
    // Further files are taken here for --verify; the rule below refuses them when drawing.
    line.takeMoreOperands(wanted.more);
    line.addSwitch("demo", "draw the winning run that comes with the game", wanted.demo);
    line.addSwitch("verify",
                   "replay each FILE (or the demo) headless and say whether it is the run it claims to be; nothing "
                   "is drawn",
                   wanted.verify);
    line.addValue("png", "OUT.png", "the last picture, as the window shows it", wanted.png);
    line.addValue("gif", "OUT.gif", "the whole run, each picture held for its time", wanted.gif);
    line.addValue("size", "WxH", "the PNG's and the GIF's size, scaled as the window scales (720x540 unless given)",
                  wanted.size, [](const std::string& value) {
                      if (ParsePictureSize(value)) return std::string();
                      return "not a size such as 720x540 (each side " + std::to_string(kMinPictureSide) + " to " +
                             std::to_string(kMaxPictureSide) + ")";
                  });
    line.addValue("cast", "OUT.cast", "the whole run as the terminal shows it (asciicast v2)", wanted.cast);
    line.addSwitch("force", "write over output files that exist", wanted.force);
    line.addValue("idle-limit", "S",
                  "hold a picture that stands still for longer than S seconds for S seconds (the default keeps the "
                  "run's own pace)",
                  wanted.idleLimit, WholeNumberCheck(24 * 3600));
    line.addValue("max-hours", "H",
                  "draw runs of up to H hours of game time (" + std::to_string(kDefaultMaxHours) + " unless given)",
                  wanted.maxHours, WholeNumberCheck(1'000'000));
    line.addValue("max-mib", "M", "make outputs of up to M MiB (" + std::to_string(kDefaultMaxMiB) + " unless given)",
                  wanted.maxMiB, WholeNumberCheck(1u << 20));
    // Checks what no single option can tell by itself, how the options go together; an empty
    // string lets the command line pass.
    line.addRule([&wanted] {
        if (wanted.verify) {
            if (!wanted.png.empty() || !wanted.gif.empty() || !wanted.cast.empty()) {
                return std::string("--verify draws nothing: leave out --png, --gif and --cast");
            }
            // Unlike drawing, verifying may take the demo and files together.
            if (!wanted.demo && wanted.recording.empty())
                return std::string("give the recordings to verify: FILE... or --demo");
            return std::string();
        }
        if (!wanted.more.empty()) return "unexpected argument '" + Shown(wanted.more.front()) + "'";
        // The two sides are equal when both sources are given or neither is, and both cases are
        // refused.
        if (wanted.demo == !wanted.recording.empty()) return std::string("give one recording: FILE or --demo");
        if (wanted.png.empty() && wanted.gif.empty() && wanted.cast.empty()) {
            return std::string("nothing to make: give --png, --gif or --cast");
        }

        return std::string();
    });
    if (const auto status = line.parse(argc, argv, stdout, stderr)) return *status;
    Limits limits;
    // These dereferences rely on the checks given to addValue above, which have already accepted
    // the same texts with the same bounds.
    if (!wanted.idleLimit.empty()) limits.idle = *WholeNumber(wanted.idleLimit, 24 * 3600) * 1'000'000;
    if (!wanted.maxHours.empty()) limits.gameTime = *WholeNumber(wanted.maxHours, 1'000'000) * 3600 * 1'000'000;
    if (!wanted.maxMiB.empty()) limits.bytes = static_cast<std::size_t>(*WholeNumber(wanted.maxMiB, 1u << 20)) << 20;
    if (!wanted.size.empty()) wanted.shape = *ParsePictureSize(wanted.size);

    if (wanted.verify) {
        std::vector<VerifyTarget> targets;
        // The demo has no path, so the flag marks it; it goes first, then the files in the order
        // given.
        if (wanted.demo) targets.push_back({"", true});
        if (!wanted.recording.empty()) targets.push_back({wanted.recording, false});
        for (const std::string& path : wanted.more) targets.push_back({path, false});
        return VerifyRecordings(kProgram, targets, stdout, stderr);
    }
    if (const std::string why = OutputsRefused(wanted); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
        return 2;
    }
    const std::string name = wanted.demo ? "the demo" : Shown(wanted.recording);
    // The lambda limits the PipeWatch to the time of the read, so it is gone before the replay
    // starts.
    const RecordingRead read = [&] {
        const PipeWatch watch(kProgram, wanted.recording, stderr);
        return wanted.demo ? ParseRecording(DemoRecordingText()) : ReadRecordingFile(wanted.recording);
    }();
    if (!read.recording) {
        std::fprintf(stderr, "%s: %s\n", kProgram, DescribeProblem(name, read.problem).c_str());
        return 2;
    }
    // The length comes from the recording itself, so a long run is refused before any of it is
    // played. One of exactly the limit is drawn.
    if (read.recording->endAt > limits.gameTime) {
        std::fprintf(
            stderr,
            "%s: %s: the run lasts %s hours of game time, more than the %s drawn (--max-hours raises the limit)\n",
            kProgram, name.c_str(), Hours(read.recording->endAt).c_str(), Hours(limits.gameTime).c_str());
        return 2;
    }
    try {
        const int status = Render(wanted, limits, *read.recording);
        // The notice is given only when the outputs were written, and it leaves the status at 0.
        if (const std::string notice = CutShortNotice(*read.recording); status == 0 && !notice.empty()) {
            std::fprintf(stderr, "%s: %s: %s\n", kProgram, name.c_str(), notice.c_str());
        }
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: stopped by an unexpected error\n", kProgram);
    }
    // Reached only from the handlers above, after their message.
    return 1;
}
