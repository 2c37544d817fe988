// Room src/view: the view model: the view (this header), an x range (x_range.h), the function
// drawn (krivon1.h) and what the keys and the pointer do to the view (view_commands.h). Of the platform it uses only what a view key is
// worth (console/key_codes.h).
//
// The view: the x range the user looks at, the y range fitted to it, and what one pixel column
// and one pixel row stand for. Single precision, program-wide, zero until the program sets them.
#pragma once

extern float x_start, x_end, x_vzd, krok_x;  // x range, its width, x units per pixel column
extern float y_start, y_end, y_vzd, krok_y;  // y range, its height, y units per pixel row

// All eight values at once, to set a view aside and put it back exactly.
struct ViewStateValues {
    float x_start, x_end, x_vzd, krok_x;
    float y_start, y_end, y_vzd, krok_y;
};
ViewStateValues view_state_values();
void set_view_state_values(const ViewStateValues& values);
