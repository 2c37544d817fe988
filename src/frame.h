// One frame on the screen, drawn from the fitted view.
#pragma once

// Axes, the dotted grid and its labels. Leaves the colour DARKGRAY and the line style SOLID_LINE,
// NORM_WIDTH, which the curve and the panel's border are drawn in.
void draw_osy();

// The information panel in the top-left corner: black box, light-grey border, title, credit lines
// and formula, over whatever lies there.
void draw_information_panel();

// The whole frame: clear, axes and grid, the curve in yellow, the information panel on top.
void draw_krivon();
