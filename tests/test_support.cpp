#include "test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "fit.h"
#include "key_codes.h"
#include "font8x8.h"
#include "frame.h"
#include "graphics.h"
#include "headless_display.h"
#include "png_file.h"
#include "view_commands.h"
#include "view_state.h"
#include "viewer.h"

void reset_view_state() {
    x_start = x_end = x_vzd = krok_x = 0;
    y_start = y_end = y_vzd = krok_y = 0;
}

void draw_view(float start, float end) {
    int16_t gd = DETECT, gm = 0;
    initgraph(&gd, &gm, "");
    reset_view_state();
    x_start = start;
    x_end = end;
    fit_view();
    draw_krivon();
}

std::vector<uint8_t> screen_now() {
    const uint8_t* p = surface_pixels();
    return std::vector<uint8_t>(p, p + SURFACE_WIDTH * SURFACE_HEIGHT);
}

namespace {

// Standard output sent into a pipe while it lives; a thread drains the pipe so that no amount of
// output can block the program.
class CapturedStdout {
public:
    CapturedStdout() {
        std::fflush(stdout);
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
        saved_ = dup(STDOUT_FILENO);
        dup2(ends[1], STDOUT_FILENO);
        close(ends[1]);
        reader_ = std::thread([this, in = ends[0]] {
            char buffer[4096];
            for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;) text_.append(buffer, static_cast<size_t>(n));
            close(in);
        });
    }

    // Restores standard output and returns what was written to it.
    std::string finish() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);  // closes the pipe's last write end: the reader sees its end
        close(saved_);
        reader_.join();
        return text_;
    }

private:
    int saved_ = -1;
    std::thread reader_;
    std::string text_;
};

}  // namespace

ScriptedRun run_with_keys(const std::vector<int>& codes, const KeyWaitObserver& observer, XRange start) {
    ScriptedRun run;
    reset_view_state();
    headless_set_keys(codes);
    headless_on_key_wait([&run, &observer](const uint8_t* pixels) {
        if (observer) observer(pixels);
        run.last_frame.assign(pixels, pixels + SURFACE_WIDTH * SURFACE_HEIGHT);
    });
    CapturedStdout captured;
    run.status = krivon_main(start);
    run.output = captured.finish();
    headless_on_key_wait(nullptr);
    run.key_waits = headless_key_waits();
    run.keys_ran_out = headless_keys_ran_out();
    return run;
}

std::vector<uint8_t> frame_after_keys(const std::vector<int>& codes) {
    return run_with_keys(codes + std::vector<int>{27}).last_frame;
}

std::vector<int> keys(const std::string& name, int times) {
    std::vector<int> one;
    if (name == "plus") one = {'+'};
    if (name == "minus") one = {'-'};
    if (name == "home") one = {no_character_key, home_scan_code};
    if (name == "left") one = {0, 75};
    if (name == "right") one = {0, 77};
    if (one.empty()) ADD_FAILURE() << "no key named " << name;
    std::vector<int> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TextPixels text_pixels(const std::vector<uint8_t>& frame, const std::string& text, int x0, int y0, int colour) {
    TextPixels counted;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = font8x8_glyph(text[i]);
        for (int r = 0; r < FONT_CELL; ++r)
            for (int c = 0; c < FONT_CELL; ++c) {
                const int x = x0 + FONT_CELL * static_cast<int>(i) + c, y = y0 + r;
                if (!(glyph[r] & (0x80 >> c)) || x < 0 || x >= SURFACE_WIDTH || y < 0 || y >= SURFACE_HEIGHT) continue;
                ++counted.on_screen;
                counted.matching += frame[static_cast<size_t>(y * SURFACE_WIDTH + x)] == colour;
            }
    }
    return counted;
}

namespace {

// The command that runs the current test alone with KRIVON_UPDATE_GOLDEN=1.
std::string update_command() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string program = n > 0 ? std::string(exe, static_cast<size_t>(n)) : "build/tests/krivon_tests";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = test ? std::string(test->test_suite_name()) + "." + test->name() : "*Golden*";
    return "KRIVON_UPDATE_GOLDEN=1 " + program + " --gtest_filter='" + filter + "'";
}

}  // namespace

::testing::AssertionResult matches_golden(const std::vector<uint8_t>& frame, const std::string& name) {
    const std::string golden = std::string(KRIVON_GOLDEN_DIR) + "/" + name + ".png";
    if (frame.size() != size_t{SURFACE_WIDTH} * SURFACE_HEIGHT) {
        return ::testing::AssertionFailure() << "no frame was shown";
    }
    const char* update = std::getenv("KRIVON_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        if (const Status written = write_palette_png(golden, frame.data(), SURFACE_WIDTH, SURFACE_HEIGHT, WhenTaken::replace);
            !written.ok()) {
            return ::testing::AssertionFailure() << "cannot write " << golden << ": " << written.reason;
        }
        std::cout << "KRIVON_UPDATE_GOLDEN: wrote " << golden << "\n";
        return ::testing::AssertionSuccess();
    }
    IndexedImage expected;
    if (const Status read = read_palette_png(golden, expected); !read.ok()) {
        return ::testing::AssertionFailure() << "cannot read " << golden << ": " << read.reason
                                             << " (KRIVON_UPDATE_GOLDEN=1 writes it from the current frame)";
    }
    if (expected.width != SURFACE_WIDTH || expected.height != SURFACE_HEIGHT) {
        return ::testing::AssertionFailure() << golden << " is " << expected.width << " x " << expected.height;
    }
    std::ostringstream first;
    std::vector<uint8_t> diff(frame.size());
    size_t differing = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        const bool same = frame[i] == expected.pixels[i];
        diff[i] = same ? (frame[i] ? DARKGRAY : BLACK) : LIGHTMAGENTA;
        if (same) continue;
        if (differing < 5) {
            first << " (" << i % SURFACE_WIDTH << ", " << i / SURFACE_WIDTH << "): " << int(frame[i]) << " instead of "
                  << int(expected.pixels[i]) << ";";
        }
        ++differing;
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const std::string actual_path = name + "_actual.png", diff_path = name + "_diff.png";
    write_palette_png(actual_path, frame.data(), SURFACE_WIDTH, SURFACE_HEIGHT, WhenTaken::replace);
    write_palette_png(diff_path, diff.data(), SURFACE_WIDTH, SURFACE_HEIGHT, WhenTaken::replace);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << golden << ", first:" << first.str()
                                         << "\n  actual frame: " << actual_path << "\n  differences: " << diff_path
                                         << "\n  if the change is intended, rewrite this image alone and look at it: "
                                         << update_command();
}

int presses_until_it_stops(void (*command)()) {
    reset_view_state();
    x_start = -5.0f;
    x_end = 5.0f;
    for (int presses = 0;; ++presses) {
        const float start = x_start, end = x_end;
        fit_view();
        command();
        if (x_start == start && x_end == end) return presses;
    }
}
