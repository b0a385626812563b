// The pictures of a recorded run: the GIF's frames and the PNG read back into
// the grid against the font file, the asciicast checked as asciicast v2 and
// its last screen played through a terminal emulator (libvterm). Each is read
// with a library of its own (giflib, libpng, nlohmann's JSON), not with the
// game's writers.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <vterm.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/cp437.hpp"
#include "platform/core/picture/png_image.hpp"
#include "platform/core/recordings/demo_recording.hpp"
#include "platform/render/cast_movie.hpp"
#include "platform/render/gif_movie.hpp"
#include "platform/render/run_pictures.hpp"
#include "platform/render/sized_picture.hpp"
#include "recordings/picture_cells.hpp"
#include "support/golden_files.hpp"
#include "support/screen_probes.hpp"

namespace grumwold {
namespace {

// A recording that does not parse fails the test through EXPECT, since ASSERT cannot return from a
// function with a value; the empty recording then stands in, so that no empty optional is read.
Recording Demo() {
    const RecordingRead read = ParseRecording(DemoRecordingText());
    EXPECT_TRUE(read.recording) << DescribeProblem("the demo", read.problem);
    return read.recording.value_or(Recording{});
}

Screen Golden(const char* name) { return test::LoadGoldenScreen(std::string(GRUMWOLD_GAME_TEST_DATA "/") + name); }

// The golden screen with the cursor where the run left it.
Screen Golden(const char* name, const Screen& cursorFrom) {
    Screen screen = Golden(name);
    // CellsNotShown passes over the cell under a visible cursor, so the cursor copied here decides
    // which cell is left out of the comparison.
    screen.cursorVisible = cursorFrom.cursorVisible;
    screen.cursorRow = cursorFrom.cursorRow;
    screen.cursorCol = cursorFrom.cursorCol;
    return screen;
}

std::string TempPath(const char* name) { return std::string(GRUMWOLD_TEST_OUTPUT "/") + name; }

// The demo's pictures, made once for all the tests here.
struct DemoPictures {
    RunEnding ending;
    std::vector<std::uint8_t> gif;
    std::string cast;
    struct Shown {
        Micros from, to;  // the grid stood from `from` until `to`
        Screen screen;
    };
    std::vector<Shown> shown;
    // Every picture the run gave, in order: its time and its grid (a grid
    // given again is kept once).
    std::vector<std::pair<Micros, std::size_t>> given;
    std::vector<Screen> grids;

