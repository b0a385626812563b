// grumwold-render: the pictures of a recorded run, made on the headless host
// faster than real time: the last picture as a PNG, the whole run as an
// animated GIF in the VGA's look, or as an asciicast of the terminal's bytes.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "platform/core/command_line.hpp"
#include "platform/core/pc_renderer.hpp"
#include "platform/core/png_image.hpp"
#include "platform/core/run_plan.hpp"
#include "platform/render/cast_movie.hpp"
#include "platform/render/gif_movie.hpp"
#include "platform/render/run_pictures.hpp"
#include "platform/render/sized_picture.hpp"

namespace {

using namespace grumwold;

constexpr const char* kProgram = "grumwold-render";

struct Wanted {
    std::string recording;
    bool demo = false;
    std::string png, gif, cast;
    std::string size;
    PictureSize shape;
};

bool Write(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

RgbImage LastPicture(const Screen& screen, PictureSize size) {
    PcRenderer renderer;
    SizedPicture sized(size);
    sized.update(renderer, renderer.render(screen, true));
    return RgbImage{sized.width(), sized.height(), sized.dots()};
}

int Render(const Wanted& wanted, const Recording& recording) {
    std::optional<GifMovie> gif;
    std::optional<CastMovie> cast;
    if (!wanted.gif.empty()) gif.emplace(wanted.shape);
    if (!wanted.cast.empty()) cast.emplace();
    const RunEnding ending = PlayForPictures(recording, [&](Micros at, const Screen& screen) {
        if (cast) cast->picture(at, screen);
        if (gif) gif->picture(at, screen);
    });

    struct Output {
        const std::string& path;
        std::string bytes;
    };
    std::vector<Output> outputs;
    if (!wanted.png.empty())
        outputs.push_back({wanted.png, AsText(EncodePng(LastPicture(ending.screen, wanted.shape)))});
    if (gif) outputs.push_back({wanted.gif, AsText(gif->finish())});
    if (cast) outputs.push_back({wanted.cast, cast->text()});
    for (const Output& output : outputs) {
        if (!Write(output.path, output.bytes)) {
            std::fprintf(stderr, "%s: cannot write %s\n", kProgram, Shown(output.path).c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Wanted wanted;
    CommandLine line(kProgram, "Makes the pictures of a recorded run (FILE, or the demo), faster than real time.");
    line.addOperand("FILE", "the recording to draw", wanted.recording);
    line.addSwitch("demo", "draw the winning run that comes with the game", wanted.demo);
    line.addValue("png", "OUT.png", "the last picture, as the window shows it", wanted.png);
    line.addValue("gif", "OUT.gif", "the whole run, each picture held for its time", wanted.gif);
    line.addValue("size", "WxH", "the PNG's and the GIF's size, scaled as the window scales (720x540 unless given)",
                  wanted.size, [](const std::string& value) {
                      if (ParsePictureSize(value)) return std::string();
                      return "not a size such as 720x540 (each side " + std::to_string(kMinPictureSide) + " to " +
                             std::to_string(kMaxPictureSide) + ")";
                  });
    line.addValue("cast", "OUT.cast", "the whole run as the terminal shows it (asciicast v2)", wanted.cast);
    line.addRule([&wanted] {
        if (wanted.demo == !wanted.recording.empty()) return std::string("give one recording: FILE or --demo");
        if (wanted.png.empty() && wanted.gif.empty() && wanted.cast.empty()) {
            return std::string("nothing to make: give --png, --gif or --cast");
        }

        return std::string();
    });
    if (const auto status = line.parse(argc, argv, stdout, stderr)) return *status;
    if (!wanted.size.empty()) wanted.shape = *ParsePictureSize(wanted.size);

    const std::string name = wanted.demo ? "the demo" : Shown(wanted.recording);
    const RecordingRead read = wanted.demo ? ParseRecording(DemoRecordingText()) : ReadRecordingFile(wanted.recording);
    if (!read.recording) {
        std::fprintf(stderr, "%s: %s\n", kProgram, DescribeProblem(name, read.problem).c_str());
        return 2;
    }
    try {
        return Render(wanted, *read.recording);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: stopped by an unexpected error\n", kProgram);
    }
    return 1;
}
