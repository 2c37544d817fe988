#include "frame.h"
#include "frame_geometry.h"
#include "graphics.h"
#include "grid.h"
#include "view_state.h"

void draw_osy() {
    const int16_t maxx = getmaxx(), maxy = getmaxy();
    const AxisMap x = x_axis_map(maxx);
    const AxisMap y = y_axis_map(maxy);

    setcolor(LIGHTGRAY);
    setlinestyle(SOLID_LINE, 1, 2);
    if (x_start < 0 && x_end > 0) {
        const int16_t b = to_coord16(x.zero_at);
        line(b, 1, b, getmaxy());
    }

    setcolor(DARKGRAY);
    setlinestyle(DOTTED_LINE, 1, NORM_WIDTH);
    draw_grid(GridLines::horizontal, y, x, y_start, y_end);

    setcolor(LIGHTGRAY);
    setlinestyle(SOLID_LINE, 1, 2);
    if (y_start < 0 && y_end > 0) {
        const int16_t row = to_coord16(getmaxy() - y.zero_at);
        line(1, row, getmaxx(), row);
    }

    setcolor(DARKGRAY);
    setlinestyle(DOTTED_LINE, 1, NORM_WIDTH);
    draw_grid(GridLines::vertical, x, y, x_start, x_end);
}
