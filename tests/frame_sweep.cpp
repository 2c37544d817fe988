// The frame core on its own, for comparing builds and CPUs: draws every golden frame (and checks
// it against its image where the build reads PNG files) and a seeded sweep of views, and prints one
// line per frame with a hash of its pixels. Two builds draw the same frames exactly when their
// "golden" and "view" lines are the same text. On standard error it says how long the frames took
// to draw, their hashes and images aside: the figure to compare builds by.
//   krivon_frame_sweep GOLDEN_DIR [VIEWS]     (VIEWS: 10000 unless told; half reached by a walk of
//                                             keys from the initial view, half random ranges
//                                             within the view's limits, inverted ones included)
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

#include "fit.h"
#include "frame.h"
#include "golden_images.h"
#include "seeded_random.h"
#include "graphics.h"
#include "view_commands.h"
#include "view_state.h"

namespace {

uint64_t frame_hash() {
    const uint8_t* pixels = surface_pixels();
    uint64_t h = 0xcbf29ce484222325u;  // FNV-1a
    for (size_t i = 0; i < size_t{SURFACE_WIDTH} * SURFACE_HEIGHT; ++i) h = (h ^ pixels[i]) * 0x100000001b3u;
    return h;
}

std::chrono::steady_clock::duration drawing{};
long frames_drawn = 0;

void draw_view() {
    const auto start = std::chrono::steady_clock::now();
    fit_view();
    draw_krivon();
    drawing += std::chrono::steady_clock::now() - start;
    ++frames_drawn;
}

// A key as the frame loop handles it: after the fit of the frame before it.
void press(ViewCommand command) {
    fit_view();
    const XRange next = command({x_start, x_end});
    x_start = next.start;
    x_end = next.end;
}

// The view a golden frame's name describes: runs of "<key>_<times>" ("zoom_out_28",
// "pan_right_40_zoom_in_30"), "<key>_limit" for pressing until the view stops, or a named view.
bool reach_golden_view(const std::string& name) {
    x_start = -5.0f;
    x_end = 5.0f;
    if (name == "initial") return true;
    if (name == "above_zero") {
        for (int i = 0; i < 9; ++i) press(pan_right);
        for (int i = 0; i < 3; ++i) press(zoom_in);
        return true;
    }
    const struct {
        const char* word;
        ViewCommand command;
    } runs[] = {{"zoom_out_", zoom_out}, {"zoom_in_", zoom_in}, {"pan_right_", pan_right}, {"pan_left_", pan_left}};
    size_t at = 0;
    while (at < name.size()) {
        bool matched = false;
        for (const auto& run : runs) {
            const size_t length = std::strlen(run.word);
            if (name.compare(at, length, run.word) != 0) continue;
            at += length;
            if (name.compare(at, 5, "limit") == 0) {
                for (float last = x_start + 1; last != x_start;) {
                    last = x_start;
                    press(run.command);
                }
                at += 5;
            } else {
                char* end = nullptr;
                const long times = std::strtol(name.c_str() + at, &end, 10);
                if (end == name.c_str() + at) return false;
                for (long i = 0; i < times; ++i) press(run.command);
                at = static_cast<size_t>(end - name.c_str());
            }
            if (at < name.size() && name[at] == '_') ++at;
            matched = true;
            break;
        }
        if (!matched) return false;
    }
    return true;
}

using Random = SeededRandom;  // the sweep's views, the same on every CPU

// A float within the view's limits, its magnitude spread over the binades from 2^-30 to 2^65.
float random_end(Random& random) {
    for (;;) {
        uint32_t bits = static_cast<uint32_t>(random.next());
        const uint32_t exponent = 97 + random.below(96);
        bits = (bits & 0x807FFFFFu) | exponent << 23;
        float v;
        std::memcpy(&v, &bits, 4);
        if (random.below(50) == 0) v = 0;
        if (v >= -view_limit && v <= view_limit) return v;
    }
}

void print_view(long i) {
    std::printf("view %ld %a %a %016llx\n", i, static_cast<double>(x_start), static_cast<double>(x_end),
                static_cast<unsigned long long>(frame_hash()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s GOLDEN_DIR [VIEWS]\n", argv[0]);
        return 2;
    }
    const std::string golden_dir = argv[1];
    const long views = argc > 2 ? std::atol(argv[2]) : 10000;
    int16_t gd = DETECT, gm = 0;
    initgraph(&gd, &gm, "");
    if (graphresult() != grOk) {
        std::fprintf(stderr, "no surface\n");
        return 1;
    }
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(golden_dir, error)) {
        if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        std::fprintf(stderr, "no golden frames in %s\n", golden_dir.c_str());
        return 1;
    }
    int failures = 0;
    for (const std::string& name : names) {
        if (!reach_golden_view(name)) {
            std::printf("golden %s: no view of that name\n", name.c_str());
            ++failures;
            continue;
        }
        draw_view();
        std::printf("golden %-26s %016llx\n", name.c_str(), static_cast<unsigned long long>(frame_hash()));
        if (!golden_images_read()) continue;
        const std::vector<uint8_t> expected = golden_image(golden_dir, name);
        size_t differing = 0;
        if (expected.size() != size_t{SURFACE_WIDTH} * SURFACE_HEIGHT) {
            differing = size_t{SURFACE_WIDTH} * SURFACE_HEIGHT;  // unreadable: every pixel counts as different
        } else {
            for (size_t i = 0; i < expected.size(); ++i) differing += expected[i] != surface_pixels()[i];
        }
        std::printf("image %s %s\n", name.c_str(),
                    differing == 0 ? "as the frame" : ("DIFFERS in " + std::to_string(differing) + " pixels").c_str());
        failures += differing != 0;
    }
    Random random{20251225};
    x_start = -5.0f;
    x_end = 5.0f;
    for (long i = 0; i < views; ++i) {
        if (i % 2 == 0) {
            // A walk of keys from the initial view, started again now and then; minus a little more
            // often than plus, so that the walk reaches the wide views too.
            if (random.below(300) == 0) {
                x_start = -5.0f;
                x_end = 5.0f;
            }
            const ViewCommand commands[] = {zoom_out, zoom_out, zoom_out, zoom_in, zoom_in, pan_left, pan_right, pan_left, pan_right, zoom_out};
            press(commands[random.below(10)]);
            draw_view();
            print_view(i);
        } else {
            const float walked_start = x_start, walked_end = x_end;
            x_start = random_end(random);
            if (random.below(4) == 0) {
                x_end = random_end(random);
            } else {
                // A width of up to 2^40 steps of the start's magnitude below it: narrow views far out too.
                const int scale = std::ilogb(std::fmax(std::fabs(x_start), 1.0f)) - static_cast<int>(random.below(40));
                x_end = x_start + std::ldexp(1.0f + static_cast<float>(random.below(1024)) / 1024, scale);
            }
            if (!(x_end <= view_limit)) x_end = view_limit;
            draw_view();
            print_view(i);
            x_start = walked_start;
            x_end = walked_end;
        }
    }
    std::fprintf(stderr, "%ld frames drawn in %.3f s\n", frames_drawn, std::chrono::duration<double>(drawing).count());
    return failures == 0 ? 0 : 1;
}
