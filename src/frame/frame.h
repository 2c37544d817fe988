// Room src/frame: the fit and the frame: the y range fitted to the samples (fit.h), the axes,
// grid, labels, curve and panel drawn on the surface, and the icon. It uses src/view, the surface
// and process/ (the version in the panel).
//
// One frame on the screen, drawn from the fitted view.
#pragma once

// Axes, the dotted grid and its labels. Each step here and below sets the colour and line style it
// draws with, and none relies on what another leaves.
void draw_osy();

// The information panel in the top-left corner: black box, light-grey border (solid, one pixel),
// title, credit lines and formula, over whatever lies there.
void draw_information_panel();

// The whole frame: clear, axes and grid, the curve in yellow, the information panel on top.
void draw_krivon();
