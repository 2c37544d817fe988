// Looks for the most expensive frames the keys reach: every number of presses of minus and of plus
// until the view stops, and pans of up to 12 presses either way at every 4th zoom level. Each view's
// frame is drawn 7 times, each draw followed by the initial view's floor and then the view's own,
// so that every ratio compares times taken moments apart; a view's ratio is the median of its 7.
// The whole sweep runs `ROUNDS` times (3 unless told) and prints each round's slowest views and,
// for the slowest of all, the spread of its ratio between the rounds (a few minutes).
//     build/bench/krivon_view_sweep [HOW_MANY [ROUNDS]]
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

template <typename Work>
double time_us(Work work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

struct Timed {
    std::string keys;
    double frame_us, per_floor, per_own_floor;
};

Timed time_view(const std::string& keys, const std::vector<Presses>& presses) {
    reach_view({});
    fit_view();
    const float initial_start = x_start, initial_end = x_end;
    reach_view(presses);
    const float start = x_start, end = x_end;
    volatile double sink = 0;
    std::vector<double> frames, per_floor, per_own_floor;
    for (int i = 0; i < 7; ++i) {
        x_start = start;
        x_end = end;
        const double frame = time_us([] { draw_one_frame(); });
        const double own = time_us([&] { sink = sink + view_floor_work(); });
        x_start = initial_start;
        x_end = initial_end;
        fit_view();
        const double floor = time_us([&] { sink = sink + view_floor_work(); });
        frames.push_back(frame);
        per_floor.push_back(frame / floor);
        per_own_floor.push_back(frame / own);
    }
    x_start = start;  // the sweep goes on from the view reached
    x_end = end;
    return {keys, median(frames), median(per_floor), median(per_own_floor)};
}

std::vector<Timed> sweep() {
    std::vector<Timed> timed;
    for (const ViewCommand command : {zoom_out, zoom_in}) {
        const char* key = command == zoom_out ? "minus" : "plus";
        const size_t first = timed.size();
        const int last = runs_until_it_stops(command);
        for (int n = 0; n <= last; ++n) timed.push_back(time_view(std::to_string(n) + " " + key, {{command, n}}));
        const int presses = static_cast<int>(timed.size() - first);
        for (int n = 0; n < presses; n += 4) {
            for (int k = 1; k <= 12; ++k) {
                timed.push_back(time_view(std::to_string(n) + " " + key + ", " + std::to_string(k) + " right",
                                          {{command, n}, {pan_right, k}}));
                timed.push_back(time_view(std::to_string(n) + " " + key + ", " + std::to_string(k) + " left",
                                          {{command, n}, {pan_left, k}}));
            }
        }
    }
    return timed;
}

}  // namespace

int main(int argc, char** argv) {
    const int shown = argc > 1 ? std::atoi(argv[1]) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    int16_t gd = DETECT, gm = 0;
    initgraph(&gd, &gm, "");
    std::vector<std::vector<Timed>> all;
    for (int round = 0; round < rounds; ++round) {
        std::vector<Timed> timed = sweep();
        std::sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.per_floor > b.per_floor; });
        std::printf("round %d: %zu views, the slowest against the initial view's floor\n", round + 1, timed.size());
        std::printf("%-28s %10s %12s %12s\n", "keys", "frame us", "/ floor", "/ own floor");
        for (int i = 0; i < shown && i < static_cast<int>(timed.size()); ++i) {
            const Timed& t = timed[static_cast<size_t>(i)];
            std::printf("%-28s %10.1f %12.2f %12.2f\n", t.keys.c_str(), t.frame_us, t.per_floor, t.per_own_floor);
        }
        all.push_back(std::move(timed));
    }
    // The slowest view of the first round, in every round: how far its ratio moves between runs.
    const std::string& slowest = all.front().front().keys;
    double lowest = 1e300, highest = 0;
    for (const std::vector<Timed>& timed : all) {
        for (const Timed& t : timed) {
            if (t.keys != slowest) continue;
            lowest = std::min(lowest, t.per_floor);
            highest = std::max(highest, t.per_floor);
        }
    }
    std::printf("worst view / floor over %d rounds: %.2f .. %.2f (%s)\n", rounds, lowest, highest, slowest.c_str());
    std::printf("the slowest of each round: ");
    for (const std::vector<Timed>& timed : all) std::printf("%.2f (%s)  ", timed.front().per_floor, timed.front().keys.c_str());
    std::printf("\n");
}
