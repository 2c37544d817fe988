// What one frame costs, for every kind of view the keys reach, against the frame's floor: the
// samples of the function it cannot avoid and one clear of the screen.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "fit.h"
#include "frame.h"
#include "graphics.h"
#include "krivon1.h"
#include "sdl_window.h"
#include "view_commands.h"
#include "view_state.h"

namespace {

void open_surface() {
    int16_t gd = DETECT, gm = 0;
    initgraph(&gd, &gm, "");
}

// The view after `presses`, each applied after the fit of the frame before it, as the frame loop does.
void reach_view(const std::vector<std::pair<void (*)(), int>>& presses) {
    x_start = -5.0f;
    x_end = 5.0f;
    for (const auto& [command, times] : presses) {
        for (int i = 0; i < times; ++i) {
            fit_view();
            command();
        }
    }
}

// The view after pressing one key until the view stops changing.
void press_until_it_stops(void (*command)()) {
    x_start = -5.0f;
    x_end = 5.0f;
    for (float last = 0; last != x_start;) {
        last = x_start;
        fit_view();
        command();
    }
}

void BM_Floor(benchmark::State& state) {
    open_surface();
    x_start = -5.0f;
    x_end = 5.0f;
    fit_view();
    for (auto _ : state) {
        real sum = 0;
        for (int pass = 0; pass < 3; ++pass) {
            for (int c = 0; c < 639; ++c) sum += krivon1(sample_x(c));
        }
        benchmark::DoNotOptimize(sum);
        cleardevice();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor);

void frame(benchmark::State& state, const std::function<void()>& reach) {
    open_surface();
    reach();
    const float start = x_start, end = x_end;
    for (auto _ : state) {
        x_start = start;
        x_end = end;
        fit_view();
        draw_krivon();
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(frame, initial, [] { reach_view({}); })->Name("BM_Frame/initial");
BENCHMARK_CAPTURE(frame, zoom_in_2, [] { reach_view({{zoom_in, 2}}); })->Name("BM_Frame/zoom_in_2");
BENCHMARK_CAPTURE(frame, zoom_out_12, [] { reach_view({{zoom_out, 12}}); })->Name("BM_Frame/zoom_out_12");
BENCHMARK_CAPTURE(frame, zoom_out_13, [] { reach_view({{zoom_out, 13}}); })->Name("BM_Frame/zoom_out_13");
BENCHMARK_CAPTURE(frame, zoom_out_40, [] { reach_view({{zoom_out, 40}}); })->Name("BM_Frame/zoom_out_40");
BENCHMARK_CAPTURE(frame, zoom_out_limit, [] { press_until_it_stops(zoom_out); })->Name("BM_Frame/zoom_out_limit");
BENCHMARK_CAPTURE(frame, zoom_in_67, [] { reach_view({{zoom_in, 67}}); })->Name("BM_Frame/zoom_in_67");
BENCHMARK_CAPTURE(frame, zoom_in_limit, [] { press_until_it_stops(zoom_in); })->Name("BM_Frame/zoom_in_limit");
BENCHMARK_CAPTURE(frame, pan_far, [] { reach_view({{pan_right, 40}, {zoom_in, 30}}); })->Name("BM_Frame/pan_far");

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
    fit_view();
    draw_krivon();
    for (auto _ : state) sdl_window_present(surface_pixels());
    sdl_window_close();
}
BENCHMARK(BM_Present);

}  // namespace

BENCHMARK_MAIN();
