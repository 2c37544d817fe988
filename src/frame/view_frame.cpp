#include "frame.h"

#include "fit.h"
#include "view_state.h"

void draw_view_frame(XRange view) {
    for (int step = 0; step < frame_steps; ++step) draw_view_frame_step(view, step);
}

void draw_view_frame_step(XRange view, int step) {
    if (step == 0) {
        x_start = view.start;
        x_end = view.end;
        fit_view();
    } else {
        draw_krivon_part(step - 1);
    }
}
