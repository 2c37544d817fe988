// Looks for the most expensive frames the keys reach: times one frame (median of repeated draws)
// after every number of presses of minus and of plus until the view stops, and after pans of up to
// 12 presses either way at every 4th zoom level, then prints the slowest views against their own
// floor (about a minute).     build/bench/krivon_view_sweep [HOW_MANY]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fit.h"
#include "graphics.h"
#include "view_commands.h"
#include "view_state.h"
#include "views.h"

namespace {

using Clock = std::chrono::steady_clock;

// The median time of `work` over 7 runs, in microseconds.
template <typename Work>
double median_us(Work work) {
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 3, times.end());
    return times[3];
}

struct Timed {
    std::string keys;
    double frame_us, floor_us;
};

Timed time_view(const std::string& keys, const std::vector<Presses>& presses) {
    reach_view(presses);
    const float start = x_start, end = x_end;
    const double frame_us = median_us([&] {
        x_start = start;
        x_end = end;
        draw_one_frame();
    });
    fit_view();
    volatile double sink = 0;
    const double floor_us = median_us([&] { sink = sink + view_floor_work(); });
    return {keys, frame_us, floor_us};
}

}  // namespace

int main(int argc, char** argv) {
    const int shown = argc > 1 ? std::atoi(argv[1]) : 10;
    int16_t gd = DETECT, gm = 0;
    initgraph(&gd, &gm, "");
    std::vector<Timed> timed;
    for (const ViewCommand command : {zoom_out, zoom_in}) {
        const char* key = command == zoom_out ? "minus" : "plus";
        const int last = runs_until_it_stops(command);
        for (int n = 0; n <= last; ++n) timed.push_back(time_view(std::to_string(n) + " " + key, {{command, n}}));
        const int presses = static_cast<int>(timed.size());
        for (int n = 0; n < presses; n += 4) {
            for (int k = 1; k <= 12; ++k) {
                timed.push_back(time_view(std::to_string(n) + " " + key + ", " + std::to_string(k) + " right",
                                          {{command, n}, {pan_right, k}}));
                timed.push_back(time_view(std::to_string(n) + " " + key + ", " + std::to_string(k) + " left",
                                          {{command, n}, {pan_left, k}}));
            }
        }
    }
    reach_view({});
    fit_view();
    volatile double sink = 0;
    const double base_us = median_us([&] { sink = sink + view_floor_work(); });
    std::sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.frame_us > b.frame_us; });
    std::printf("%zu views; the initial view's floor %.1f us\n", timed.size(), base_us);
    std::printf("%-28s %10s %12s %12s\n", "keys", "frame us", "/ floor", "/ own floor");
    for (int i = 0; i < shown && i < static_cast<int>(timed.size()); ++i) {
        const Timed& t = timed[static_cast<size_t>(i)];
        std::printf("%-28s %10.1f %12.1f %12.1f\n", t.keys.c_str(), t.frame_us, t.frame_us / base_us,
                    t.frame_us / t.floor_us);
    }
}
