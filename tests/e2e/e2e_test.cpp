// The built program in a real X window, driven by real key events, its screen compared pixel for
// pixel with the frame our renderer draws in-process for the same keys.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <chrono>
#include <map>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "view_commands.h"
#include "frame.h"
#include "view_readout.h"
#include "report_picture.h"
#include "frame_rulers.h"
#include "credits.h"
#include "krivon_version.h"
#include "desktop.h"
#include "graphics.h"
#include "headless_display.h"
#include "key_codes.h"
#include "pointer_reading.h"
#include "around_picture.h"
#include "picture_place.h"
#include "screen_layout.h"
#include "palette.h"
#include "png_file.h"
#include "test_support.h"
#include "view_band.h"

namespace {

const std::string closing_text = std::string(credit_line_1) + credit_line_2 + "\n\n";

// The codes the console delivers for these xdotool key names: the command table's keys, and the
// keypad's keys that are the same keys.
std::vector<int> codes_for(const std::vector<std::string>& names) {
    static const std::map<std::string, std::string> keypad = {{"KP_Add", "plus"}, {"KP_Subtract", "minus"}, {"KP_Home", "Home"}};
    std::vector<int> codes;
    for (const auto& n : names) {
        const std::string name = keypad.count(n) ? keypad.at(n) : n;
        bool found = false;
        for (const Command& c : commands()) {
            for (int i = 0; i < 2 && !found; ++i) {
                if (name != c.x_keys[i] || c.codes[i].first < 0) continue;
                codes.push_back(c.codes[i].first);
                if (c.codes[i].second >= 0) codes.push_back(c.codes[i].second);
                found = true;
            }
        }
        EXPECT_TRUE(found) << "no command has the key " << n;
    }
    return codes;
}

// A fresh folder for one case's files.
std::string make_work_dir() {
    char dir_template[] = "/tmp/krivon-e2e-XXXXXX";
    return mkdtemp(dir_template) ? std::string(dir_template) : std::string();
}

// The whole text of a file ("" when there is none).
std::string text_of(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where a case expects the pointer: its reading and marks around the picture (none by default;
// Desktop::start moves the pointer off the picture).
AroundPicture expected_pointer;

// Fills palette indices of a whole screen.
class ScreenCanvas : public PaletteCanvas {
public:
    ScreenCanvas(std::vector<uint8_t>& screen, int width) : screen_(screen), width_(width) {}
    void fill(int x, int y, int w, int h, uint8_t colour) override {
        for (int r = y; r < y + h; ++r) std::fill_n(&screen_[size_t(r) * size_t(width_) + size_t(x)], w, colour);
    }

private:
    std::vector<uint8_t>& screen_;
    int width_;
};

// What the screen shows around a picture at `picture`: black, and where place_screen gives the
// rulers room, the rulers of the last frame the in-process run drew with the band's lines (the
// readout, `message` and expected_pointer's reading) and marks; else the band's text for `readout`
// and `message` where view_band puts it. Palette indices, the whole screen.
// `help`: the keys beside the picture, where view_band puts them.
std::vector<uint8_t> around_the_picture(int width, int height, const PicturePlace& picture, const std::string& readout,
                                        const std::string& message = "", const std::vector<std::string>& help = {}) {
    std::vector<uint8_t> screen(size_t(width) * size_t(height), BLACK);
    if (readout.empty()) return screen;
    const ScreenLayout layout = place_screen(width, height);
    std::vector<BandText> texts = {help_text(width, height, picture, help)};
    if (layout.rulers) {
        AroundPicture around = expected_pointer;
        around.rulers = headless_shown_notes().rulers;
        around.readout = readout;
        around.message = message;
        ScreenCanvas canvas(screen, width);
        paint_around(layout, width, height, around, around_everything, canvas);
    } else {
        texts.push_back(band_text(width, height, picture, readout, message));
    }
    for (const BandText& text : texts) {
        const BandBitmap bitmap = band_bitmap(text);
        for (int y = 0; y < bitmap.height * text.scale; ++y) {
            for (int x = 0; x < bitmap.width * text.scale; ++x) {
                const int sx = text.x + x, sy = text.y + y;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                screen[size_t(sy) * size_t(width) + size_t(sx)] =
                    bitmap.pixels[size_t(y / text.scale) * size_t(bitmap.width) + size_t(x / text.scale)];
            }
        }
    }
    return screen;
}

// Whether every screen pixel outside the picture at `picture` is what around_the_picture expects.
::testing::AssertionResult shows_band(const Screenshot& shot, const PicturePlace& picture, const std::string& readout,
                                      const std::string& message = "", const std::vector<std::string>& help = {}) {
    const std::vector<uint8_t> around = around_the_picture(shot.width, shot.height, picture, readout, message, help);
    size_t differing = 0, text = 0;
    std::ostringstream first;
    for (int sy = 0; sy < shot.height; ++sy) {
        for (int sx = 0; sx < shot.width; ++sx) {
            const bool inside = sx >= picture.x && sx < picture.x + picture.w && sy >= picture.y && sy < picture.y + picture.h;
            if (inside) continue;
            const uint8_t expected = around[size_t(sy) * size_t(shot.width) + size_t(sx)];
            text += expected != BLACK;
            if (shot.rgb[size_t(sy) * size_t(shot.width) + size_t(sx)] == (palette_argb(expected) & 0xFFFFFF)) continue;
            if (differing++ < 5) first << " (" << sx << ", " << sy << ") is not " << int(expected) << ";";
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess() << text << " pixels of text around the picture";
    return ::testing::AssertionFailure() << differing << " pixels around the picture differ from the band, first:" << first.str();
}

// Whether the screen shows `frame`, each pixel a scale x scale block from (left, top), and around
// it black with the band's text for `readout` (none when empty); the message names the first
// differing pixels.
::testing::AssertionResult shows_frame(const Screenshot& shot, const std::vector<uint8_t>& frame, int scale, int left,
                                       int top, bool black_around = true, const std::string& readout = "") {
    if (shot.width < left + SURFACE_WIDTH * scale || shot.height < top + SURFACE_HEIGHT * scale || left < 0 || top < 0) {
        return ::testing::AssertionFailure() << "the screenshot (" << shot.width << " x " << shot.height
                                             << ") does not hold the frame at (" << left << ", " << top << ")";
    }
    const PicturePlace picture{left, top, SURFACE_WIDTH * scale, SURFACE_HEIGHT * scale, scale, scale};
    const std::vector<uint8_t> around = around_the_picture(shot.width, shot.height, picture, readout);
    std::ostringstream first;
    size_t differing = 0;
    auto check = [&](int sx, int sy, uint32_t expected, const char* what) {
        const uint32_t got = shot.rgb[size_t(sy) * size_t(shot.width) + size_t(sx)];
        if (got == expected) return;
        if (differing++ < 5) {
            first << " screen (" << sx << ", " << sy << ") " << what << ": #" << std::hex << got << " instead of #"
                  << expected << std::dec << ";";
        }
    };
    for (int sy = 0; sy < shot.height; ++sy) {
        for (int sx = 0; sx < shot.width; ++sx) {
            const int x = (sx - left) / scale, y = (sy - top) / scale;
            const bool inside = sx >= left && sy >= top && x < SURFACE_WIDTH && y < SURFACE_HEIGHT;
            if (inside) {
                check(sx, sy, palette_argb(frame[size_t(y) * SURFACE_WIDTH + size_t(x)]) & 0xFFFFFF, "surface");
            } else if (black_around) {
                check(sx, sy, palette_argb(around[size_t(sy) * size_t(shot.width) + size_t(sx)]) & 0xFFFFFF, "border");
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " screen pixels differ from the frame, first:" << first.str();
}

// Whether two colours agree within a few levels per channel (a smooth scale's rounding).
bool close_colour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > 3 || d < -3) return false;
    }
    return true;
}

// Whether a screen colour is at least three quarters `own`, the rest any of `others`: no channel
// is further from own's than a quarter of the furthest other colour's, give or take rounding.
bool mostly_colour(uint32_t got, uint32_t own, const std::vector<uint32_t>& others) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int o = int((own >> shift) & 0xFF);
        int furthest = 0;
        for (const uint32_t c : others) furthest = std::max(furthest, std::abs(int((c >> shift) & 0xFF) - o));
        if (4 * (std::abs(int((got >> shift) & 0xFF) - o) - 3) > furthest) return false;
    }
    return true;
}

// Whether the screen shows `frame` at a fractional scale in the rectangle (left, top, w, h), drawn
// sharp, black around it: the screen pixel under each picture pixel's centre is mostly of the
// pixel's colour (where the centre falls between two screen pixels, either shares it a little with
// the neighbours); every screen pixel whose centre lies in the middle half of a picture pixel (both ways)
// is exactly that colour (nothing is blurred inside a pixel); one whose centre lies in an outer
// fifth next to a pixel of another colour in the same row is neither colour (the edge is smoothed,
// not stepped by nearest neighbour, which makes columns of uneven width).
::testing::AssertionResult shows_sharp_frame(const Screenshot& shot, const std::vector<uint8_t>& frame, int left, int top,
                                             int w, int h, const std::string& readout = "") {
    if (shot.width < left + w || shot.height < top + h) {
        return ::testing::AssertionFailure() << "the screenshot (" << shot.width << " x " << shot.height
                                             << ") does not hold the picture";
    }
    const double scale_x = double(w) / SURFACE_WIDTH, scale_y = double(h) / SURFACE_HEIGHT;
    auto screen = [&](int sx, int sy) { return shot.rgb[size_t(sy) * size_t(shot.width) + size_t(sx)]; };
    auto colour = [&](int x, int y) { return palette_argb(frame[size_t(y) * SURFACE_WIDTH + size_t(x)]) & 0xFFFFFF; };
    const std::vector<uint8_t> around = around_the_picture(shot.width, shot.height, {left, top, w, h, 0, 0}, readout);
    std::ostringstream first;
    size_t border = 0, centres = 0, blurred = 0, stepped = 0, edges = 0;
    auto note = [&](size_t& count, const char* what, int sx, int sy, uint32_t got, uint32_t expected) {
        if (count++ == 0) {
            first << " " << what << " at screen (" << sx << ", " << sy << "): #" << std::hex << got << " against #"
                  << expected << std::dec << ";";
        }
    };
    for (int sy = 0; sy < shot.height; ++sy) {
        for (int sx = 0; sx < shot.width; ++sx) {
            const bool inside = sx >= left && sy >= top && sx < left + w && sy < top + h;
            if (!inside) {
                const uint32_t expected = palette_argb(around[size_t(sy) * size_t(shot.width) + size_t(sx)]) & 0xFFFFFF;
                if (screen(sx, sy) != expected) note(border, "border not black with the band's text", sx, sy, screen(sx, sy), expected);
                continue;
            }
            const double u = (sx - left + 0.5) / scale_x, v = (sy - top + 0.5) / scale_y;
            const int x = std::min(int(u), SURFACE_WIDTH - 1), y = std::min(int(v), SURFACE_HEIGHT - 1);
            const double fu = u - x, fv = v - y;
            const uint32_t got = screen(sx, sy), own = colour(x, y);
            if (fu >= 0.25 && fu <= 0.75 && fv >= 0.25 && fv <= 0.75 && !close_colour(got, own)) {
                note(blurred, "blurred inside a pixel", sx, sy, got, own);
            }
            // The outer fifth on either side: at 1.5x a screen pixel's centre falls on the boundary itself.
            const int beside = fu > 0.8 ? x + 1 : fu < 0.2 ? x - 1 : -1;
            if (beside >= 0 && beside < SURFACE_WIDTH && fv >= 0.25 && fv <= 0.75 && colour(beside, y) != own) {
                ++edges;
                if (close_colour(got, own) || close_colour(got, colour(beside, y))) {
                    note(stepped, "edge not smoothed", sx, sy, got, own);
                }
            }
        }
    }
    for (int y = 0; y < SURFACE_HEIGHT; ++y) {
        for (int x = 0; x < SURFACE_WIDTH; ++x) {
            const int sx = left + int((x + 0.5) * scale_x), sy = top + int((y + 0.5) * scale_y);
            std::vector<uint32_t> neighbours;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, SURFACE_HEIGHT - 1); ++ny) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, SURFACE_WIDTH - 1); ++nx) {
                    neighbours.push_back(colour(nx, ny));
                }
            }
            if (!mostly_colour(screen(sx, sy), colour(x, y), neighbours)) {
                note(centres, "a pixel's centre in another colour", sx, sy, screen(sx, sy), colour(x, y));
            }
        }
    }
    if (border + centres + blurred + stepped == 0 && edges > 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << border << " border pixels not black, " << centres
                                         << " picture pixels' centres in another colour, " << blurred
                                         << " screen pixels blurred inside a picture pixel, " << stepped << " of "
                                         << edges << " edge pixels not smoothed; first:" << first.str();
}

