// The rulers' ticks of the frame being drawn, from the fitted view.
#pragma once

#include "around_picture.h"

// The ticks of the x range (along the picture's columns) and of the fitted y range (its rows), as
// ruler_ticks.h chooses them, each placed where the frame's own mapping puts its value: the column
// grid_position of the x map gives it, and the row maxy - grid_position of the y map. So a tick of
// a whole number stands on that number's grid line. Ticks off the picture are left out; a flat y
// range has one tick, its value, at the row the frame draws it in.
FrameRulers frame_rulers();