    DemoPictures() {
        GifMovie gifMovie;
        CastMovie castMovie;
        ending = PlayForPictures(Demo(), [&](Micros at, const Screen& screen) {
            castMovie.picture(at, screen);
            gifMovie.picture(at, screen);
            const Screen& before = grids.empty() ? Screen{} : grids.back();
            const bool same = !grids.empty() && before.cells == screen.cells &&
                              before.cursorVisible == screen.cursorVisible && before.cursorRow == screen.cursorRow &&
                              before.cursorCol == screen.cursorCol && before.cursorShape == screen.cursorShape &&
                              before.colour == screen.colour;
            if (!same) grids.push_back(screen);
            given.emplace_back(at, grids.size() - 1);
            if (shown.empty() || !(shown.back().screen.cells == screen.cells)) {
                if (!shown.empty()) shown.back().to = at;
                shown.push_back(Shown{at, at, screen});
            }
        });
        gif = gifMovie.finish(ending.at);
        castMovie.finish(ending.at);
        cast = castMovie.text();
    }
};

// The run is played on the first call and kept until the program ends, so the tests may run in any
// order or alone.
const DemoPictures& ThePictures() {
    static const DemoPictures pictures;
    return pictures;
}

// ---- GIF ----------------------------------------------------------------------

struct GifFile {
    // Null when giflib could not open or decode the file; the tests check this before they use any
    // other member.
    GifFileType* gif = nullptr;
    explicit GifFile(const std::string& path) {
        int error = 0;
        gif = DGifOpenFileName(path.c_str(), &error);
        // Slurping decodes all frames and their extensions into memory, which the members below
        // and Canvas read. After a failure the file is closed here and the pointer cleared, so
        // that the destructor does not close it again.
        if (gif && DGifSlurp(gif) != GIF_OK) {
            DGifCloseFile(gif, &error);
            gif = nullptr;
        }
    }
    ~GifFile() {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
    // In hundredths of a second, the unit GIF files use.
    int delayOf(int frame) const {
        GraphicsControlBlock control;
        DGifSavedExtensionToGCB(gif, frame, &control);
        return control.DelayTime;
    }
    int disposalOf(int frame) const {
        GraphicsControlBlock control;
        DGifSavedExtensionToGCB(gif, frame, &control);
        return control.DisposalMode;
    }
};

// Draws frame `i` over `canvas` (colour numbers; its transparent pixels leave
// what was there).
void DrawFrame(const GifFile& file, int i, std::vector<int>& canvas) {
    const int width = file.gif->SWidth;
    GraphicsControlBlock control;
    DGifSavedExtensionToGCB(file.gif, i, &control);
    const SavedImage& image = file.gif->SavedImages[i];
    const GifImageDesc& place = image.ImageDesc;
    for (int y = 0; y < place.Height; ++y)
        for (int x = 0; x < place.Width; ++x) {
            const int index = image.RasterBits[y * place.Width + x];
            if (index != control.TransparentColor)
                canvas[static_cast<std::size_t>((place.Top + y) * width + place.Left + x)] = index;
        }
}

// The picture after the frames before `upTo` have been drawn, as colour numbers.
std::vector<int> Canvas(const GifFile& file, int upTo) {
    std::vector<int> canvas(static_cast<std::size_t>(file.gif->SWidth * file.gif->SHeight), -1);
    for (int i = 0; i < upTo; ++i) DrawFrame(file, i, canvas);
    return canvas;
}

recording_test::PixelAt PixelsOf(const GifFile& file, const std::vector<int>& canvas) {
    return [&file, &canvas](int x, int y) {
        const int index = canvas[static_cast<std::size_t>(y * file.gif->SWidth + x)];
        if (index < 0) return Rgb{-1, -1, -1};
        const GifColorType colour = file.gif->SColorMap->Colors[index];
        return Rgb{colour.Red, colour.Green, colour.Blue};
    };
}

// A GIF's colours are the PC's and their blends with black in sixteenths: a
// pixel is within half a sixteenth of its blend, as far as the nearest colour
// can be in each channel.
constexpr int kGifTolerance = 14;
// A PNG holds the blend itself, rounded.
constexpr int kPngTolerance = 2;

TEST(RunPictures, TheGifHasThePcColoursAndItsLastFrameIsTheCreditsAtTheWindowsShape) {
    const std::string path = TempPath("demo.gif");
    ASSERT_TRUE(WriteFileBytes(path, ThePictures().gif));
    const GifFile file(path);
    ASSERT_NE(file.gif, nullptr) << "giflib cannot read " << path;
    // The window's 4:3 at the picture's own width.
    EXPECT_EQ(file.gif->SWidth, 720);
    EXPECT_EQ(file.gif->SHeight, 540);
    ASSERT_NE(file.gif->SColorMap, nullptr);
    ASSERT_GE(file.gif->SColorMap->ColorCount, 16);
    for (int i = 0; i < 16; ++i) {
        const GifColorType c = file.gif->SColorMap->Colors[i];
        EXPECT_EQ((Rgb{c.Red, c.Green, c.Blue}), kPcPalette[static_cast<std::size_t>(i)]) << "colour " << i;
    }
    ASSERT_GT(file.gif->ImageCount, 100);
    for (int i = 0; i < file.gif->ImageCount; ++i) {
        ASSERT_EQ(file.disposalOf(i), DISPOSE_DO_NOT) << "frame " << i;
        // Browsers hold a frame of one hundredth or none for a tenth instead.
        ASSERT_GE(file.delayOf(i), 2) << "frame " << i;
    }
    const std::vector<int> last = Canvas(file, file.gif->ImageCount);
    EXPECT_EQ(recording_test::PixelsNotScaled(PixelsOf(file, last), 720, 540,
                                              Golden("credits.txt", ThePictures().ending.screen), kGifTolerance, true),
              "");
    // A won run fits in a file for a README.
    EXPECT_LE(ThePictures().gif.size(), 2u << 20);
}

TEST(RunPictures, EachGifFrameIsHeldForItsTimeOnTheGamesClock) {
    const std::string path = TempPath("demo_timing.gif");
    ASSERT_TRUE(WriteFileBytes(path, ThePictures().gif));
    const GifFile file(path);
    ASSERT_NE(file.gif, nullptr);
    // The frames before the last add up to the moment the last picture came.
    long shownUntil = 0;
    for (int i = 0; i + 1 < file.gif->ImageCount; ++i) shownUntil += file.delayOf(i);
    const long endHundredths = static_cast<long>(ThePictures().ending.at / 10'000);
    EXPECT_LE(shownUntil, endHundredths + 1);
    EXPECT_GE(shownUntil, endHundredths - 10);
    // In the middle of each time a grid stood still for a second or more, the
    // frame shown is that grid.
    int checked = 0;
    for (const DemoPictures::Shown& still : ThePictures().shown) {
        if (still.to < still.from + 1'000'000) continue;
        const long middle = static_cast<long>((still.from + still.to) / 2 / 10'000);
        int frames = 0;
        for (long at = 0; frames < file.gif->ImageCount && at <= middle; ++frames) at += file.delayOf(frames);
        const std::vector<int> canvas = Canvas(file, frames);
        EXPECT_EQ(recording_test::PixelsNotScaled(PixelsOf(file, canvas), file.gif->SWidth, file.gif->SHeight,
                                                  still.screen, kGifTolerance, true),
                  "")
            << "the grid shown from " << still.from;
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

// The squared distance between two colours.
long Distance(const Rgb& a, const Rgb& b) {
    const long dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// Each frame, as a GIF reader draws it over the frames before, is pixel for
// pixel the picture of the grid as it stood at the frame's end (a frame shows
// the last picture of its time), drawn by the renderer and laid at the
// window's shape, in the GIF colour nearest to each pixel.
TEST(RunPictures, EachGifFrameIsThePictureOfItsTimePixelForPixel) {
    const std::string path = TempPath("demo_frames.gif");
    ASSERT_TRUE(WriteFileBytes(path, ThePictures().gif));
    const GifFile file(path);
    ASSERT_NE(file.gif, nullptr);
    const int width = file.gif->SWidth;
    const ColorMapObject& map = *file.gif->SColorMap;
    std::unordered_map<std::uint32_t, long> nearest;  // a colour's distance to the nearest GIF colour
    const auto nearestDistance = [&](const Rgb& colour) {
        const auto key = static_cast<std::uint32_t>(colour.r << 16 | colour.g << 8 | colour.b);
        if (const auto found = nearest.find(key); found != nearest.end()) return found->second;
        long best = -1;
        for (int i = 0; i < map.ColorCount; ++i) {
            const long d = Distance(colour, Rgb{map.Colors[i].Red, map.Colors[i].Green, map.Colors[i].Blue});
            if (best < 0 || d < best) best = d;
        }
        return nearest.emplace(key, best).first->second;
    };

    PcColourRenderer renderer;
    SizedPicture picture;
    const auto& given = ThePictures().given;
    std::size_t next = 0;
    std::vector<int> canvas(static_cast<std::size_t>(width * file.gif->SHeight), -1);
    Micros endHundredths = 0;
    int wrongFrames = 0;
    for (int frame = 0; frame < file.gif->ImageCount; ++frame) {
        DrawFrame(file, frame, canvas);
        endHundredths += static_cast<Micros>(file.delayOf(frame));
        const bool last = frame + 1 == file.gif->ImageCount;
        // The pictures given before the frame's end, as the hundredths of a
        // second the GIF counts them in.
        PixelRect changed{};
        const GifImageDesc& place = file.gif->SavedImages[frame].ImageDesc;
        const auto grow = [&changed](const PixelRect& part) {
            if (part.empty()) return;
            if (changed.empty()) {
                changed = part;
                return;
            }
            const int x = std::min(changed.x, part.x), y = std::min(changed.y, part.y);
            changed = PixelRect{x, y, std::max(changed.x + changed.width, part.x + part.width) - x,
                                std::max(changed.y + changed.height, part.y + part.height) - y};
        };
        grow(PixelRect{place.Left, place.Top, place.Width, place.Height});
        for (; next < given.size() && (last || (given[next].first + 5'000) / 10'000 < endHundredths); ++next) {
            const Screen& screen = ThePictures().grids[given[next].second];
            grow(picture.update(renderer, renderer.render(screen, CursorLit(given[next].first))));
        }
        if (frame == 0) changed = PixelRect{0, 0, width, file.gif->SHeight};
        // Where the frame or the picture changed (elsewhere both are as they were).
        long wrong = 0;
        for (int y = changed.y; y < changed.y + changed.height; ++y)
            for (int x = changed.x; x < changed.x + changed.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * width + x);
                const Rgb want = picture.dots()[i];
                if (canvas[i] < 0) {
                    ++wrong;
                    continue;
                }
                const GifColorType got = map.Colors[canvas[i]];
                if (Distance(want, Rgb{got.Red, got.Green, got.Blue}) != nearestDistance(want)) ++wrong;
            }
        if (wrong > 0 && ++wrongFrames <= 5)
            ADD_FAILURE() << "frame " << frame << " (to " << endHundredths << " hundredths): " << wrong
                          << " pixels differ from the picture";
    }
    EXPECT_EQ(next, given.size()) << "pictures given after the last frame";
    EXPECT_EQ(wrongFrames, 0);
}

// The frames' delays of a GIF made of pictures at their times.
struct StillGif {
    std::vector<int> delays;
    std::vector<int> last;  // the canvas after every frame
};

StillGif MakeStillGif(const std::string& name, Micros idleLimit, const std::vector<std::pair<Micros, Screen>>& pictures,
                      Micros endAt) {
    GifMovie movie(PictureSize{}, idleLimit);
    for (const auto& [at, screen] : pictures) movie.picture(at, screen);
    const std::string path = TempPath(name.c_str());
    EXPECT_TRUE(WriteFileBytes(path, movie.finish(endAt)));
    const GifFile file(path);
    StillGif made;
    if (!file.gif) return made;
    for (int i = 0; i < file.gif->ImageCount; ++i) made.delays.push_back(file.delayOf(i));
    made.last = Canvas(file, file.gif->ImageCount);
    return made;
}

TEST(RunPictures, AStillPictureIsHeldForItsTimePastTheLongestFrameAndToTheRunsEnd) {
    // The credits from 1 s to the end at 800 s: longer than a GIF frame holds
    // (655.35 s), the last picture, and the whole of its time.
    const Screen credits = Golden("credits.txt");
    const StillGif made = MakeStillGif("still.gif", 0, {{1'000'000, credits}}, 800'000'000);
    ASSERT_GE(made.delays.size(), 3u);
    long total = 0;
    for (const int delay : made.delays) {
        EXPECT_GE(delay, 2);
        EXPECT_LE(delay, 65535);
        total += delay;
    }
    EXPECT_EQ(made.delays[0], 100);  // the blank screen the run starts on
    EXPECT_EQ(total, 80'000);
    const GifFile file(TempPath("still.gif"));
    EXPECT_EQ(recording_test::PixelsNotScaled(PixelsOf(file, made.last), 720, 540, credits, kGifTolerance, true), "");
}

// The VGA blinks the cursor on its own clock, from the run's start: a cursor
// shown 0.3 s in is dark (the second quarter second), lit at 0.5 s, and dark
// again at 0.75 s, not lit from the moment it appeared.
TEST(RunPictures, TheGifsCursorBlinksOnTheClockOfTheRunNotFromWhenItAppeared) {
    Screen prompt = Golden("credits.txt");
    prompt.cursorVisible = true;
    prompt.cursorRow = 25;
    prompt.cursorCol = 1;
    const std::vector<std::pair<Micros, Screen>> pictures = {
        {300'000, prompt}, {500'000, prompt}, {750'000, prompt}, {900'000, prompt}};
    const StillGif made = MakeStillGif("blink.gif", 0, pictures, 1'000'000);
    // The blank screen, the prompt dark to 0.5 s, lit to 0.75 s, dark to the end.
    EXPECT_EQ(made.delays, (std::vector<int>{30, 20, 25, GifMovie::kLastHoldHundredths}));
}

TEST(RunPictures, TheIdleLimitHoldsAStretchLongerThanItForItsSecondsInTheGifAndTheCast) {
    const Screen credits = Golden("credits.txt");
    Screen title = credits;
    title.at(1, 1).code = 'X';
    const std::vector<std::pair<Micros, Screen>> pictures = {{1'000'000, title}, {100'000'000, credits}};
    // Picture by picture: the blank second, 99 s of the title held for 3, and
    // the last picture held for 3 of its 100 s, then at least the end's hold.
    const StillGif made = MakeStillGif("idle.gif", 3'000'000, pictures, 200'000'000);
    EXPECT_EQ(made.delays, (std::vector<int>{100, 300, GifMovie::kLastHoldHundredths}));
    const StillGif paced = MakeStillGif("paced.gif", 0, pictures, 200'000'000);
    EXPECT_EQ(paced.delays, (std::vector<int>{100, 9'900, 10'000}));

    CastMovie cast(3'000'000);
    for (const auto& [at, screen] : pictures) cast.picture(at, screen);
    cast.finish(200'000'000);
    std::istringstream lines(cast.text());
    std::string line;
    std::getline(lines, line);  // the header
    std::vector<double> times;
    while (std::getline(lines, line)) times.push_back(nlohmann::json::parse(line)[0].get<double>());
    EXPECT_EQ(times, (std::vector<double>{1.0, 4.0, 7.0}));
}

// ---- PNG ----------------------------------------------------------------------

struct Png {
    int width = 0, height = 0;
    std::vector<png_byte> dots;
    std::string problem;
    Rgb at(int x, int y) const {
        const std::size_t i = static_cast<std::size_t>(y * width + x) * 3;
        return Rgb{dots[i], dots[i + 1], dots[i + 2]};
    }
};

// The demo's last picture drawn by the program, with its options.
Png RenderedPng(const std::string& options, const char* name) {
    const std::string path = TempPath(name);
    const std::string out = TempPath("render_png.out");
    std::remove(path.c_str());  // never written over without --force
    const std::string command =
        std::string(GRUMWOLD_RENDER_EXECUTABLE) + " --demo --png '" + path + "' " + options + " >'" + out + "' 2>&1";
    Png png;
    if (std::system(command.c_str()) != 0) {
        png.problem = test::ReadGoldenFile(out).value_or("(no output)");
        return png;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        png.problem = image.message;
        return png;
    }
    image.format = PNG_FORMAT_RGB;
    png.dots.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, png.dots.data(), 0, nullptr)) png.problem = image.message;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    return png;
}

TEST(RunPictures, ThePngIsTheLastPictureWithItsCursorAtTheWindowsShape) {
    const Png png = RenderedPng("", "demo.png");
    ASSERT_EQ(png.problem, "");
    ASSERT_EQ(png.width, 720);
    ASSERT_EQ(png.height, 540);
    const Screen& last = ThePictures().ending.screen;
    EXPECT_EQ(recording_test::PixelsNotScaled([&png](int x, int y) { return png.at(x, y); }, png.width, png.height,
                                              Golden("credits.txt", last), kPngTolerance, false),
              "");
    // The game left the cursor shown below the credits: its cell is not blank.
    ASSERT_TRUE(last.cursorVisible);
    int lit = 0;
    for (int y = (last.cursorRow - 1) * 16 * 540 / 400; y < last.cursorRow * 16 * 540 / 400; ++y)
        for (int x = 0; x < 9; ++x) lit += png.at((last.cursorCol - 1) * 9 + x, y) == Rgb{0, 0, 0} ? 0 : 1;
    EXPECT_GT(lit, 0);
}

TEST(RunPictures, APictureOfAnySizeIsTheWindowsPictureOfThatSize) {
    struct Case {
        const char* size;
        int width, height;
    };
    const Case cases[] = {
        {"1440x1080", 1440, 1080},  // twice the dots across, blended down
        {"1000x500", 1000, 500},    // wider than 4:3: black at the sides
        {"400x600", 400, 600},      // taller: black above and below; fewer pixels than dots
    };
    const Screen& last = ThePictures().ending.screen;
    for (const Case& c : cases) {
        const Png png = RenderedPng(std::string("--size ") + c.size, "sized.png");
        ASSERT_EQ(png.problem, "") << c.size;
        ASSERT_EQ(png.width, c.width) << c.size;
        ASSERT_EQ(png.height, c.height) << c.size;
        EXPECT_EQ(recording_test::PixelsNotScaled([&png](int x, int y) { return png.at(x, y); }, png.width, png.height,
                                                  Golden("credits.txt", last), kPngTolerance, false),
                  "")
            << c.size;
    }
    for (const char* refused : {"720", "720x", "x540", "0x540", "720x-1", "720x540x2", "99999x540", "+720x540"}) {
        const Png png = RenderedPng(std::string("--size ") + refused, "refused.png");
        EXPECT_NE(png.problem.find("not a size such as 720x540"), std::string::npos) << refused << ": " << png.problem;
    }
}

// ---- asciicast ----------------------------------------------------------------

struct Terminal {
    // libvterm takes the rows first, then the columns.
    VTerm* vt = vterm_new(25, 80);
    VTermScreen* screen = nullptr;
    Terminal() {
        // Glyphs beyond ASCII arrive as several bytes, which must be read as one character. The
        // screen layer is obtained and reset before anything is written.
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        vterm_screen_reset(screen, 1);
    }
    ~Terminal() { vterm_free(vt); }
    void write(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }
    // Rows and columns count from 1 as in the grid, while libvterm counts from 0.
    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &c);
        return c;
    }
    // A cell's colour may be a palette number or a default; it is converted in place, hence the
    // copy taken as the parameter.
    Rgb rgb(VTermColor colour) const {
        vterm_screen_convert_color_to_rgb(screen, &colour);
        return Rgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue};
    }
};

// The cells of `grid` the terminal does not show: each glyph in its colour on
// black, a blank as black, the solid block as a blank on its colour.
std::string CellsNotOnTheTerminal(const Terminal& terminal, const Screen& grid) {
    std::ostringstream differing;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
            const Cell& want = grid.at(row, col);
            const VTermScreenCell got = terminal.cell(row, col);
            // libvterm gives 0 for a cell without a character, which looks the same as a space.
            const char32_t shown = got.chars[0] == 0 ? U' ' : got.chars[0];
            const bool blank = want.code == kBlank || want.code == 0 || want.code == 255;
            bool ok;
            // The solid block, code 219, is expected as a space whose background carries the
            // cell's colour, so here the background is compared instead of the ink.
            if (want.code == 219) {
                ok = shown == U' ' && terminal.rgb(got.bg) == PcColourRgb(want.colour);
            } else if (blank) {
                ok = shown == U' ' && terminal.rgb(got.bg) == Rgb{0, 0, 0};
            } else {
                ok = shown == Cp437ToUnicode(want.code) && terminal.rgb(got.fg) == PcColourRgb(want.colour) &&
                     terminal.rgb(got.bg) == Rgb{0, 0, 0};
            }
            if (!ok) differing << "row " << row << ", column " << col << "\n";
        }
    return differing.str();
}

TEST(RunPictures, TheCastIsAsciicastVersionTwoAndEndsOnTheCredits) {
    // The first line is the header, and each line after it is one event: a time in seconds, a kind
    // and the text to write.
    std::istringstream lines(ThePictures().cast);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const nlohmann::json header = nlohmann::json::parse(line);
    EXPECT_EQ(header.at("version"), 2);
    EXPECT_EQ(header.at("width"), 80);
    EXPECT_EQ(header.at("height"), 25);
    Terminal terminal;
    double last = 0;
    int events = 0;
    while (std::getline(lines, line)) {
        const nlohmann::json event = nlohmann::json::parse(line);
        ASSERT_TRUE(event.is_array() && event.size() == 3) << line;
        ASSERT_TRUE(event[0].is_number()) << line;
        const double at = event[0].get<double>();
        // Events may share a time but never go back.
        ASSERT_GE(at, last) << line;
        last = at;
        ASSERT_EQ(event[1], "o") << line;
        // The terminal keeps its state between events, so after the loop it shows where the whole
        // cast ends.
        terminal.write(event[2].get<std::string>());
        ++events;
    }
    EXPECT_GT(events, 100);
    // The cast counts seconds and the game microseconds: an ending at 90,500,000 allows events up
    // to 90.5.
    EXPECT_LE(last, static_cast<double>(ThePictures().ending.at) / 1e6);
    // This comparison does not look at the cursor, so the golden screen is used without one from
    // the run.
    EXPECT_EQ(CellsNotOnTheTerminal(terminal, Golden("credits.txt")), "");
}

}  // namespace
}  // namespace grumwold