class Desktop : public ::testing::Test {
protected:
    void start(int width = 640, int height = 480, bool window_manager = false, std::vector<std::string> env = {},
               const Streams& streams = {}, const std::vector<std::string>& arguments = {}) {
        server_ = std::make_unique<XServer>(width, height);
        ASSERT_TRUE(server_->ok()) << "Xvfb did not start (apt-get install xvfb)";
        if (window_manager) {
            ASSERT_TRUE(server_->start_window_manager()) << "openbox did not start";
        }
        work_dir_ = make_work_dir();
        ASSERT_FALSE(work_dir_.empty());
        for (auto& e : env) {
            const auto at = e.find("@WORK@");
            if (at != std::string::npos) e.replace(at, 6, work_dir_);
        }
        program_ = std::make_unique<ProgramWindow>(server_->display(), KRIVON_BINARY, work_dir_, env, streams, arguments);
        ASSERT_TRUE(program_->ok()) << program_->error();
        program_->point(0, 0);  // off the picture: no reading, no marks
        expected_pointer = {};
    }

    // Waits for the screen to show `frame` and asserts that it does.
    // `readout`: the band's text around the picture, where the screen has room for it.
    void expect_screen(const std::vector<uint8_t>& frame, int scale = 1, int left = 0, int top = 0,
                       const std::string& readout = "") {
        Screenshot shot;
        wait_for_screen(server_->display(), 10, shot, [&](const Screenshot& s) {
            return s.width > 0 && shows_frame(s, frame, scale, left, top, true, readout);
        });
        ASSERT_GT(shot.width, 0) << "no screenshot";
        const ::testing::AssertionResult shown = shows_frame(shot, frame, scale, left, top, true, readout);
        EXPECT_TRUE(shown) << "screen saved as " << save(shot);
    }

    // `timeout_s`: how long the end may take before it counts as a hang.
    void expect_clean_exit(int timeout_s = 10) {
        EXPECT_EQ(program_->process().wait_exit(timeout_s), 0) << "standard error: " << program_->standard_error();
        EXPECT_EQ(program_->standard_output(), closing_text) << "nothing but the closing text, no terminal codes";
    }

    // Waits for the line that names the screenshot, which must lie in `folder` and hold `frame`.
    void expect_saved(const std::string& folder, const std::vector<uint8_t>& frame) {
        std::string report;
        for (int i = 0; i < 100 && report.empty(); ++i) {
            report = program_->standard_error();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::string prefix = "krivon: screenshot saved as " + folder + "/krivon-";
        ASSERT_EQ(report.rfind(prefix, 0), 0u) << report;
        const std::string path = report.substr(report.find(folder), report.find('\n') - report.find(folder));
        IndexedImage image;
        const Status read = read_palette_png(path, image);
        ASSERT_TRUE(read.ok()) << path << ": " << read.reason;
        EXPECT_EQ(image.pixels, frame);
    }

    std::string save(const Screenshot& shot) {
        const std::string path = work_dir_ + "/screen.ppm";
        write_ppm(path, shot);
        return path;
    }

    void TearDown() override {
        program_.reset();  // the program first, then its display
        server_.reset();
    }

    std::unique_ptr<XServer> server_;
    std::unique_ptr<ProgramWindow> program_;
    std::string work_dir_;
};

TEST_F(Desktop, InitialFrameIsTheGoldenFrame) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<uint8_t> expected = frame_after_keys({});
    EXPECT_TRUE(matches_golden(expected, "initial"));
    expect_screen(expected);
}

struct KeyCase {
    std::string name;
    std::vector<std::string> keys;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class DesktopKeys : public Desktop, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DesktopKeys, ShowTheFrameOurRendererDraws) {
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    program_->keys(GetParam().keys);
    expect_screen(frame_after_keys(codes_for(GetParam().keys)));
    EXPECT_TRUE(program_->process().running());
}

