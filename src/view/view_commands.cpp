#include "view_commands.h"

#include <algorithm>
#include <cmath>

#include "key_codes.h"
#include "working_precision.h"

namespace {

// The new ends stored in single precision, or `range` as it was when they leave the bounded view
// or are not in increasing order.
XRange kept(XRange range, real new_start, real new_end) {
    const bool inside = working::fabs(new_start) <= view_limit && working::fabs(new_end) <= view_limit;
    if (!inside) return range;
    const XRange made{static_cast<float>(new_start), static_cast<float>(new_end)};
    if (!(made.start < made.end)) return range;
    return made;
}

// Both ends move by the same d, each computed at working precision and stored in single
// precision. A move that would leave the bounded view is not made: the frame is drawn again as
// it was.
XRange move_ends(XRange view, int start_sign, int end_sign) {
    const real d = working::fabs(static_cast<real>(x_width(view))) / static_cast<real>(view_step_parts);
    const real new_start = static_cast<real>(view.start) + start_sign * d;
    const real new_end = static_cast<real>(view.end) + end_sign * d;
    const bool inside = working::fabs(new_start) <= view_limit && working::fabs(new_end) <= view_limit;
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

XRange zoom_about(XRange range, float width, double column, int max_column, bool in) {
    if (max_column <= 0 || !std::isfinite(column)) return range;
    const real t = std::clamp<real>(column / max_column, real(0), real(1));
    const real d2 = 2 * (working::fabs(static_cast<real>(width)) / static_cast<real>(view_step_parts));
    const real start = range.start, end = range.end;
    if (in) return kept(range, start + d2 * t, end - d2 * (1 - t));
    return kept(range, start - d2 * t, end + d2 * (1 - t));
}

XRange dragged(XRange start, float step, double pixels) {
    if (!std::isfinite(pixels)) return start;
    const real shift = static_cast<real>(pixels) * step;
    return kept(start, start.start - shift, start.end - shift);
}

XRange interval_of(XRange range, float step, double from, double to) {
    if (!std::isfinite(from) || !std::isfinite(to) || std::fabs(to - from) < 2) return range;
    const real lo = std::min(from, to), hi = std::max(from, to);
    return kept(range, range.start + lo * step, range.start + hi * step);
}

XRange pinched(XRange start, float step, double from, double to, double spread, XRange current) {
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(spread) || !(spread > 0)) return current;
    const real new_step = static_cast<real>(step) / static_cast<real>(spread);
    const real held = static_cast<real>(start.start) + static_cast<real>(from) * step;
    const real width = (static_cast<real>(start.end) - start.start) / static_cast<real>(spread);
    const real new_start = held - static_cast<real>(to) * new_step;
    const XRange made = kept(current, new_start, new_start + width);
    const bool narrower = static_cast<real>(made.end) - made.start < static_cast<real>(current.end) - current.start;
    if (narrower && zoom_in(current) == current) return current;
    return made;
}
