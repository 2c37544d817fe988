#include "view_commands.h"

#include <cmath>

#include "working_precision.h"

namespace {

// Both ends move by the same d, each computed at working precision and stored in single
// precision. A move that would leave the bounded view is not made: the frame is drawn again as
// it was.
XRange move_ends(XRange view, int start_sign, int end_sign) {
    const real d = std::fabs(static_cast<real>(x_width(view))) / static_cast<real>(5.0f);
    const real new_start = static_cast<real>(view.start) + start_sign * d;
    const real new_end = static_cast<real>(view.end) + end_sign * d;
    const bool inside = std::fabs(new_start) <= view_limit && std::fabs(new_end) <= view_limit;
    if (!inside) return view;
    return {static_cast<float>(new_start), static_cast<float>(new_end)};
}

}  // namespace

XRange zoom_in(XRange view) { return move_ends(view, +1, -1); }
XRange zoom_out(XRange view) { return move_ends(view, -1, +1); }
XRange pan_left(XRange view) { return move_ends(view, -1, -1); }
XRange pan_right(XRange view) { return move_ends(view, +1, +1); }

XRange repeated(ViewCommand command, XRange from, int times) {
    for (int i = 0; i < times; ++i) from = command(from);
    return from;
}

int runs_until_it_stops(ViewCommand command, XRange from) {
    for (int runs = 0;; ++runs) {
        const XRange next = command(from);
        if (next == from) return runs;
        from = next;
    }
}
