// What a frame costs in a terminal: bytes and encode time of each protocol (sixel, kitty's PNG) at
// each golden view, at the picture's own size and at twice it. Each benchmark times, in the same
// iterations, the drawing of the initial frame (BM's floor) and reports the ratio per_frame_drawn:
// the machine's changing speed cancels out of it. The counter kB is the bytes sent for the frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "golden_folder.h"
#include "graphics.h"
#include "kitty_image.h"
#include "sixel_image.h"
#include "views.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename Encode>
void measure(benchmark::State& state, const std::string& view, Encode encode) {
    const std::vector<uint8_t> frame = golden_frame(KRIVON_GOLDEN_DIR, view);
    if (frame.empty()) {
        state.SkipWithError("no golden frame");
        return;
    }
    int16_t gd = DETECT, gm = 0;
    initgraph(&gd, &gm, "");
    double encode_s = 0, draw_s = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bytes = encode(frame.data());
        const auto t1 = Clock::now();
        reach_view({});
        draw_one_frame();
        const auto t2 = Clock::now();
        encode_s += std::chrono::duration<double>(t1 - t0).count();
        draw_s += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["kB"] = static_cast<double>(bytes) / 1000.0;
    state.counters["per_frame_drawn"] = draw_s > 0 ? encode_s / draw_s : 0;
}

void register_all() {
    for (const std::string& view : golden_frame_names(KRIVON_GOLDEN_DIR)) {
        for (const int scale : {1, 2}) {
            const std::string suffix = view + "/x" + std::to_string(scale);
            benchmark::RegisterBenchmark(("BM_Sixel/" + suffix).c_str(), [view, scale](benchmark::State& s) {
                measure(s, view, [scale](const uint8_t* p) { return sixel_image(p, scale).size(); });
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_Kitty/" + suffix).c_str(), [view, scale](benchmark::State& s) {
                measure(s, view, [scale](const uint8_t* p) { return kitty_image(sixteen_colour_png(p, scale), 1).size(); });
            })->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
