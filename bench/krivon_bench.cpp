// What one frame costs, for every kind of view the keys reach, against two floors: the initial
// view's 3 x 639 samples of the function and one clear of the screen (BM_Floor; a fixed yardstick,
// see view_floor_work), and the same work for that view's own samples. Each frame benchmark times its floors in the same iterations as the
// frame, one right after the other, and reports the ratios as the counters per_floor and
// per_view_floor: the machine's changing speed cancels out of them.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "display.h"
#include "fit.h"
#include "frame.h"
#include "frame_rulers.h"
#include "graphics.h"
#include "palette.h"
#include "picture_pixels.h"
#include "pointer_reading.h"
#include "sdl_window.h"
#include "view_commands.h"
#include "view_state.h"
#include "view_readout.h"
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

// The present users get: the frame's palette expansion and scaling into the window's own pixels,
// the rulers and the band around the picture, and their update, in a window of W x H (the picture
// at 1x; at the fractional 1.5x of 1280 x 960 and 1366 x 768; at 2x on a 1920 x 1080 screen), on
// SDL's dummy driver, whose update costs nothing: the CPU's part alone.
void BM_Present(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0);
    if (const Status adopted = sdl_window_adopt(window); !adopted.ok()) {
        state.SkipWithError(adopted.reason.c_str());
        return;
    }
    open_surface();
    reach_view({});
    draw_one_frame();
    sdl_window_present(surface_pixels());
    for (auto _ : state) sdl_window_present(surface_pixels());
    sdl_window_close();
}
BENCHMARK(BM_Present)->Args({640, 480})->Args({1280, 960})->Args({1366, 768})->Args({1920, 1080});

// A window of W x H on SDL's dummy driver, for the benchmarks below; false (and the state told)
// when it cannot be made.
bool open_dummy_window(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return false;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0);
    if (const Status adopted = sdl_window_adopt(window); !adopted.ok()) {
        state.SkipWithError(adopted.reason.c_str());
        return false;
    }
    return true;
}

// A key's work from the fit to the window's pixels (fit, frame, present), with the rulers, the
// readout and the pointer's line around the picture as the frame loop gives them, against the same
// work with nothing around the picture but the readout (no ticks, no reading), in the same
// iterations, in turns of four frames (the first of each turn, after the other kind, not timed):
// the counter around_cost is the first's time over the second's. At the views that cost most around
// the picture: the most ticks (initial) and the longest labels (near pi).
void BM_KeyToPixelsAround(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    if (!open_dummy_window(state)) return;
    open_surface();
    const XRange view = state.range(2) == 0 ? XRange{-5, 5} : XRange{3.1415765f, 3.1416051f};
    sdl_window_point_at(true, state.range(0) / 2.0, state.range(1) / 2.0);  // over the picture: a reading each frame
    Clock::duration with{}, without{};
    for (auto _ : state) {
        // Four frames of each kind; the first of each comes after the other kind and is not timed.
        for (const bool around : {true, false}) {
            for (int i = 0; i < 4; ++i) {
                x_start = view.start, x_end = view.end;
                const auto t0 = Clock::now();
                fit_view();
                sdl_window_show_view(view_readout().c_str());
                FrameNotes notes;
                if (around) notes = {frame_rulers(), pointer_text_at, ""};
                sdl_window_show_notes(notes);
                draw_krivon();
                sdl_window_present(surface_pixels());
                const auto t1 = Clock::now();
                if (i > 0) (around ? with : without) += t1 - t0;
            }
        }
    }
    state.counters["around_cost"] = std::chrono::duration<double>(with) / without;
    sdl_window_close();
}
BENCHMARK(BM_KeyToPixelsAround)->Args({1920, 1080, 0})->Args({1366, 768, 0})->Args({1920, 1080, 1});

// A move of the pointer over the picture (the marks and the pointer's line repainted), against a
// key's frame (fit, frame, present) in the same run: per_frame is a move's time over a frame's.
void BM_PointerMove(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    if (!open_dummy_window(state)) return;
    open_surface();
    x_start = -5, x_end = 5;
    Clock::duration moves{}, frames{};
    int64_t n = 0;
    const double w = static_cast<double>(state.range(0)), h = static_cast<double>(state.range(1));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        fit_view();
        sdl_window_show_view(view_readout().c_str());
        sdl_window_show_notes({frame_rulers(), pointer_text_at, ""});
        draw_krivon();
        sdl_window_present(surface_pixels());
        const auto t1 = Clock::now();
        // Each move to another picture column and row, as a pointer crossing the picture.
        for (int i = 0; i < 8; ++i, ++n) sdl_window_point_at(true, w * (0.3 + 0.05 * (n % 9)), h * (0.2 + 0.07 * (n % 7)));
        const auto t2 = Clock::now();
        frames += t1 - t0;
        moves += (t2 - t1) / 8;
    }
    state.counters["per_frame"] = std::chrono::duration<double>(moves) / frames;
    sdl_window_close();
}
BENCHMARK(BM_PointerMove)->Args({1920, 1080})->Args({1366, 768});

// The palette step alone, for one frame: the program's own (a byte shuffle where the CPU has one)
// and a plain table lookup; then SDL's blitters from an 8-bit paletted surface into 32-bit pixels
// at 1x and 2x, to set against BM_Present's 1x and 2x.
void BM_PaletteStep(benchmark::State& state) {
    open_surface();
    reach_view({});
    draw_one_frame();
    PixelPalette palette{};
    for (size_t i = 0; i < 16; ++i) palette.colour[i] = palette_argb(static_cast<uint8_t>(i));
    std::vector<uint32_t> out(SURFACE_WIDTH * SURFACE_HEIGHT);
    const uint8_t* pixels = surface_pixels();
    if (state.range(0) == 0) {
        for (auto _ : state) expand_indices(pixels, SURFACE_WIDTH * SURFACE_HEIGHT, palette, out.data());
    } else {
        for (auto _ : state) expand_indices_plain(pixels, SURFACE_WIDTH * SURFACE_HEIGHT, palette, out.data());
    }
    benchmark::DoNotOptimize(out.data());
}
BENCHMARK(BM_PaletteStep)->ArgName("plain")->Arg(0)->Arg(1);

void BM_SdlBlit(benchmark::State& state) {
    open_surface();
    reach_view({});
    draw_one_frame();
    const int scale = static_cast<int>(state.range(0));
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(surface_pixels()), SURFACE_WIDTH,
                                                              SURFACE_HEIGHT, 8, SURFACE_WIDTH, SDL_PIXELFORMAT_INDEX8);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, SURFACE_WIDTH * scale, SURFACE_HEIGHT * scale, 32,
                                                      SDL_PIXELFORMAT_XRGB8888);
    // SDL scales only between surfaces of one format: 2x is the 1x blit, then a stretch of that.
    SDL_Surface* once = SDL_CreateRGBSurfaceWithFormat(0, SURFACE_WIDTH, SURFACE_HEIGHT, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!indexed || !out || !once) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Color colours[16];
    for (size_t i = 0; i < 16; ++i) colours[i] = {vga_palette[i].r, vga_palette[i].g, vga_palette[i].b, 255};
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 16);
    for (auto _ : state) {
        const int failed = scale == 1 ? SDL_BlitSurface(indexed, nullptr, out, nullptr)
                                      : SDL_BlitSurface(indexed, nullptr, once, nullptr) ||
                                            SDL_BlitScaled(once, nullptr, out, nullptr);
        if (failed != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
    }
    SDL_FreeSurface(indexed);
    SDL_FreeSurface(once);
    SDL_FreeSurface(out);
}
BENCHMARK(BM_SdlBlit)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
