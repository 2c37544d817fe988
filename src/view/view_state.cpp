#include "view_state.h"

float x_start, x_end, x_vzd, krok_x;
float y_start, y_end, y_vzd, krok_y;
