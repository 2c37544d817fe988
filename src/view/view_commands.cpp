#include "view_commands.h"

#include <cmath>

#include "view_state.h"
#include "working_precision.h"

namespace {

// Both ends move by the same d, each computed at working precision and stored in single
// precision. A move that would leave the bounded view is not made: the frame is drawn again as
// it was.
void move_ends(int start_sign, int end_sign) {
    const real d = working::fabs(static_cast<real>(x_vzd)) / static_cast<real>(5.0f);
    const real new_start = static_cast<real>(x_start) + start_sign * d;
    const real new_end = static_cast<real>(x_end) + end_sign * d;
    const bool inside = working::fabs(new_start) <= view_limit && working::fabs(new_end) <= view_limit;
    if (!inside) return;
    x_start = static_cast<float>(new_start);
    x_end = static_cast<float>(new_end);
}

}  // namespace

void zoom_in() { move_ends(+1, -1); }
void zoom_out() { move_ends(-1, +1); }
void pan_left() { move_ends(-1, -1); }
void pan_right() { move_ends(+1, +1); }
