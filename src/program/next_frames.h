// The frames the view keys would show next, drawn ahead while the frame loop waits for a key, so
// that such a key only has its frame put on the screen.
//
// Drawn one step at a time (a frame's fit, its axes and grid, its curve and panel), each on a
// surface of its own (drawing_surface.h) and with the frame's own view state, which is set aside
// again before the step returns: between steps the view state, the screen's pixels and its
// settings are exactly those of the frame on the screen, so that whatever reads them while the
// loop waits (the pointer's reading, a redraw, a saved picture) sees that frame. A frame drawn
// ahead is the frame draw_view_frame draws for its view, which depends on the view's two ends
// alone.
//
// The steps run on the frame loop's own thread, in its waits for a key (display_set_idle_work),
// not on a thread of their own: the frame is drawn against program-wide state (the view, the
// surface's settings, the fit's samples, the grid's label layers), all of which a second thread
// would need copies of, and a single one missed would be a race. A step is one part of a frame
// (the fit; the axes and grid; the curve and panel), at most about 0.1 ms: as long as a key that
// comes meanwhile waits.
#pragma once

#include <vector>

#include "commands.h"
#include "display.h"
#include "x_range.h"

// The views the table's view commands (commands()) would give `shown`, `first`'s first when it is
// one of them (a held key runs its command again), each once, and none equal to `shown`: the ends
// compared bit for bit, as they decide a frame.
std::vector<XRange> next_key_views(XRange shown, const Command* first = nullptr);

// Forgets every frame drawn ahead, finished or not, keeps the frame on the screen (of x_start ..
// x_end, with `shown_rulers`) as the finished frame of its view, for a key that leaves the view as
// it is, and sets out to draw the frames of `views`, in order.
void plan_next_frames(const FrameRulers& shown_rulers, const std::vector<XRange>& views);

// Draws the next step of the frames planned; false when every one is finished (then it draws
// nothing). Made to be display.h's idle work.
bool draw_next_frame_step();

// Whether the frame of `view` (ends bit for bit) is finished. If so, puts it on the screen as
// draw_view_frame(view) would have drawn it: its pixels and the surface's settings, the view state
// its fit gave, and `rulers` = frame_rulers() of it.
bool show_next_frame(XRange view, FrameRulers& rulers);

// How many of the frames planned are finished (the one on the screen too), and how many steps were
// drawn since the last plan.
int next_frames_finished();
int next_frame_steps_drawn();
