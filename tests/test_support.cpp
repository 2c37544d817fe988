#include "test_support.h"

#include <cstdlib>
#include <sstream>

#include "fit.h"
#include "frame.h"
#include "graphics.h"
#include "headless_display.h"
#include "png_file.h"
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

ScriptedRun run_with_keys(const std::vector<int>& codes) {
    ScriptedRun run;
    reset_view_state();
    headless_set_keys(codes);
    headless_on_key_wait([&run](const uint8_t* pixels) {
        run.last_frame.assign(pixels, pixels + SURFACE_WIDTH * SURFACE_HEIGHT);
    });
    ::testing::internal::CaptureStdout();
    run.status = krivon_main();
    run.output = ::testing::internal::GetCapturedStdout();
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

::testing::AssertionResult matches_golden(const std::vector<uint8_t>& frame, const std::string& name) {
    const std::string golden = std::string(KRIVON_GOLDEN_DIR) + "/" + name + ".png";
    std::string error;
    if (frame.size() != size_t{SURFACE_WIDTH} * SURFACE_HEIGHT) {
        return ::testing::AssertionFailure() << "no frame was shown";
    }
    const char* update = std::getenv("KRIVON_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        if (!write_palette_png(golden, frame.data(), SURFACE_WIDTH, SURFACE_HEIGHT, false, error)) {
            return ::testing::AssertionFailure() << "cannot write " << golden << ": " << error;
        }
        std::cout << "KRIVON_UPDATE_GOLDEN: wrote " << golden << "\n";
        return ::testing::AssertionSuccess();
    }
    IndexedImage expected;
    if (!read_palette_png(golden, expected, error)) {
        return ::testing::AssertionFailure() << "cannot read " << golden << ": " << error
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
    write_palette_png(actual_path, frame.data(), SURFACE_WIDTH, SURFACE_HEIGHT, false, error);
    write_palette_png(diff_path, diff.data(), SURFACE_WIDTH, SURFACE_HEIGHT, false, error);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << golden << ", first:" << first.str()
                                         << "\n  actual frame: " << actual_path << "\n  differences: " << diff_path
                                         << "\n  if the change is intended: KRIVON_UPDATE_GOLDEN=1 ctest -R Golden";
}
