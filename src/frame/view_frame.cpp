#include "frame.h"

#include "fit.h"
#include "view_state.h"

void draw_view_frame(XRange view) {
    x_start = view.start;
    x_end = view.end;
    fit_view();
    draw_krivon();
}
