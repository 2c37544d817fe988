#include "view_state.h"

float x_start, x_end, x_vzd, krok_x;
float y_start, y_end, y_vzd, krok_y;

ViewStateValues view_state_values() { return {x_start, x_end, x_vzd, krok_x, y_start, y_end, y_vzd, krok_y}; }

void set_view_state_values(const ViewStateValues& v) {
    x_start = v.x_start, x_end = v.x_end, x_vzd = v.x_vzd, krok_x = v.krok_x;
    y_start = v.y_start, y_end = v.y_end, y_vzd = v.y_vzd, krok_y = v.krok_y;
}
