// The view commands, each a pure function of the x range it is given. The keys' four move both
// ends by d = |w| / 5, where w is the range's width as the fit measures it (x_width), so that a
// command gives the same range whether or not a frame was fitted in between; the pointer's zoom
// about a point, drag the graph and show an interval.
#pragma once

#include "x_range.h"

// No command takes an end beyond ±view_limit. Within it every sample (|f(x)| <= x^2 / 4), the
// height of the y range and both steps stay finite in single precision: L^2 / 2 < FLT_MAX.
inline constexpr float view_limit = 2.6e19f;

// Each returns the range it is given when the move would take an end beyond ±view_limit.
XRange zoom_in(XRange view);    // start + d, end - d
XRange zoom_out(XRange view);   // start - d, end + d
XRange pan_left(XRange view);   // start - d, end - d
XRange pan_right(XRange view);  // start + d, end + d

using ViewCommand = XRange (*)(XRange);

// The range after `times` runs of `command` from `from`.
XRange repeated(ViewCommand command, XRange from, int times);

// How many runs of `command` from `from` change the range: after them it stays as it is.
int runs_until_it_stops(ViewCommand command, XRange from = initial_view);

// The pointer's commands as pure functions of the range on the screen. Each new end is computed at
// working precision and stored in single precision. A result that would leave ±view_limit, or
// whose ends would not be in increasing order, is not made: `range` comes back as it was.

// A zoom about the x of picture column `column` (0 .. max_column, a fraction where the picture is
// scaled): by the keys' d = |width| / 5, the width loses 2d (in: 3/5 of it stays) or gains 2d
// (out: 7/5), and the point keeps its place column / max_column along it, so that after the fit
// the x under the pointer lies within one pixel column of where it was.
XRange zoom_about(XRange range, float width, double column, int max_column, bool in);

// The range of a drag: `start`, the range when the drag began, moved by exactly `pixels` x
// `step` (step = that frame's krok_x), to the left for a drag to the right, so that the graph
// stays under the hand.
XRange dragged(XRange start, float step, double pixels);

// The x interval from picture column `from` to column `to` (either order) of `range` with `step`
// per column: its ends x_start + column x step. Narrower than two columns it is taken for a click:
// `range` comes back as it was.
XRange interval_of(XRange range, float step, double from, double to);

// A pinch of two fingers: `start`, the range when the pinch began (`step` per column), its width
// divided by `spread`, and the x that lay under column `from` then put under column `to`: a zoom
// about a point and a pan in one, so that the graph stays under both fingers. Not made, `current`
// coming back, where the keys' limits would stop it: beyond ±view_limit, ends out of order, or
// narrower than `current` when zoom_in can narrow `current` no further.
XRange pinched(XRange start, float step, double from, double to, double spread, XRange current);
