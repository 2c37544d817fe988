#include "views.h"

#include "fit.h"
#include "frame.h"
#include "graphics.h"
#include "krivon1.h"
#include "view_state.h"

void reach_view(const std::vector<Presses>& presses) {
    x_start = -5.0f;
    x_end = 5.0f;
    for (const Presses& p : presses) {
        for (int i = 0; i < p.times; ++i) {
            fit_view();
            p.command();
        }
    }
}

void press_until_it_stops(void (*command)()) {
    x_start = -5.0f;
    x_end = 5.0f;
    for (float last = 0; last != x_start;) {
        last = x_start;
        fit_view();
        command();
    }
}

void draw_one_frame() {
    fit_view();
    draw_krivon();
}

double view_floor_work() {
    real sum = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (int c = 0; c < 639; ++c) sum += krivon1(sample_x(c));
    }
    cleardevice();
    return static_cast<double>(sum);
}
