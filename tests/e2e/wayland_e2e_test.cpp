// The built program's window on a Wayland compositor without XWayland (headless sway): the frames
// as the headless viewer draws them, keys typed through a virtual keyboard, Esc.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "credits.h"
#include "graphics.h"
#include "palette.h"
#include "picture_place.h"
#include "screen_layout.h"
#include "sway.h"
#include "test_support.h"

namespace {

// The compositor's output, the picture's placement and the size check in shows_frame share these
// numbers, so a place computed from them indexes the screenshot directly.
constexpr int output_width = 1400, output_height = 1050;

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether the screen shows `frame` where `place` puts it, at its whole scale, every pixel exact.
::testing::AssertionResult shows_frame(const Screenshot& shot, const std::vector<uint8_t>& frame, const PicturePlace& place) {
    // The size comes first because the loop below indexes the pixels by the output's dimensions.
    if (shot.width != output_width || shot.height != output_height) {
        return ::testing::AssertionFailure() << "the screenshot is " << shot.width << " x " << shot.height;
    }
    size_t differing = 0;
    std::ostringstream first;
    for (int y = 0; y < place.h; ++y) {
        for (int x = 0; x < place.w; ++x) {
            // Dividing by the scale makes each square of screen pixels read one frame pixel: at
            // scale 3, columns 0 to 2 read frame column 0 and columns 3 to 5 read column 1. The
            // mask drops the alpha byte.
            const uint32_t want = palette_argb(frame[size_t(y / place.whole) * SURFACE_WIDTH + size_t(x / place.whole)]) & 0xFFFFFF;
            const uint32_t got = shot.rgb[size_t(place.y + y) * size_t(shot.width) + size_t(place.x + x)];
            // The colour test stands before the increment, so only mismatches are counted; all of
            // them are, but just the first three are written out. The coordinates are relative to
            // the picture, and std::dec keeps the next ones out of hex.
            if (got != want && differing++ < 3) first << " (" << x << ", " << y << ") #" << std::hex << got << std::dec << ";";
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels of the picture differ, first:" << first.str();
}

struct WaylandCase {
    const char* name;
    std::vector<std::string> env;  // beyond the compositor's
};

// GoogleTest finds this by argument type and prints the name for the parameter instead of its raw
// bytes.
void PrintTo(const WaylandCase& c, std::ostream* out) { *out << c.name; }

const WaylandCase wayland_cases[] = {
    {"AskedFor", {"SDL_VIDEODRIVER=wayland"}},
    {"ChosenByTheProgram", {"SDL_VIDEODRIVER="}},
};

class WaylandWindow : public ::testing::TestWithParam<WaylandCase> {};

TEST_P(WaylandWindow, ShowsEachFrameTakesKeysAndEndsAtEsc) {
    SwayServer sway(output_width, output_height);
    ASSERT_TRUE(sway.ok()) << sway.error();
    const PicturePlace place = place_screen(output_width, output_height).picture;
    // shows_frame divides by this scale, so zero must stop the test here.
    ASSERT_GT(place.whole, 0) << "the output is chosen for a whole scale";
    char dir_template[] = "/tmp/krivon-wayland-e2e-XXXXXX";
    // mkdtemp writes the final name over the X's, so the template is a writable array and is
    // copied only afterwards.
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    const std::string dir = dir_template;
    std::vector<std::string> env = sway.environment();
    env.push_back("HOME=" + dir);
    env.insert(env.end(), GetParam().env.begin(), GetParam().env.end());
    // In the sanitizer build, what SDL's Wayland driver itself leaves is not the program's leak.
    env.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" KRIVON_WAYLAND_LSAN_SUPPRESSIONS);
    // Declared after sway, so it is destroyed before the compositor it draws on.
    Process program({KRIVON_BINARY}, env, dir + "/out", dir + "/err");

    Screenshot shot;
    // Grows by one key per step below; while empty, it stands for the opening frame.
    std::vector<int> codes;
    ASSERT_TRUE(sway.wait_for_screen(30, shot, [&](const Screenshot& s) { return shows_frame(s, frame_after_keys(codes), place); }))
        << shows_frame(shot, frame_after_keys(codes), place) << "; standard error: " << file_text(dir + "/err");
    for (const char* key : {"plus", "Left", "KP_Add", "minus", "Right"}) {
        sway.keys({key});
        // The virtual keyboard and keys() name keys differently. KP_Add maps to plus, so the
        // keypad key must give the same frame as the main one.
        const std::string name = key == std::string("KP_Add") ? "plus" : key == std::string("Left") ? "left"
                                 : key == std::string("Right")                                    ? "right"
                                                                                                   : key;
        // Keys accumulate: by the third step the expected frame is that after plus, left, plus.
        codes = codes + keys(name);
        const std::vector<uint8_t> expected = frame_after_keys(codes);
        EXPECT_TRUE(sway.wait_for_screen(20, shot, [&](const Screenshot& s) { return shows_frame(s, expected, place); }))
            << "after " << key << ": " << shows_frame(shot, expected, place);
    }
    sway.keys({"Escape"});
    EXPECT_EQ(program.wait_exit(20), 0) << "standard error: " << file_text(dir + "/err");
    // Read only after the exit, when the output is complete.
    EXPECT_EQ(file_text(dir + "/out"), std::string(credit_line_1) + credit_line_2 + "\n\n");
    EXPECT_EQ(file_text(dir + "/err"), "");
    // A failed ASSERT returns before this, leaving the directory and its output in place.
    std::filesystem::remove_all(dir);
}

// With the empty prefix, tests are named like
// WaylandWindow.ShowsEachFrameTakesKeysAndEndsAtEsc/AskedFor; case names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, WaylandWindow, ::testing::ValuesIn(wayland_cases),
                         [](const ::testing::TestParamInfo<WaylandCase>& info) { return std::string(info.param.name); });

}  // namespace
