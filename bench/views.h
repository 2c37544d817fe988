// The views the benchmarks measure: each reached from the initial view by pressing keys, as the
// frame loop does.
#pragma once

#include <vector>

#include "view_commands.h"

// One run of presses of the same key: a view command and how many times.
struct Presses {
    ViewCommand command;
    int times;
};

// Sets x_start and x_end to the view after the presses, from the initial view.
void reach_view(const std::vector<Presses>& presses);

// Sets x_start and x_end to the view after pressing one key until the view stops changing.
void press_until_it_stops(ViewCommand command);

// One frame of x_start .. x_end as the loop draws it (draw_view_frame).
void draw_one_frame();

// The yardstick every frame is measured against: 3 x 639 samples of the function at the current
// (fitted) view and one clear of the screen, what a frame cost at the least when the fit and the
// curve each sampled the function. A frame now samples it once, so it can come in under 1.
double view_floor_work();
