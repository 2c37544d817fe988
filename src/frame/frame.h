// Room src/frame: the fit and the frame: the y range fitted to the samples (fit.h), the axes,
// grid, labels, curve and panel drawn on the surface (a given view's too), and the icon. It uses
// src/view, the surface and process/ (the version in the panel).
//
// One frame on the screen, drawn from the fitted view.
#pragma once

#include "x_range.h"

// Axes, the dotted grid and its labels. Each step here and below sets the colour and line style it
// draws with, and none relies on what another leaves.
void draw_osy();

// The information panel in the top-left corner: black box, light-grey border (solid, one pixel),
// title, credit lines and formula, over whatever lies there.
void draw_information_panel();

// The whole frame: clear, axes and grid, the curve in yellow, the information panel on top.
void draw_krivon();

// draw_krivon in its two parts, 0 then 1: clear, axes and grid; the curve and the panel.
inline constexpr int krivon_parts = 2;
void draw_krivon_part(int part);

// The frame of the view of x from view.start to view.end: sets x_start and x_end, fits the view
// and draws the whole frame on the surface. Needs no display: the surface draws whether one is
// open or not, and the frame depends on nothing drawn or set before it. The frame loop, --save,
// the tests and the benchmarks all draw their frames with it.
void draw_view_frame(XRange view);

// draw_view_frame(view) in steps that may run apart, with other work between them: steps 0 ..
// frame_steps - 1 of one view, in order, leave the surface and the view state as draw_view_frame
// does, as long as each step finds the view state as the step before left it. Step 0 sets x_start
// and x_end and fits; step 1 clears the surface and draws the axes and the grid; step 2 the curve
// and the panel.
inline constexpr int frame_steps = 1 + krivon_parts;
void draw_view_frame_step(XRange view, int step);
