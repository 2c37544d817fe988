// What one frame costs, for every kind of view the keys reach, against two floors measured in the
// same run: BM_Floor, the initial view's 3 x 639 samples of the function and one clear of the
// screen, and BM_ViewFloor/<view>, the same work for that view's own samples.
#include <benchmark/benchmark.h>

#include <SDL.h>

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
    {"pan_right_3_after_zoom_out_28", [] { reach_view({{zoom_out, 28}, {pan_right, 3}}); }},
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

void frame(benchmark::State& state, const View& view) {
    open_surface();
    view.reach();
    const float start = x_start, end = x_end;
    for (auto _ : state) {
        x_start = start;
        x_end = end;
        draw_one_frame();
        benchmark::ClobberMemory();
    }
}

void view_floor(benchmark::State& state, const View& view) {
    open_surface();
    view.reach();
    fit_view();
    for (auto _ : state) {
        benchmark::DoNotOptimize(view_floor_work());
        benchmark::ClobberMemory();
    }
}

const int registered = [] {
    for (const View& view : views) {
        benchmark::RegisterBenchmark((std::string("BM_Frame/") + view.name).c_str(), frame, view);
        benchmark::RegisterBenchmark((std::string("BM_ViewFloor/") + view.name).c_str(), view_floor, view);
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
