// Looks for the most expensive frames the keys reach: every number of presses of minus and of plus
// until the view stops, and pans of up to 12 presses either way at every 4th zoom level.
//
// Each draw of a view's frame is followed by the view's own floor and then the initial view's
// (view_floor_work), so that every ratio compares work done moments apart. Times are this thread's
// CPU time, to which other programs on the machine add nothing while this one waits for the core.
//
// A round: every view drawn 7 times, its ratio the median of its 7; then the round's 16 slowest
// drawn 41 times more, one draw of each in turn, so that a slow spell of the machine falls on all
// of them alike, and their medians of 41 name the round's slowest. Picking the largest of 2 000
// estimates of 7 draws would report the luckiest noise instead. The sweep runs ROUNDS rounds (3
// unless told; a few seconds each) and ends with each round's slowest and their spread.
//     build/bench/krivon_view_sweep [SHOWN [ROUNDS]]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "fit.h"
#include "graphics.h"
#include "view_commands.h"
#include "view_state.h"
#include "views.h"

namespace {

constexpr int first_draws = 7;    // per view in a round's first pass
constexpr int closer_views = 16;  // the slowest of the first pass, drawn again
constexpr int closer_draws = 41;

double thread_cpu_ns() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

template <typename Work>
double cpu_ns_of(Work work) {
    const double start = thread_cpu_ns();
    work();
    return thread_cpu_ns() - start;
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

struct View {
    std::string keys;
    float start, end;
};

// A view's draws so far, each with the two floors timed right after it.
struct Draws {
    std::vector<double> frame_us, per_floor, per_own_floor;

    void add(double frame_ns, double own_ns, double floor_ns) {
        frame_us.push_back(frame_ns / 1000);
        per_floor.push_back(frame_ns / floor_ns);
        per_own_floor.push_back(frame_ns / own_ns);
    }
};

struct Timed {
    const View* view;
    double frame_us, per_floor, per_own_floor;
};

Timed medians(const View& view, const Draws& d) {
    return {&view, median(d.frame_us), median(d.per_floor), median(d.per_own_floor)};
}

float initial_start, initial_end;

void draw_once(const View& view, Draws& draws) {
    static volatile double sink = 0;
    x_start = view.start;
    x_end = view.end;
    const double frame = cpu_ns_of([] { draw_one_frame(); });
    const double own = cpu_ns_of([] { sink = sink + view_floor_work(); });
    x_start = initial_start;
    x_end = initial_end;
    fit_view();
    const double floor = cpu_ns_of([] { sink = sink + view_floor_work(); });
    draws.add(frame, own, floor);
}

std::vector<View> swept_views() {
    std::vector<View> views;
    auto add = [&](std::string keys, const std::vector<Presses>& presses) {
        reach_view(presses);
        views.push_back({std::move(keys), x_start, x_end});
    };
    for (const ViewCommand command : {zoom_out, zoom_in}) {
        const char* key = command == zoom_out ? "minus" : "plus";
        const int last = runs_until_it_stops(command);
        for (int n = 0; n <= last; ++n) add(std::to_string(n) + " " + key, {{command, n}});
        for (int n = 0; n <= last; n += 4) {
            for (int k = 1; k <= 12; ++k) {
                add(std::to_string(n) + " " + key + ", " + std::to_string(k) + " right", {{command, n}, {pan_right, k}});
                add(std::to_string(n) + " " + key + ", " + std::to_string(k) + " left", {{command, n}, {pan_left, k}});
            }
        }
    }
    return views;
}

bool slower(const Timed& a, const Timed& b) { return a.per_floor > b.per_floor; }

// One round: all views, then the slowest again; returns those, the slowest first.
std::vector<Timed> round_of(const std::vector<View>& views) {
    std::vector<Timed> first;
    for (const View& view : views) {
        Draws draws;
        for (int i = 0; i < first_draws; ++i) draw_once(view, draws);
        first.push_back(medians(view, draws));
    }
    std::sort(first.begin(), first.end(), slower);
    first.resize(std::min<size_t>(first.size(), closer_views));
    std::vector<Draws> draws(first.size());
    for (int turn = 0; turn < closer_draws; ++turn) {
        for (size_t i = 0; i < first.size(); ++i) draw_once(*first[i].view, draws[i]);
    }
    std::vector<Timed> closer;
    for (size_t i = 0; i < first.size(); ++i) closer.push_back(medians(*first[i].view, draws[i]));
    std::sort(closer.begin(), closer.end(), slower);
    return closer;
}

}  // namespace

int main(int argc, char** argv) {
    const int shown = argc > 1 ? std::atoi(argv[1]) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    int16_t gd = DETECT, gm = 0;
    initgraph(&gd, &gm, "");
    reach_view({});
    initial_start = x_start;
    initial_end = x_end;
    const std::vector<View> views = swept_views();
    std::vector<Timed> slowest;
    for (int round = 1; round <= rounds; ++round) {
        const std::vector<Timed> timed = round_of(views);
        std::printf("round %d: %zu views; the slowest, each drawn %d times more, against the initial view's floor\n", round,
                    views.size(), closer_draws);
        std::printf("%-28s %12s %10s %12s\n", "keys", "frame us cpu", "/ floor", "/ own floor");
        for (int i = 0; i < shown && i < static_cast<int>(timed.size()); ++i) {
            const Timed& t = timed[static_cast<size_t>(i)];
            std::printf("%-28s %12.1f %10.2f %12.2f\n", t.view->keys.c_str(), t.frame_us, t.per_floor, t.per_own_floor);
        }
        slowest.push_back(timed.front());
    }
    double lowest = slowest.front().per_floor, highest = lowest;
    std::printf("worst view / floor, each round:");
    for (const Timed& t : slowest) {
        std::printf("  %.2f (%s)", t.per_floor, t.view->keys.c_str());
        lowest = std::min(lowest, t.per_floor);
        highest = std::max(highest, t.per_floor);
    }
    std::printf("\nspread between rounds: %.1f %% (%.2f .. %.2f)\n", 100 * (highest - lowest) / lowest, lowest, highest);
}
