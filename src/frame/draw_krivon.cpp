#include <algorithm>
#include <cstring>

#include "credits.h"
#include "frame.h"
#include "frame_geometry.h"
#include "graphics.h"
#include "krivon_version.h"

namespace {

// A polyline through the points of columns 0 .. maxx - 1, solid and one pixel wide. The heights
// are taken first, all in one loop, and then joined: the same strokes in the same order, with the
// samples free to overlap one another.
void draw_curve() {
    const AxisMap y = y_axis_map(getmaxy());
    const int16_t maxx = getmaxx(), maxy = getmaxy();
    int16_t rows[SURFACE_WIDTH];
    for (int16_t ix1 = 0; ix1 < maxx && ix1 < SURFACE_WIDTH; ++ix1) rows[ix1] = to_coord16(maxy - curve_height(y, ix1));
    setcolor(YELLOW);
    setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
    column_polyline(rows, std::min<int>(maxx, SURFACE_WIDTH));
}

}  // namespace

void draw_information_panel() {
    setfillstyle(SOLID_FILL, BLACK);
    bar(1, 1, 299, 54);
    setcolor(LIGHTGRAY);
    setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
    rectangle(0, 0, 300, 55);
    setcolor(WHITE);
    outtextxy(5, 5, krivon_title);
    setcolor(LIGHTGRAY);
    outtextxy(5, 15, credit_line_1);
    outtextxy(5, 25, credit_line_2);
    char sx1[50];
    std::strcpy(sx1, "f(x): y=");
    std::strcat(sx1, "sin(x)*pow(x,2)/4");
    setcolor(DARKGRAY);
    outtextxy(5, 40, sx1);
}

void draw_krivon_part(int part) {
    if (part == 0) {
        cleardevice();
        draw_osy();
    } else if (part == 1) {
        draw_curve();
        draw_information_panel();
    }
}

void draw_krivon() {
    for (int part = 0; part < krivon_parts; ++part) draw_krivon_part(part);
}
