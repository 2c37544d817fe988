#include "views.h"

#include "fit.h"
#include "frame.h"
#include "graphics.h"
#include "krivon1.h"
#include "view_state.h"

void reach_view(const std::vector<Presses>& presses) {
    XRange view = initial_view;
    for (const Presses& p : presses) view = repeated(p.command, view, p.times);
    x_start = view.start;
    x_end = view.end;
}

void press_until_it_stops(ViewCommand command) {
    const XRange view = repeated(command, initial_view, runs_until_it_stops(command));
    x_start = view.start;
    x_end = view.end;
}

void draw_one_frame() { draw_view_frame({x_start, x_end}); }

double view_floor_work() {
    real sum = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (int c = 0; c < 639; ++c) sum += krivon1(sample_x(c));
    }
    cleardevice();
    return static_cast<double>(sum);
}
