// What one frame costs, for every kind of view the keys reach, against two floors: the initial
// view's 3 x 639 samples of the function and one clear of the screen (BM_Floor), and the same work
// for that view's own samples. Each frame benchmark times its floors in the same iterations as the
// frame, one right after the other, and reports the ratios as the counters per_floor and
// per_view_floor: the machine's changing speed cancels out of them.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "fit.h"
#include "frame.h"
#include "graphics.h"
#include "sdl_window.h"
#include "view_commands.h"
#include "view_state.h"
#include "views.h"

namespace {

void open_surface() {
    int16_t gd = DETECT, gm = 0;
    initgraph(&gd, &gm, "");
}

struct View {
    const char* name;
    std::function<void()> reach;
};

const View views[] = {
    {"initial", [] { reach_view({}); }},
    {"zoom_in_2", [] { reach_view({{zoom_in, 2}}); }},
    {"zoom_out_12", [] { reach_view({{zoom_out, 12}}); }},
    {"zoom_out_13", [] { reach_view({{zoom_out, 13}}); }},
    {"zoom_out_28", [] { reach_view({{zoom_out, 28}}); }},
    {"zoom_out_40", [] { reach_view({{zoom_out, 40}}); }},
    {"zoom_out_limit", [] { press_until_it_stops(zoom_out); }},
    {"zoom_in_67", [] { reach_view({{zoom_in, 67}}); }},
    {"zoom_in_limit", [] { press_until_it_stops(zoom_in); }},
    {"pan_right_40", [] { reach_view({{pan_right, 40}}); }},
    {"two_float_steps_at_80", [] { reach_view({{pan_right, 40}, {zoom_in, 30}}); }},
    {"zoom_out_28_pan_left_12", [] { reach_view({{zoom_out, 28}, {pan_left, 12}}); }},  // the sweep's slowest
};

void BM_Floor(benchmark::State& state) {
    open_surface();
    reach_view({});
    fit_view();
    for (auto _ : state) {
        benchmark::DoNotOptimize(view_floor_work());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor);

// The eight values of the view state, as a fit leaves them.
struct FittedView {
    float values[8];
    void save() {
        const float v[8] = {x_start, x_end, x_vzd, krok_x, y_start, y_end, y_vzd, krok_y};
        std::copy(v, v + 8, values);
    }
    void restore() const {
        x_start = values[0], x_end = values[1], x_vzd = values[2], krok_x = values[3];
        y_start = values[4], y_end = values[5], y_vzd = values[6], krok_y = values[7];
    }
};

void frame(benchmark::State& state, const View& view) {
    using Clock = std::chrono::steady_clock;
    open_surface();
    FittedView initial, shown;
    reach_view({});
    fit_view();
    initial.save();
    view.reach();
    fit_view();
    shown.save();
    Clock::duration frames{}, floors{}, view_floors{};
    for (auto _ : state) {
        shown.restore();
        const auto t0 = Clock::now();
        draw_one_frame();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(view_floor_work());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        initial.restore();
        benchmark::DoNotOptimize(view_floor_work());
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        frames += t1 - t0;
        view_floors += t2 - t1;
        floors += t3 - t2;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["per_floor"] = std::chrono::duration<double>(frames) / floors;
    state.counters["per_view_floor"] = std::chrono::duration<double>(frames) / view_floors;
}

const int registered = [] {
    for (const View& view : views) {
        benchmark::RegisterBenchmark((std::string("BM_Frame/") + view.name).c_str(), frame, view)->UseManualTime();
    }
    return 0;
}();

// Palette expansion and upload of one frame into a window of SDL's software renderer.
void BM_Present(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, SURFACE_WIDTH, SURFACE_HEIGHT, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_window_adopt(window, renderer)) {
        state.SkipWithError("no texture");
        return;
    }
    open_surface();
    reach_view({});
    draw_one_frame();
    for (auto _ : state) sdl_window_present(surface_pixels());
    sdl_window_close();
}
BENCHMARK(BM_Present);

}  // namespace

BENCHMARK_MAIN();
