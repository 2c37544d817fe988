#include "test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "commands.h"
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
    reset_view_state();
    draw_view_frame({start, end});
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
    return run_with_keys(codes + std::vector<int>{esc_key}).last_frame;
}

std::vector<int> keys(const std::string& name, int times) {
    std::vector<int> one;
    const Command* command = command_named(name);
    if (command && command->codes[0].first >= 0) {
        one = {command->codes[0].first};
        if (command->codes[0].second >= 0) one.push_back(command->codes[0].second);
    }
    if (one.empty()) ADD_FAILURE() << "no key named " << name;
    std::vector<int> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
}

std::vector<GoldenCase> golden_cases() {
    std::vector<GoldenCase> cases = {{"initial", {}}};
    for (int n : {1, 5, 12, 13, 28, 40}) cases.push_back({"zoom_out_" + std::to_string(n), keys("minus", n)});
    cases.push_back({"zoom_out_limit", keys("minus", runs_until_it_stops(zoom_out))});
    for (int n : {30, 56, 67, 80}) cases.push_back({"zoom_in_" + std::to_string(n), keys("plus", n)});
    // From 57 presses the step in single precision underflows and is taken again from the range's
    // ends: each of these frames differs from the others (the curve's end, the x axis's row).
    for (int n = 58; n <= 66; ++n) cases.push_back({"zoom_in_" + std::to_string(n), keys("plus", n)});
    cases.push_back({"pan_right_40", keys("right", 40)});
    cases.push_back({"pan_right_40_zoom_in_30", keys("right", 40) + keys("plus", 30)});
    cases.push_back({"above_zero", keys("right", 9) + keys("plus", 3)});  // x from 16.92 to 19.08
    return cases;
}

std::string view_argument_of(const std::string& readout) {
    const size_t to = readout.find(" to "), comma = readout.find(',');
    if (readout.rfind("x ", 0) != 0 || to == std::string::npos || comma == std::string::npos || comma < to) {
        ADD_FAILURE() << "not a readout: " << readout;
        return "";
    }
    return readout.substr(2, to - 2) + ":" + readout.substr(to + 4, comma - to - 4);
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
        if (const Status written = write_png(golden, {frame.data(), SURFACE_WIDTH, SURFACE_HEIGHT}, WhenTaken::replace);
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
    PixelChecks checks(frame, name);
    for (size_t i = 0; i < frame.size(); ++i) {
        checks.expect(static_cast<int>(i % SURFACE_WIDTH), static_cast<int>(i / SURFACE_WIDTH), expected.pixels[i]);
    }
    ::testing::AssertionResult result = checks.result();
    if (result) return result;
    return result << "\n  compared with " << golden
                  << "\n  if the change is intended, rewrite this image alone and look at it: " << update_command();
}

const char* colour_name(uint8_t index) {
    static const char* const names[] = {"BLACK",    "BLUE",      "GREEN",      "CYAN",      "RED",      "MAGENTA",
                                        "BROWN",    "LIGHTGRAY", "DARKGRAY",   "LIGHTBLUE", "LIGHTGREEN",
                                        "LIGHTCYAN", "LIGHTRED", "LIGHTMAGENTA", "YELLOW",  "WHITE"};
    return index < 16 ? names[index] : "beyond the palette";
}

PixelChecks::PixelChecks(const std::vector<uint8_t>& frame, std::string name) : frame_(frame), name_(std::move(name)) {}

void PixelChecks::check(int x, int y, uint8_t colour, bool equal) {
    ++checked_;
    const uint8_t actual = frame_[static_cast<size_t>(y) * SURFACE_WIDTH + static_cast<size_t>(x)];
    if ((actual == colour) == equal) return;
    if (wrong_.size() < 5) {
        first_ << "\n    (" << x << ", " << y << ") is " << colour_name(actual) << (equal ? " instead of " : ", not ")
               << colour_name(colour);
    }
    wrong_.push_back(static_cast<size_t>(y) * SURFACE_WIDTH + static_cast<size_t>(x));
}

::testing::AssertionResult PixelChecks::result() const {
    if (wrong_.empty()) return ::testing::AssertionSuccess();
    // The frame dimmed (dark grey where it is not black), the wrong pixels in light magenta.
    std::vector<uint8_t> diff(frame_.size());
    for (size_t i = 0; i < frame_.size(); ++i) diff[i] = frame_[i] ? DARKGRAY : BLACK;
    for (const size_t i : wrong_) diff[i] = LIGHTMAGENTA;
    const std::string actual_path = name_ + "_actual.png", diff_path = name_ + "_diff.png";
    write_png(actual_path, {frame_.data(), SURFACE_WIDTH, SURFACE_HEIGHT}, WhenTaken::replace);
    write_png(diff_path, {diff.data(), SURFACE_WIDTH, SURFACE_HEIGHT}, WhenTaken::replace);
    return ::testing::AssertionFailure() << name_ << ": " << wrong_.size() << " of " << checked_
                                         << " pixels checked are wrong, first:" << first_.str()
                                         << "\n  actual frame: " << actual_path << "\n  wrong pixels: " << diff_path;
}

FullPipe::FullPipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    read_end = ends[0];
    write_end = ends[1];
    const std::string block(4096, '#');
    while (write(write_end, block.data(), block.size()) > 0) {
    }
    while (write(write_end, "#", 1) > 0) {
    }
    fcntl(write_end, F_SETFL, 0);
}

FullPipe::~FullPipe() {
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
}
