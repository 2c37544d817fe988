// What a frame costs in a terminal: bytes and encode time of each protocol (sixel, kitty's PNG,
// text cells) at each golden view, at the sizes terminals get: a default 80 x 24 xterm's (6 x 13
// pixel cells), the picture's own, xterm's largest sixel image (1000 x 750) and twice the own. Each benchmark times, in the same
// iterations, the drawing of the initial frame (BM's floor) and reports the ratio per_frame_drawn:
// the machine's changing speed cancels out of it. The counter kB is the bytes sent for the frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "golden_folder.h"
#include "graphics.h"
#include "cell_picture.h"
#include "kitty_image.h"
#include "sixel_image.h"
#include "terminal_layout.h"
#include "terminal_picture.h"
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

struct Size {
    const char* name;
    PicturePlace place;
};

void register_all() {
    const PictureLayout xterm = lay_out_picture({80, 24, 484, 316}, PictureGrain::pixels);
    const PictureLayout xterm_cells = lay_out_picture({80, 24, 484, 316}, PictureGrain::half_cells);
    const Size sizes[] = {{"xterm80x24", xterm.place},
                          {"x1", {0, 0, SURFACE_WIDTH, SURFACE_HEIGHT, 1, 1}},
                          {"1000x750", place_picture(1000, 1000)},
                          {"x2", {0, 0, 2 * SURFACE_WIDTH, 2 * SURFACE_HEIGHT, 2, 2}}};
    for (const std::string& view : golden_frame_names(KRIVON_GOLDEN_DIR)) {
        for (const Size& size : sizes) {
            const std::string suffix = view + "/" + size.name;
            const PicturePlace place = size.place;
            benchmark::RegisterBenchmark(("BM_Sixel/" + suffix).c_str(), [view, place](benchmark::State& s) {
                measure(s, view, [place](const uint8_t* p) { return sixel_image(terminal_picture(p, place)).size(); });
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_Kitty/" + suffix).c_str(), [view, place](benchmark::State& s) {
                measure(s, view, [place](const uint8_t* p) { return kitty_image(picture_png(terminal_picture(p, place)), 1).size(); });
            })->Unit(benchmark::kMillisecond);
        }
        const PicturePlace cells = xterm_cells.place;
        benchmark::RegisterBenchmark(("BM_Cells/" + view + "/xterm80x24").c_str(), [view, cells](benchmark::State& s) {
            measure(s, view, [cells](const uint8_t* p) {
                return cell_picture(terminal_picture(p, cells), 0, 0, CellColours::direct).size();
            });
        })->Unit(benchmark::kMillisecond);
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