INSTANTIATE_TEST_SUITE_P(Keys, DesktopKeys,
                         ::testing::Values(KeyCase{"plus", {"plus"}}, KeyCase{"minus", {"minus"}},
                                           KeyCase{"left", {"Left"}}, KeyCase{"right", {"Right"}},
                                           KeyCase{"keypad_plus", {"KP_Add"}},
                                           KeyCase{"keypad_minus", {"KP_Subtract"}},
                                           KeyCase{"zoom_and_pan", {"plus", "plus", "Left", "minus", "Right", "Right"}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Desktop, KeysThatAreNoCommandChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<uint8_t> initial = frame_after_keys({});
    expect_screen(initial);
    program_->keys({"K", "M", "Up", "F1", "Return", "ctrl+c", "Tab", "a"});
    program_->keys({"plus"});  // a frame drawn after them shows that they were all read
    expect_screen(frame_after_keys(codes_for({"plus"})));
    EXPECT_TRUE(program_->process().running());
}

TEST_F(Desktop, EscEndsWithTheClosingText) {
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    program_->keys({"Escape"});
    expect_clean_exit();
}

TEST_F(Desktop, CloseRequestEndsLikeEsc) {
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    ASSERT_TRUE(program_->request_close());
    expect_clean_exit();
}

class DesktopSignals : public Desktop, public ::testing::WithParamInterface<int> {};

TEST_P(DesktopSignals, EndLikeEsc) {
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    program_->process().signal(GetParam());
    expect_clean_exit();
}

// A stopped X server (a frozen remote, a suspended machine) never lets the program close its
// window: the program ends all the same, soon after the signal, with its closing text.
TEST_P(DesktopSignals, EndWhileTheServerIsStopped) {
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    server_->signal(SIGSTOP);
    program_->process().signal(GetParam());
    const int status = program_->process().wait_exit(5);
    server_->signal(SIGCONT);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(program_->standard_output(), closing_text);
}

INSTANTIATE_TEST_SUITE_P(Signals, DesktopSignals, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(Desktop, BurstOfKeysLeavesItResponsive) {
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    std::vector<std::string> burst;
    for (int i = 0; i < 150; ++i) {
        burst.push_back(i % 3 == 2 ? "minus" : "plus");
        burst.push_back("minus");
    }
    program_->keys(burst, 0);
    program_->keys({"Escape"}, 0);
    EXPECT_EQ(program_->process().wait_exit(20), 0) << "ESC after a burst of keys did not end it in time";
}

// A held key repeats faster than the frames drawn ahead of it may finish: the window ends on the
// frame of the view its title names, drawn here as --save draws it, and that view is where the
// repeats of the key lead, each answered in turn.
TEST_F(Desktop, AHeldKeyEndsOnTheFrameOfTheViewItsTitleNames) {
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    const std::string first = program_->title();
    program_->hold_key("Right", 2000);
    std::string title = program_->title(), before;
    for (int i = 0; i < 100 && (title != before || title == first); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        before = title;
        title = program_->title();
    }
    float start = 0, end = 0;
    ASSERT_EQ(std::sscanf(title.c_str() + title.find("x ") + 2, "%f to %f", &start, &end), 2) << title;
    int presses = 0;
    XRange view = initial_view;
    while (presses < 1000 && !(view == XRange{start, end})) view = pan_right(view), ++presses;
    EXPECT_GE(presses, 5) << "the key was not repeated: " << title;
    EXPECT_LT(presses, 1000) << "not a view the key leads to: " << title;
    reset_view_state();
    draw_view_frame({start, end});
    expect_screen(screen_now());
    EXPECT_TRUE(program_->process().running());
}

// A screen where the picture's own size is at least 85 % of the largest that fits shows it once,
// centred on black, also where no window manager grants full screen.
TEST_F(Desktop, PictureIsCentredOnALargerScreenWithoutAWindowManager) {
    ASSERT_NO_FATAL_FAILURE(start(720, 540));
    expect_screen(frame_after_keys({}), 1, (720 - 640) / 2, (540 - 480) / 2, headless_shown_view());
}

// A laptop's 1366 x 768 screen: with the rulers and the band beside it, 1x would use 66 % of the
// largest scale that fits, so the picture is shown at the half step 1.5x under it, sharp; the
// rulers and the band stand where the layout puts them.
TEST_F(Desktop, LaptopScreenShowsThePictureFillingTheHeightSharp) {
    ASSERT_NO_FATAL_FAILURE(start(1366, 768));
    const std::vector<uint8_t> frame = frame_after_keys({});
    Screenshot shot;
    wait_for_screen(server_->display(), 10, shot, [&](const Screenshot& s) {
        return s.width > 0 && shows_sharp_frame(s, frame, 203, 3, 960, 720, headless_shown_view());
    });
    EXPECT_TRUE(shows_sharp_frame(shot, frame, 203, 3, 960, 720, headless_shown_view())) << "screen saved as " << save(shot);
}

// Full HD: with the rulers and the band, 2x is 96 % of the largest scale that fits, so the picture
// is the exact 2x frame, the rulers and the band around it.
TEST_F(Desktop, FullHdScreenShowsTheExactDoubleFrame) {
    ASSERT_NO_FATAL_FAILURE(start(1920, 1080));
    expect_screen(frame_after_keys({}), 2, 320, 18, headless_shown_view());
}

// Print Screen saves exactly the frame into the pictures folder; the program never sees the key.
TEST_F(Desktop, PrintScreenSavesTheFrame) {
    ASSERT_NO_FATAL_FAILURE(start(640, 480, false, {"XDG_PICTURES_DIR=@WORK@"}));
    const std::vector<uint8_t> frame = frame_after_keys(codes_for({"plus"}));
    program_->keys({"plus"});
    expect_screen(frame);
    program_->keys({"Print"});
    ASSERT_NO_FATAL_FAILURE(expect_saved(work_dir_, frame));
    program_->keys({"Escape"});
    expect_clean_exit();
}

// Standard error is a pipe nobody reads, full before the program starts: the saves' lines are
// dropped instead of waited for, so the saves, the keys after them and Esc all go on.
TEST_F(Desktop, AFullStandardErrorNeverHoldsTheProgram) {
    const FullPipe full;
    ASSERT_TRUE(full.ok());
    Streams streams;
    streams.error_path = "/proc/self/fd/" + std::to_string(full.write_end);
    ASSERT_NO_FATAL_FAILURE(start(640, 480, false, {"XDG_PICTURES_DIR=@WORK@/shots"}, streams));
    expect_screen(frame_after_keys({}));
    for (int i = 0; i < 3; ++i) program_->keys({"Print"});
    program_->keys({"plus"});
    expect_screen(frame_after_keys(codes_for({"plus"})));
    program_->keys({"Escape"});
    EXPECT_EQ(program_->process().wait_exit(10), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work_dir_ + "/shots"), std::filesystem::directory_iterator{}), 3)
        << "every save was made";
}

// Standard output is a pipe nobody reads, full before the program starts: Esc, SIGTERM, and
// SIGTERM while the X server is stopped (the deadline's own last words) each end the program within
// the second it promises, with status 1 as the closing text could not be written.
struct FullOutputEnd {
    const char* name;
    bool stop_server;
    int sig;  // 0: Esc
};

void PrintTo(const FullOutputEnd& c, std::ostream* out) { *out << c.name; }

class DesktopFullOutput : public Desktop, public ::testing::WithParamInterface<FullOutputEnd> {};

TEST_P(DesktopFullOutput, EndsWithinTheSecondWithStatusOne) {
    const FullPipe full;
    ASSERT_TRUE(full.ok());
    Streams streams;
    streams.output_path = "/proc/self/fd/" + std::to_string(full.write_end);
    ASSERT_NO_FATAL_FAILURE(start(640, 480, false, {}, streams));
    expect_screen(frame_after_keys({}));
    if (GetParam().stop_server) server_->signal(SIGSTOP);
    const auto asked = std::chrono::steady_clock::now();
    if (GetParam().sig != 0) {
        program_->process().signal(GetParam().sig);
    } else {
        program_->keys({"Escape"});
    }
    const int status = program_->process().wait_exit(10);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    if (GetParam().stop_server) server_->signal(SIGCONT);
    EXPECT_EQ(status, 1) << "after " << took << " s";
    std::cout << GetParam().name << ": ended " << took << " s after it was asked\n";
    if (!GetParam().stop_server) {
        EXPECT_EQ(program_->standard_error(), "krivon: could not write to standard output: it took nothing for 250 ms\n");
    }
}

INSTANTIATE_TEST_SUITE_P(, DesktopFullOutput,
                         ::testing::Values(FullOutputEnd{"Esc", false, 0}, FullOutputEnd{"Sigterm", false, SIGTERM},
                                           FullOutputEnd{"SigtermWhileTheServerIsStopped", true, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// /proc takes no new files, not even from root, whom folder permissions do not stop.
TEST_F(Desktop, FailedScreenshotIsReportedAndTheProgramCarriesOn) {
    ASSERT_NO_FATAL_FAILURE(start(640, 480, false, {"XDG_PICTURES_DIR=/proc"}));
    expect_screen(frame_after_keys({}));
    program_->keys({"Print"});
    program_->keys({"minus"});
    expect_screen(frame_after_keys(codes_for({"minus"})));
    EXPECT_EQ(program_->standard_error().rfind("krivon: could not save a screenshot in /proc: ", 0),
              0u)
        << program_->standard_error();
    program_->keys({"Escape"});
    expect_clean_exit();
}

// On a full-HD screen with a window manager the frame is shown full screen, each pixel a 2 x 2
// block; Alt+Enter gives a 640 x 480 window (the picture alone) and back.
TEST_F(Desktop, FullScreenScalesByTwoAndAltEnterTogglesAWindow) {
    ASSERT_NO_FATAL_FAILURE(start(1920, 1080, true));
    const std::vector<uint8_t> frame = frame_after_keys({});
    const std::string readout = headless_shown_view();
    expect_screen(frame, 2, 320, 18, readout);

    program_->keys({"alt+Return"});
    Screenshot shot;
    Geometry g;
    wait_for_screen(server_->display(), 10, shot, [&](const Screenshot&) {
        g = program_->geometry();
        return g.width == 640 && g.height == 480;
    });
    EXPECT_EQ(g.width, 640);
    EXPECT_EQ(g.height, 480);
    ASSERT_TRUE(g.x >= 0 && g.y >= 0 && g.x + 640 <= 1920 && g.y + 480 <= 1080) << g.x << "," << g.y;
    wait_for_screen(server_->display(), 10, shot,
                    [&](const Screenshot& s) { return shows_frame(s, frame, 1, g.x, g.y, false); });
    EXPECT_TRUE(shows_frame(shot, frame, 1, g.x, g.y, false))
        << "the window shows the frame at its own size; screen saved as " << save(shot);

    program_->keys({"alt+Return"});
    expect_screen(frame, 2, 320, 18, readout);
    program_->keys({"Escape"});
    expect_clean_exit();
}

// The window asks to be kept at least as large as the picture, and a drag of its edge cannot make
// it smaller: below that rows of the grid would vanish.
TEST_F(Desktop, WindowIsNeverSmallerThanThePicture) {
    ASSERT_NO_FATAL_FAILURE(start(1280, 960, true));
    const std::vector<uint8_t> frame = frame_after_keys({});
    program_->keys({"alt+Return"});
    Screenshot shot;
    Geometry g;
    wait_for_screen(server_->display(), 10, shot, [&](const Screenshot&) {
        g = program_->geometry();
        return g.width == 640 && g.height == 480;
    });
    ASSERT_EQ(g.width, 640);
    const Geometry minimum = program_->minimum_size();
    EXPECT_EQ(minimum.width, 640);
    EXPECT_EQ(minimum.height, 480);
    program_->resize(300, 200);
    wait_for_screen(server_->display(), 3, shot, [&](const Screenshot&) {
        g = program_->geometry();
        return g.width < 640 || g.height < 480;
    });
    EXPECT_GE(g.width, 640);
    EXPECT_GE(g.height, 480);
    wait_for_screen(server_->display(), 10, shot,
                    [&](const Screenshot& s) { return shows_frame(s, frame, 1, g.x, g.y, false); });
    EXPECT_TRUE(shows_frame(shot, frame, 1, g.x, g.y, false)) << "screen saved as " << save(shot);
    program_->keys({"Escape"});
    expect_clean_exit();
}

// A window resized beyond what its pixels can carry (32767 x 32767, as large as X allows) is never
// painted at that size: full screen it waits for a size it can carry, as a window it is made as
// large as it can carry (16384 a side); the program carries on either way.
TEST_F(Desktop, AHugeWindowIsPaintedOnlyAtASizeItCanCarry) {
    ASSERT_NO_FATAL_FAILURE(start(720, 540));
    const std::vector<uint8_t> frame = frame_after_keys({});
    const int left = (720 - 640) / 2, top = (540 - 480) / 2;
    expect_screen(frame, 1, left, top, headless_shown_view());
    program_->resize(32767, 32767);
    program_->resize(720, 540);
    expect_screen(frame, 1, left, top, headless_shown_view());

    program_->keys({"alt+Return"});
    Screenshot shot;
    Geometry g;
    const auto wait_for_size = [&](int w, int h) {
        wait_for_screen(server_->display(), 10, shot, [&](const Screenshot&) {
            g = program_->geometry();
            return g.width == w && g.height == h;
        });
    };
    wait_for_size(640, 480);
    wait_for_screen(server_->display(), 10, shot,
                    [&](const Screenshot& s) { return shows_frame(s, frame, 1, g.x, g.y, false); });
    program_->resize(32767, 32767);
    wait_for_size(16384, 16384);
    EXPECT_EQ(g.width, 16384);
    EXPECT_EQ(g.height, 16384);
    program_->keys({"Escape"});
    // The Escape waits for the paint of the window's gigabyte of pixels that its new size began,
    // and the end gives that memory back: seconds on a loaded machine, more in a sanitized build.
    expect_clean_exit(60);
}

// Arguments: --help and --version answer and end, anything else is refused with status 2; no
// window opens in any case, with a display to open or without one.
TEST(CommandLine, AnswersWithoutAWindow) {
    XServer server(640, 480);
    ASSERT_TRUE(server.ok());
    const std::string dir = make_work_dir();
    ASSERT_FALSE(dir.empty());
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string output_starts, error;
    };
    const std::string usage = usage_line() + "\n";
    const Case cases[] = {
        {{"--save=" + dir + "/saved.png"}, 0, "", ""},
        {{"--help"}, 0, usage + "\nKrivon shows the graph", ""},
        {{"-h"}, 0, usage + "\nKrivon shows the graph", ""},
        {{"--version"}, 0, std::string("krivon ") + krivon_version + "\n", ""},
        {{"-V"}, 0, std::string("krivon ") + krivon_version + "\n", ""},
        {{"--bogus"}, 2, "", "krivon: unexpected argument '--bogus'\n" + usage},
        {{"file.txt"}, 2, "", "krivon: unexpected argument 'file.txt'\n" + usage},
        {{"--help", "more"}, 2, "", "krivon: unexpected argument 'more'\n" + usage},
        {{"a\x1b[2Jb"}, 2, "", "krivon: unexpected argument 'a\\x1b[2Jb'\n" + usage},
        {{"--view=5:-5"}, 2, "", "krivon: --view: the start 5 is not less than the end -5\n"},
        {{"--view=1:1"}, 2, "", "krivon: --view: the start 1 is not less than the end 1\n"},
        {{"--view=nan:1"}, 2, "", "krivon: --view: 'nan' is not a finite number\n"},
        {{"--view=1e30:2e30"}, 2, "", "krivon: --view: '1e30' lies beyond the view's limit, -2.6e+19 to 2.6e+19\n"},
        {{"--view=abc"}, 2, "", "krivon: --view: expected A:B, the two ends of x with a colon between\n"},
        {{"--view="}, 2, "", "krivon: --view: expected A:B, the two ends of x with a colon between\n"},
        {{"--view", "-1:a\x1b[2J"}, 2, "", "krivon: --view: 'a\\x1b[2J' is not a number\n"},
        {{"--view"}, 2, "", "krivon: unexpected argument '--view'\n" + usage},
    };
    for (const std::string& display : {server.display(), std::string()}) {
        for (const Case& c : cases) {
            std::vector<std::string> argv = {KRIVON_BINARY};
            argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
            const std::string name = c.arguments[0] + (display.empty() ? ", no display" : ", with a display");
            Process program(argv, {display.empty() ? "DISPLAY=" : "DISPLAY=" + display}, dir + "/out", dir + "/err");
            EXPECT_EQ(program.wait_exit(10), c.status) << name;
            const std::string output = text_of(dir + "/out"), error = text_of(dir + "/err");
            EXPECT_EQ(output.substr(0, c.output_starts.size()), c.output_starts) << name;
            if (c.status != 0) {
                EXPECT_EQ(output, "") << name;
            }
            EXPECT_EQ(error, c.error) << name;
        }
    }
}

// The frame the in-process run draws for these codes, each pointer_command_key among them taking the
// next of `commands`.
std::vector<uint8_t> frame_after(const std::vector<int>& codes, const std::vector<PointerCommand>& commands) {
    headless_set_pointer_commands(commands);
    std::vector<uint8_t> frame = frame_after_keys(codes);
    headless_set_pointer_commands({});
    return frame;
}

PointerCommand pointer_command(PointerCommand::Kind kind, double at, bool begins = false) {
    PointerCommand c;
    c.kind = kind;
    c.at = at;
    c.begins = begins;
    return c;
}

// The wheel over the picture: a notch away from the user zooms in by the keys' factor, towards the
// user out, about the picture column under the pointer (the window's middle: column 320, whose
// middle is 320.5).
TEST_F(Desktop, WheelNotchesZoomAboutThePointer) {
    using K = PointerCommand::Kind;
    const int p = pointer_command_key;
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    program_->wheel(true, 1);
    expect_screen(frame_after({p}, {pointer_command(K::zoom_in, 320.5)}));
    // A later notch, not one of the same flick (the program's clock reads a notch when it takes it in).
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    program_->wheel(false, 1);
    expect_screen(frame_after({p, p}, {pointer_command(K::zoom_in, 320.5), pointer_command(K::zoom_out, 320.5)}));
    program_->keys({"Escape"});
    expect_clean_exit();
}

// With the pointer over x = 3 of the initial view, a notch of the wheel keeps x = 3 under it: the
// title's new range puts 3 within one picture column of the pointer's.
TEST_F(Desktop, TheWheelKeepsTheXUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(start(1920, 1080));
    const PicturePlace place = place_screen(1920, 1080).picture;
    const double step = 10.0 / 639;
    const int column = static_cast<int>((3 + 5) / step);  // 511, whose x is 3 within a column
    program_->point(place.x + place.whole * column, place.y + place.h / 2);
    const std::string first = program_->title();
    program_->wheel_here(true, 1);
    std::string title;
    for (int i = 0; i < 100 && (title = program_->title()) == first; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    float start = 0, end = 0;
    ASSERT_EQ(std::sscanf(title.c_str() + title.find("x ") + 2, "%f to %f", &start, &end), 2) << title;
    EXPECT_NEAR(end - start, 6.0f, 1e-3) << "3/5 of the width: " << title;
    const double new_step = (double(end) - start) / 639;
    EXPECT_NEAR(start + (column + 0.5) * new_step, 3.0, 1.5 * new_step) << title;
    program_->keys({"Escape"});
    expect_clean_exit();
}

// The sideways wheel (X buttons 7 and 6, a trackpad's sideways scroll) pans, a notch a step.
TEST_F(Desktop, SidewaysWheelPans) {
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    program_->wheel_sideways(true, 1);
    expect_screen(frame_after_keys(codes_for({"Right"})));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // later notches, not one flick
    program_->wheel_sideways(false, 1);
    expect_screen(frame_after_keys(codes_for({"Right", "Left"})));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    program_->wheel_sideways(false, 1);
    expect_screen(frame_after_keys(codes_for({"Right", "Left", "Left"})));
    program_->keys({"Escape"});
    expect_clean_exit();
}

// A drag across the picture moves the graph with the hand: by exactly the pixels dragged times
// krok_x, however its moves fall into frames.
TEST_F(Desktop, DragsMoveTheGraphWithTheHand) {
    using K = PointerCommand::Kind;
    const int p = pointer_command_key;
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    program_->drag(100, 300);  // to the right: what lies to the left
    expect_screen(frame_after({p}, {pointer_command(K::drag, 300, true)}));
    program_->drag(400, -30);
    program_->drag(400, -50);
    expect_screen(frame_after({p, p, p}, {pointer_command(K::drag, 300, true), pointer_command(K::drag, -30, true),
                                          pointer_command(K::drag, -50, true)}));
    program_->keys({"Escape"});
    expect_clean_exit();
}

// A drag of 100 picture pixels shifts the title's range by 100 x krok_x of the frame it began on.
TEST_F(Desktop, AHundredPixelDragShiftsTheRangeByAHundredSteps) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string first = program_->title();
    program_->drag(200, -100);  // to the left: what lies to the right
    std::string title;
    for (int i = 0; i < 100 && (title = program_->title()) == first; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    title = program_->title();
    float start = 0, end = 0;
    ASSERT_EQ(std::sscanf(title.c_str() + title.find("x ") + 2, "%f to %f", &start, &end), 2) << title;
    const float krok_x = 10.0f / 639;
    EXPECT_EQ(start, static_cast<float>(-5 + 100 * static_cast<long double>(krok_x))) << title;
    EXPECT_EQ(end, static_cast<float>(5 + 100 * static_cast<long double>(krok_x))) << title;
    program_->keys({"Escape"});
    expect_clean_exit();
}

// A drag with the right button from the column of x = 1 to that of x = 2 shows about 1 to 2; so
// does one with Shift and the left button.
TEST_F(Desktop, ARightDragShowsTheIntervalItMarks) {
    ASSERT_NO_FATAL_FAILURE(start());
    const double step = 10.0 / 639;
    const int one = static_cast<int>(6 / step), two = static_cast<int>(7 / step);
    // The start view's title, once the first frame has given it; each drag starts from that view,
    // seen in the title, so that the title that changes next is the drag's and not Home's.
    const auto title_when = [&](const std::function<bool(const std::string&)>& done) {
        std::string title;
        for (int i = 0; i < 200 && !done(title = program_->title()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return title;
    };
    const std::string home = title_when([](const std::string& t) { return t.find(" x ") != std::string::npos; });
    for (const bool shift : {false, true}) {
        program_->keys({"Home"});
        ASSERT_EQ(title_when([&](const std::string& t) { return t == home; }), home);
        program_->drag(one, two - one, shift ? 1 : 3, shift);
        const std::string title = title_when([&](const std::string& t) { return t != home; });
        float start = 0, end = 0;
        ASSERT_EQ(std::sscanf(title.c_str() + title.find("x ") + 2, "%f to %f", &start, &end), 2) << title;
        EXPECT_NEAR(start, 1, 2 * step) << title << (shift ? " (Shift)" : "");
        EXPECT_NEAR(end, 2, 2 * step) << title << (shift ? " (Shift)" : "");
    }
    program_->keys({"Escape"});
    expect_clean_exit();
}

// = zooms in as + does; Backspace gives the views before the last three changes back in order.
TEST_F(Desktop, EqualsIsPlusAndBackspaceGoesBack) {
    ASSERT_NO_FATAL_FAILURE(start());
    program_->keys({"equal"});
    expect_screen(frame_after_keys(codes_for({"plus"})));
    program_->keys({"Right", "minus"});
    expect_screen(frame_after_keys(codes_for({"plus", "Right", "minus"})));
    program_->keys({"BackSpace"});
    expect_screen(frame_after_keys(codes_for({"plus", "Right"})));
    program_->keys({"BackSpace"});
    expect_screen(frame_after_keys(codes_for({"plus"})));
    program_->keys({"BackSpace"});
    expect_screen(frame_after_keys({}));
    program_->keys({"Escape"});
    expect_clean_exit();
}

// At the widest view a notch of minus cannot widen it: the band says so beside the readout, for a
// few seconds.
TEST_F(Desktop, TheBandSaysWhenALimitIsReached) {
    ASSERT_NO_FATAL_FAILURE(start(1920, 1080, false, {}, {}, {"--view=-2.6e19:2.6e19"}));
    run_with_keys(codes_for({"minus", "Escape"}), {}, XRange{-2.6e19f, 2.6e19f});
    const std::string readout = headless_shown_view();
    ASSERT_EQ(headless_shown_notes().notice, "the zoom-out limit: no view reaches beyond +-2.6e19");
    const PicturePlace place = place_screen(1920, 1080).picture;
    program_->keys({"minus"});
    Screenshot shot;
    const bool told = wait_for_screen(server_->display(), 10, shot, [&](const Screenshot& s) {
        return shows_band(s, place, readout, "the zoom-out limit: no view reaches beyond +-2.6e19");
    });
    EXPECT_TRUE(told) << "screen saved as " << save(shot);
    const bool gone = wait_for_screen(server_->display(), 10, shot, [&](const Screenshot& s) { return shows_band(s, place, readout); });
    EXPECT_TRUE(gone) << "screen saved as " << save(shot);
    program_->keys({"Escape"});
    expect_clean_exit();
}

// A screen too small for the rulers: the band alone under the picture. When the next frame's band
// is shorter (the notice gone with the view it belonged to), nothing of the longer one is left.
TEST_F(Desktop, AShorterBandLeavesNothingOfTheLongerOne) {
    ASSERT_NO_FATAL_FAILURE(start(700, 1000, false, {}, {}, {"--view=-2.6e19:2.6e19"}));
    run_with_keys(codes_for({"minus", "Escape"}), {}, XRange{-2.6e19f, 2.6e19f});
    const std::string widest = headless_shown_view();
    run_with_keys(codes_for({"minus", "plus", "Escape"}), {}, XRange{-2.6e19f, 2.6e19f});
    const std::string readout = headless_shown_view();
    const PicturePlace place = place_screen(700, 1000).picture;
    ASSERT_FALSE(place_screen(700, 1000).rulers);
    program_->keys({"minus"});
    Screenshot shot;
    const bool told = wait_for_screen(server_->display(), 10, shot, [&](const Screenshot& s) {
        return shows_band(s, place, widest, "the zoom-out limit: no view reaches beyond +-2.6e19");
    });
    EXPECT_TRUE(told) << "screen saved as " << save(shot);
    program_->keys({"plus"});
    const bool shorter = wait_for_screen(server_->display(), 10, shot, [&](const Screenshot& s) { return shows_band(s, place, readout); });
    EXPECT_TRUE(shorter) << "screen saved as " << save(shot);
    program_->keys({"Escape"});
    expect_clean_exit();
}

// A pointer over the picture: the band's second line reads the value there and both rulers mark
// it; the picture's pixels stay the frame's.
TEST_F(Desktop, ThePointerChangesTheBandNotThePicture) {
    ASSERT_NO_FATAL_FAILURE(start(1920, 1080));
    const std::vector<uint8_t> frame = frame_after_keys({});
    const std::string readout = headless_shown_view();
    expect_screen(frame, 2, 320, 18, readout);
    program_->point(320 + 2 * 100 + 1, 18 + 2 * 200 + 1);
    expected_pointer.pointer_column = 100;
    expected_pointer.pointer_row = 200;
    expected_pointer.pointer = pointer_text_at(100);
    EXPECT_EQ(expected_pointer.pointer.rfind("at x -3.43505", 0), 0u) << expected_pointer.pointer;
    expect_screen(frame, 2, 320, 18, readout);
    program_->keys({"Escape"});
    expect_clean_exit();
}

// A flick of the wheel, 30 notches at once, zooms at most twice, and Esc is answered at once.
TEST_F(Desktop, ABurstOfWheelNotchesZoomsAtMostTwice) {
    using K = PointerCommand::Kind;
    const int p = pointer_command_key;
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    program_->wheel(true, 30);
    const std::vector<uint8_t> once = frame_after({p}, {pointer_command(K::zoom_in, 320.5)});
    const std::vector<uint8_t> twice =
        frame_after({p, p}, {pointer_command(K::zoom_in, 320.5), pointer_command(K::zoom_in, 320.5)});
    Screenshot shot;
    wait_for_screen(server_->display(), 10, shot, [&](const Screenshot& s) { return shows_frame(s, once, 1, 0, 0); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // time for any further zoom to be drawn
    std::string error;
    ASSERT_TRUE(take_screenshot(server_->display(), shot, error)) << error;
    EXPECT_TRUE(shows_frame(shot, once, 1, 0, 0) || shows_frame(shot, twice, 1, 0, 0))
        << "after 30 notches the view is one or two zoom steps in; screen saved as " << save(shot);
    const auto asked = std::chrono::steady_clock::now();
    program_->keys({"Escape"});
    EXPECT_EQ(program_->process().wait_exit(5), 0) << "Esc after the burst";
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(), 5.0);
}

// F12 saves the frame as Print Screen does, also under a window manager that keeps Print Screen for
// its own tool (Debian's openbox configuration), into a pictures folder made for it.
TEST_F(Desktop, F12SavesTheFrameIntoAFolderMadeForIt) {
    ASSERT_NO_FATAL_FAILURE(start(640, 480, true, {"XDG_PICTURES_DIR=@WORK@/Pictures/new"}));
    const std::vector<uint8_t> frame = frame_after_keys({});
    expect_screen(frame);
    program_->keys({"F12"});
    ASSERT_NO_FATAL_FAILURE(expect_saved(work_dir_ + "/Pictures/new", frame));
    EXPECT_EQ(std::filesystem::status(work_dir_ + "/Pictures").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    program_->keys({"plus"});
    expect_screen(frame_after_keys(codes_for({"plus"})));  // F12 itself drew no frame of its own
    program_->keys({"Escape"});
    expect_clean_exit();
}

// Closed standard streams are opened on /dev/null at start: with standard error closed, the X
// connection used to take descriptor 2, and the first "saved as" line went into the X protocol,
// freezing the program. Every stream closed, one at a time and all together.
struct ClosedStreams {
    const char* name;
    Streams streams;
};

Streams closed(bool input, bool output, bool error) {
    Streams s;
    s.close_input = input, s.close_output = output, s.close_error = error;
    return s;
}

void PrintTo(const ClosedStreams& c, std::ostream* out) { *out << c.name; }

class DesktopClosedStreams : public Desktop, public ::testing::WithParamInterface<ClosedStreams> {};

TEST_P(DesktopClosedStreams, LeaveItResponsive) {
    const Streams& streams = GetParam().streams;
    ASSERT_NO_FATAL_FAILURE(start(640, 480, false, {"XDG_PICTURES_DIR=@WORK@"}, streams));
    expect_screen(frame_after_keys({}));
    program_->keys({"Print"});
    program_->keys({"plus"});
    expect_screen(frame_after_keys(codes_for({"plus"})));
    program_->keys({"Escape"});
    if (streams.close_output) {
        EXPECT_EQ(program_->process().wait_exit(10), 1) << "the closing text could not be written";
        if (!streams.close_error) {
            EXPECT_NE(program_->standard_error().find("could not write to standard output: it was closed"),
                      std::string::npos);
        }
    } else {
        expect_clean_exit();
    }
    size_t shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(work_dir_)) {
        shots += entry.path().filename().string().rfind("krivon-", 0) == 0;
    }
    EXPECT_EQ(shots, 1u) << "Print Screen saved the frame";
}

INSTANTIATE_TEST_SUITE_P(Streams, DesktopClosedStreams,
                         ::testing::Values(ClosedStreams{"input", closed(true, false, false)},
                                           ClosedStreams{"output", closed(false, true, false)},
                                           ClosedStreams{"error", closed(false, false, true)},
                                           ClosedStreams{"all", closed(true, true, true)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The closing text that cannot be written is a failure: status 1 and the reason on standard error.
struct FailingOutput {
    const char* name;
    Streams streams;
    const char* reason;
};

Streams to_full_disk() {
    Streams s;
    s.output_path = "/dev/full";
    return s;
}

Streams to_closed_pipe() {
    Streams s;
    s.output_to_closed_pipe = true;
    return s;
}

void PrintTo(const FailingOutput& c, std::ostream* out) { *out << c.name; }

class DesktopFailingOutput : public Desktop, public ::testing::WithParamInterface<FailingOutput> {};

TEST_P(DesktopFailingOutput, EndsWithStatusOne) {
    ASSERT_NO_FATAL_FAILURE(start(640, 480, false, {}, GetParam().streams));
    expect_screen(frame_after_keys({}));
    program_->keys({"Escape"});
    EXPECT_EQ(program_->process().wait_exit(10), 1);
    EXPECT_EQ(program_->standard_error(),
              std::string("krivon: could not write to standard output: ") + GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Output, DesktopFailingOutput,
                         ::testing::Values(FailingOutput{"full_disk", to_full_disk(), "No space left on device"},
                                           FailingOutput{"closed_pipe", to_closed_pipe(), "Broken pipe"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The test's X server answers every client, however often the last one leaves: a server that
// reset itself whenever that happened dropped the program under test now and then as it connected.
TEST(TestDisplay, AnswersEveryClientAsClientsComeAndGo) {
    XServer server(640, 480);
    ASSERT_TRUE(server.ok());
    int refused = 0;
    for (int i = 0; i < 200; ++i) refused += !server.accepts_a_client();
    EXPECT_EQ(refused, 0) << "connections refused out of 200";
}

// Once the test's window manager has started, it maps the next window at once: one that started
// up dropped the map requests of the first windows now and then, and SDL waited for them for good.
TEST(TestDisplay, WindowManagerMapsTheFirstWindowAfterItStarts) {
    int lost = 0;
    for (int round = 0; round < 12; ++round) {
        XServer server(640, 480);
        ASSERT_TRUE(server.ok());
        ASSERT_TRUE(server.start_window_manager());
        lost += !server.maps_a_new_window();
    }
    EXPECT_EQ(lost, 0) << "first windows never mapped, out of 12";
}

// A display that accepts the connection and never answers: start-up ends after the time-out, or at
// once on SIGTERM or SIGINT, with "gr. error" and status 1.
class SilentDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir("/tmp/.X11-unix", 01777);
        for (int n = 600; n < 700 && display_.empty(); ++n) {
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
            if (access(path.c_str(), F_OK) == 0) continue;
            listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
            if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 8) == 0 &&
                chmod(path.c_str(), 0777) == 0) {  // open to every user, as an X server's socket is
                display_ = ":" + std::to_string(n);
                path_ = path;
            } else {
                close(listener_);
                listener_ = -1;
            }
        }
        ASSERT_FALSE(display_.empty()) << "no free display number for the silent server";
        work_dir_ = make_work_dir();
        ASSERT_FALSE(work_dir_.empty());
    }
    void TearDown() override {
        if (listener_ >= 0) close(listener_);  // the connections waiting in its queue, never accepted
        if (!path_.empty()) unlink(path_.c_str());
    }
    Process start_program() {
        return Process({KRIVON_BINARY}, {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11"}, work_dir_ + "/out",
                       work_dir_ + "/err");
    }
    std::string file(const std::string& name) { return text_of(work_dir_ + "/" + name); }

    int listener_ = -1;
    std::string display_, path_, work_dir_;
};

TEST_F(SilentDisplay, IsGrErrorAfterTheTimeOut) {
    const auto start = std::chrono::steady_clock::now();
    Process program = start_program();
    const int status = program.wait_exit(30);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(status, 1);
    EXPECT_GE(seconds, 9.5);
    EXPECT_LE(seconds, 20.0);
    EXPECT_EQ(file("out"), "gr. error\n");
    EXPECT_EQ(file("err"), "krivon: display \"" + display_ + "\" did not answer for 10 s\n");
}

class SilentDisplaySignals : public SilentDisplay, public ::testing::WithParamInterface<int> {};

TEST_P(SilentDisplaySignals, EndStartUpAtOnce) {
    Process program = start_program();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(program.running());
    program.signal(GetParam());
    EXPECT_EQ(program.wait_exit(2), 1);
    EXPECT_EQ(file("out"), "gr. error\n");
    EXPECT_EQ(file("err"), std::string("krivon: start-up ended by SIG") + sigabbrev_np(GetParam()) + "\n");
}

// The start-up's bound needs no thread of its own, so that it holds where none can be made: the
// program waits for a silent display on its one thread, and still ends at once on SIGINT.
TEST_F(SilentDisplay, IsWaitedForOnOneThread) {
    Process program = start_program();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(program.running());
    size_t threads = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(program.pid()) + "/task")) {
        ++threads;
    }
    EXPECT_EQ(threads, 1u);
    program.signal(SIGINT);
    EXPECT_EQ(program.wait_exit(2), 1);
    EXPECT_EQ(file("out"), "gr. error\n");
}

// Where no thread can be made (RLIMIT_NPROC reached), start-up is bounded all the same: SIGINT
// still ends it at once. Root is not held to the limit, so root runs the program as nobody.
TEST_F(SilentDisplay, IsBoundedWhereNoThreadCanBeMade) {
    // A copy that every user may run, whatever the folders above the build allow.
    const std::string binary = work_dir_ + "/krivon";
    std::filesystem::copy_file(KRIVON_BINARY, binary);
    // The viewer beside it, which krivon becomes.
    std::filesystem::copy_file(std::filesystem::path(KRIVON_BINARY).parent_path() / "krivon-viewer", work_dir_ + "/krivon-viewer");
    chmod(work_dir_.c_str(), 0755);
    std::vector<std::string> argv = {"prlimit", "--nproc=1", binary};
    if (geteuid() == 0) argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    Process program(argv, {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11"}, work_dir_ + "/out", work_dir_ + "/err");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(program.running()) << file("err");
    program.signal(SIGINT);
    EXPECT_EQ(program.wait_exit(2), 1);
    EXPECT_EQ(file("out"), "gr. error\n");
    EXPECT_EQ(file("err"), "krivon: start-up ended by SIGINT\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, SilentDisplaySignals, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A stopped X server: it accepts connections in the kernel's queue, and answers none.
TEST(StoppedDisplay, IsGrErrorAfterTheTimeOut) {
    XServer server(640, 480);
    ASSERT_TRUE(server.ok());
    server.signal(SIGSTOP);
    const std::string dir = make_work_dir();
    ASSERT_FALSE(dir.empty());
    Process program({KRIVON_BINARY}, {"DISPLAY=" + server.display()}, dir + "/out", dir + "/err");
    EXPECT_EQ(program.wait_exit(30), 1);
    server.signal(SIGCONT);
    EXPECT_EQ(text_of(dir + "/out"), "gr. error\n");
}

// A display across a slow link answers every request, only late: the start-up may take longer than
// the bound on silence, as long as the display keeps answering. (A bound on the whole start-up
// ended it after 10 s.)
TEST(SlowDisplay, GetsTheWindowHoweverLongTheStartUpTakes) {
    XServer server(640, 480);
    ASSERT_TRUE(server.ok());
    RelayDisplay relay(server.display());
    ASSERT_TRUE(relay.ok());
    relay.pause_before(0, 6000);  // the answer to the connection
    relay.pause_before(4, 6000);  // and a later one
    const std::string dir = make_work_dir();
    ASSERT_FALSE(dir.empty());
    ProgramWindow program(server.display(), KRIVON_BINARY, dir, {"DISPLAY=" + relay.display()});
    ASSERT_TRUE(program.ok()) << program.error();
    program.keys({"Escape"});
    EXPECT_EQ(program.process().wait_exit(10), 0);
}

// Time the program spends stopped (SIGSTOP, or SIGTSTP at a terminal) in the middle of its
// start-up is not time the display kept silent.
TEST(SlowDisplay, StoppedTimeDoesNotCountAsSilence) {
    XServer server(640, 480);
    ASSERT_TRUE(server.ok());
    RelayDisplay relay(server.display());
    ASSERT_TRUE(relay.ok());
    relay.hold(true);
    const std::string dir = make_work_dir();
    ASSERT_FALSE(dir.empty());
    std::thread stop_and_continue([&relay] {
        // A loaded machine (a sanitizer build, every core busy) may take seconds to get this far.
        for (int i = 0; i < 3000 && relay.client_pid() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const pid_t pid = relay.client_pid();
        if (pid > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the start-up waits for its first answer
            kill(pid, SIGSTOP);
            std::this_thread::sleep_for(std::chrono::milliseconds(11500));  // longer than the 10 s of silence allowed
            kill(pid, SIGCONT);
        }
        relay.hold(false);
    });
    // The wait for the window starts with the program, so it holds the 11.8 s the program is held
    // and stopped as well as the start-up itself: 20 s left only 8 for the start-up on a loaded
    // machine.
    ProgramWindow program(server.display(), KRIVON_BINARY, dir, {"DISPLAY=" + relay.display()}, {}, {}, 45);
    stop_and_continue.join();
    ASSERT_TRUE(program.ok()) << program.error();
    program.keys({"Escape"});
    EXPECT_EQ(program.process().wait_exit(10), 0);
}

// Window pixels SDL cannot make, nor a renderer: "gr. error", and SDL's reasons on standard error
// (read before SDL is shut down, which clears them).
TEST(NoWindow, IsGrErrorWithSdlsReason) {
    XServer server(640, 480);
    ASSERT_TRUE(server.ok());
    const std::string dir = make_work_dir();
    ASSERT_FALSE(dir.empty());
    // The sanitizers' runtime must come first among the libraries, unless told otherwise.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
    Process program({KRIVON_BINARY},
                    {"DISPLAY=" + server.display(), "LD_PRELOAD=" KRIVON_NO_WINDOW_PIXELS, "ASAN_OPTIONS=" + asan_options,
                     "KRIVON_TEST_NO_RENDERER=1"},
                    dir + "/out", dir + "/err");
    EXPECT_EQ(program.wait_exit(15), 1);
    EXPECT_EQ(text_of(dir + "/out"), "gr. error\n");
    EXPECT_EQ(text_of(dir + "/err"),
              "krivon: no window: no window pixels for this test; no renderer either: no renderer for this test\n");
}

// A window without pixels of its own (as SDL's Wayland driver gives): its pixels go to the screen
// through a renderer, the frame exact, and keys and Esc work as ever.
TEST(NoWindowPixels, TheFrameIsShownThroughARenderer) {
    XServer server(640, 480);
    ASSERT_TRUE(server.ok());
    const std::string dir = make_work_dir();
    ASSERT_FALSE(dir.empty());
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
    ProgramWindow program(server.display(), KRIVON_BINARY, dir,
                          {"DISPLAY=" + server.display(), "LD_PRELOAD=" KRIVON_NO_WINDOW_PIXELS, "ASAN_OPTIONS=" + asan_options});
    ASSERT_TRUE(program.ok()) << program.error() << program.standard_error();
    Screenshot shot;
    for (const std::vector<std::string>& typed : {std::vector<std::string>{}, std::vector<std::string>{"plus", "Left"}}) {
        program.keys(typed);
        const std::vector<uint8_t> frame = frame_after_keys(codes_for(typed));
        wait_for_screen(server.display(), 20, shot, [&](const Screenshot& s) { return shows_frame(s, frame, 1, 0, 0, false); });
        EXPECT_TRUE(shows_frame(shot, frame, 1, 0, 0, false)) << program.standard_error();
    }
    program.keys({"Escape"});
    EXPECT_EQ(program.process().wait_exit(15), 0) << program.standard_error();
    EXPECT_EQ(program.standard_output(), closing_text);
}

// Every video driver this SDL knows but those that show a window or a screen: "gr. error", and a
// line on standard error that names the driver, even with a display to open.
TEST(VideoDrivers, ThatShowNothingAreGrError) {
    XServer server(640, 480);
    ASSERT_TRUE(server.ok());
    const std::string dir = make_work_dir();
    ASSERT_FALSE(dir.empty());
    int tried = 0;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string name = SDL_GetVideoDriver(i);
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "x11" || lower == "wayland" || lower == "kmsdrm") continue;
        ++tried;
        Process program({KRIVON_BINARY}, {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=" + name}, dir + "/out",
                        dir + "/err");
        EXPECT_EQ(program.wait_exit(15), 1) << name;
        EXPECT_EQ(text_of(dir + "/out"), "gr. error\n") << name;
        const std::string reason = text_of(dir + "/err");
        EXPECT_EQ(reason, "krivon: SDL_VIDEODRIVER=" + name + " draws nothing you can see\n") << name;
    }
    EXPECT_GT(tried, 0);
    // A name SDL does not know is no display either.
    Process unknown({KRIVON_BINARY}, {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=evdev"}, dir + "/out",
                    dir + "/err");
    EXPECT_EQ(unknown.wait_exit(15), 1);
}

// The window's title names the view of the frame on the screen.
TEST_F(Desktop, TitleNamesTheView) {
    ASSERT_NO_FATAL_FAILURE(start());
    expect_screen(frame_after_keys({}));
    EXPECT_EQ(program_->icon_size(), "256, 256") << "the icon follows the first frame";
    EXPECT_EQ(program_->title(), std::string(krivon_title) + " \u2014 x -5 to 5, y -5.98266 to 5.9932766");
    program_->keys({"plus", "Left"});
    expect_screen(frame_after_keys(codes_for({"plus", "Left"})));
    EXPECT_EQ(program_->title(), std::string(krivon_title) + " \u2014 " + headless_shown_view());
    program_->keys({"Escape"});
    expect_clean_exit();
}

// Home, on the main keys or the keypad, goes back to the first frame from wherever the keys led.
TEST_F(Desktop, HomeGivesTheFirstFrameAgain) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<uint8_t> first = frame_after_keys({});
    expect_screen(first);
    for (const char* home : {"Home", "KP_Home"}) {
        program_->keys({"plus", "plus", "Left", "minus", "Right", "Right"});
        expect_screen(frame_after_keys(codes_for({"plus", "plus", "Left", "minus", "Right", "Right"})));
        program_->keys({home});
        expect_screen(first);
    }
    program_->keys({"Escape"});
    expect_clean_exit();
}

// The x numbers of a walk's readout, given to --view, start at the frame the walk ended on, and
// Home comes back to it.
TEST_F(Desktop, ViewOptionStartsAtTheReadoutsView) {
    const std::vector<uint8_t> walked = frame_after_keys(codes_for({"minus", "minus", "Right", "plus", "plus", "plus", "Left"}));
    const std::string readout = headless_shown_view();
    const std::string view = view_argument_of(readout);
    ASSERT_NO_FATAL_FAILURE(start(640, 480, false, {}, {}, {"--view=" + view}));
    expect_screen(walked);
    EXPECT_EQ(program_->title(), std::string(krivon_title) + " \u2014 " + readout);
    program_->keys({"plus", "Home"});
    expect_screen(walked);
    program_->keys({"Escape"});
    expect_clean_exit();
}

struct BandCase {
    std::string name;
    int width, height;
    bool window_manager;
    bool text_expected;
};

class DesktopBand : public Desktop, public ::testing::WithParamInterface<BandCase> {};

// The readout in the band around the picture where the screen leaves room for it; the picture's
// own pixels stay the frame's.
TEST_P(DesktopBand, ShowsTheReadoutAroundAnUntouchedPicture) {
    const BandCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(c.width, c.height, c.window_manager));
    program_->keys({"plus", "Left"});
    const std::vector<uint8_t> frame = frame_after_keys(codes_for({"plus", "Left"}));
    const std::string readout = headless_shown_view();
    const PicturePlace place = place_screen(c.width, c.height).picture;
    Screenshot shot;
    wait_for_screen(server_->display(), 10, shot, [&](const Screenshot& s) {
        return s.width == c.width && shows_band(s, place, readout) &&
               (place.whole == 0 || shows_frame(s, frame, place.whole, place.x, place.y, true, readout));
    });
    const ::testing::AssertionResult band = shows_band(shot, place, readout);
    EXPECT_TRUE(band) << "screen saved as " << save(shot);
    EXPECT_EQ(std::string(band.message()) != "0 pixels of text around the picture", c.text_expected) << band.message();
    if (place.whole > 0) {
        EXPECT_TRUE(shows_frame(shot, frame, place.whole, place.x, place.y, true, readout)) << "screen saved as " << save(shot);
    }
    program_->keys({"Escape"});
    expect_clean_exit();
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopBand,
                         ::testing::Values(BandCase{"full_hd", 1920, 1080, false, true},
                                           BandCase{"full_hd_window_manager", 1920, 1080, true, true},
                                           BandCase{"laptop_window_manager", 1366, 768, true, true},
                                           BandCase{"picture_size", 640, 480, false, false},
                                           BandCase{"twice_the_picture", 1280, 960, true, true}),
                         [](const auto& info) { return info.param.name; });

// After F12 the band says where the frame was saved, for a few seconds, then only the readout.
TEST_F(Desktop, TheBandSaysWhereTheFrameWasSaved) {
    ASSERT_NO_FATAL_FAILURE(start(1920, 1080, false, {"XDG_PICTURES_DIR=@WORK@"}));
    const std::vector<uint8_t> frame = frame_after_keys({});
    const std::string readout = headless_shown_view();
    const PicturePlace place = place_screen(1920, 1080).picture;
    expect_screen(frame, place.whole, place.x, place.y, readout);
    program_->keys({"F12"});
    ASSERT_NO_FATAL_FAILURE(expect_saved(work_dir_, frame));
    const std::string report = program_->standard_error();
    const std::string path = report.substr(report.find(work_dir_), report.find('\n') - report.find(work_dir_));
    std::vector<PngText> texts;
    ASSERT_TRUE(read_png_texts(path, texts).ok()) << path;
    std::map<std::string, std::string> chunks;
    for (const PngText& t : texts) chunks[t.key] = t.text;
    EXPECT_EQ(chunks["Title"], krivon_title);
    EXPECT_EQ(chunks["Description"], readout) << "the saved picture names its view";
    EXPECT_EQ(chunks["Software"], std::string("krivon ") + krivon_version);
    EXPECT_EQ(chunks.count("Creation Time"), 1u);
    Screenshot shot;
    const bool told = wait_for_screen(server_->display(), 10, shot,
                                      [&](const Screenshot& s) { return shows_band(s, place, readout, "saved as " + path); });
    EXPECT_TRUE(told) << "screen saved as " << save(shot);
    // The message leaves after about four seconds.
    const bool gone = wait_for_screen(server_->display(), 10, shot, [&](const Screenshot& s) { return shows_band(s, place, readout); });
    EXPECT_TRUE(gone) << "screen saved as " << save(shot);
    program_->keys({"Escape"});
    expect_clean_exit();
}

// Shift+F12 saves the report picture: the frame with its rulers and readout, at twice its size.
TEST_F(Desktop, ShiftF12SavesTheReportPicture) {
    ASSERT_NO_FATAL_FAILURE(start(1920, 1080, false, {"XDG_PICTURES_DIR=@WORK@"}));
    const PicturePlace place = place_screen(1920, 1080).picture;
    const std::vector<uint8_t> frame = frame_after_keys(keys("minus"));
    program_->keys({"minus"});
    expect_screen(frame, place.whole, place.x, place.y, headless_shown_view());
    program_->keys({"shift+F12"});
    std::string report;
    for (int i = 0; i < 100 && report.empty(); ++i) {
        report = program_->standard_error();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string prefix = "krivon: screenshot saved as " + work_dir_ + "/krivon-";
    ASSERT_EQ(report.rfind(prefix, 0), 0u) << report;
    const std::string path = report.substr(report.find(work_dir_), report.find('\n') - report.find(work_dir_));
    IndexedImage saved;
    ASSERT_TRUE(read_palette_png(path, saved).ok()) << path;
    draw_view_frame(repeated(zoom_out, initial_view, 1));
    AroundPicture around;
    around.rulers = frame_rulers();
    around.readout = view_readout();
    const ReportPicture expected = report_picture(frame.data(), around, report_scale);
    EXPECT_EQ(saved.width, expected.width);
    EXPECT_EQ(saved.height, expected.height);
    EXPECT_TRUE(saved.pixels == expected.pixels) << path;
    program_->keys({"Escape"});
    expect_clean_exit();
}

// c and Ctrl+C put the view as a command on the clipboard, and the band says so; nothing else of
// the frame changes.
TEST_F(Desktop, CAndCtrlCCopyTheViewToTheClipboard) {
    ASSERT_NO_FATAL_FAILURE(start(1920, 1080));
    const PicturePlace place = place_screen(1920, 1080).picture;
    const auto clipboard = [&](const std::string& expected) {
        std::string text;
        for (int i = 0; i < 100 && text != expected; ++i) {
            text = run_tool({"xclip", "-o", "-selection", "clipboard"}, server_->display(), 5).out;
            if (text != expected) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return text;
    };
    program_->keys({"plus"});
    const std::vector<uint8_t> zoomed = frame_after_keys(keys("plus"));
    const std::string readout = headless_shown_view();
    expect_screen(zoomed, place.whole, place.x, place.y, readout);
    program_->keys({"c"});
    EXPECT_EQ(clipboard("krivon --view=-3:3"), "krivon --view=-3:3");
    Screenshot shot;
    EXPECT_TRUE(wait_for_screen(server_->display(), 10, shot, [&](const Screenshot& s) {
        return shows_band(s, place, readout, "copied") && shows_frame(s, zoomed, place.whole, place.x, place.y, false);
    })) << "screen saved as " << save(shot);
    program_->keys({"Left", "ctrl+c"});
    EXPECT_EQ(clipboard("krivon --view=-4.2:1.8"), "krivon --view=-4.2:1.8");
    program_->keys({"Escape"});
    expect_clean_exit();
}

// ? shows the keys right of the picture; the next key hides them and does what it does.
TEST_F(Desktop, QuestionMarkShowsTheKeysUntilTheNextKey) {
    ASSERT_NO_FATAL_FAILURE(start(1920, 1080));
    const PicturePlace place = place_screen(1920, 1080).picture;
    const std::vector<uint8_t> initial = frame_after_keys({});
    const std::string readout = headless_shown_view();
    expect_screen(initial, place.whole, place.x, place.y, readout);
    program_->keys({"question"});
    Screenshot shot;
    EXPECT_TRUE(wait_for_screen(server_->display(), 10, shot, [&](const Screenshot& s) {
        return shows_band(s, place, readout, "", help_lines());
    })) << "screen saved as " << save(shot);
    EXPECT_FALSE(help_text(1920, 1080, place, help_lines()).lines.empty()) << "the screen has room for the keys";
    program_->keys({"plus"});
    const std::vector<uint8_t> zoomed = frame_after_keys(keys("plus"));
    expect_screen(zoomed, place.whole, place.x, place.y, headless_shown_view());
    program_->keys({"Escape"});
    expect_clean_exit();
}

}  // namespace
