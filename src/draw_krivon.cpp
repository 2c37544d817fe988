#include <cstring>

#include "credits.h"
#include "frame.h"
#include "frame_geometry.h"
#include "graphics.h"

namespace {

// A polyline through the points of columns 0 .. maxx - 1, in the line style draw_osy left.
void draw_curve() {
    const AxisMap y = y_axis_map(getmaxy());
    setcolor(YELLOW);
    int64_t ix3 = curve_height(y, 0);
    for (int16_t ix1 = 1; ix1 < getmaxx(); ++ix1) {
        const int64_t ix2 = curve_height(y, ix1);
        line(static_cast<int16_t>(ix1 - 1), to_coord16(getmaxy() - ix3), ix1, to_coord16(getmaxy() - ix2));
        ix3 = ix2;
    }
}

void draw_panel() {
    setfillstyle(SOLID_FILL, BLACK);
    bar(1, 1, 299, 54);
    setcolor(LIGHTGRAY);
    rectangle(0, 0, 300, 55);
    setcolor(WHITE);
    outtextxy(5, 5, "Krivon v1.2");
    setcolor(LIGHTGRAY);
    outtextxy(5, 15, credit_line_1);
    outtextxy(5, 25, credit_line_2);
    char sx1[50];
    std::strcpy(sx1, "f(x): y=");
    std::strcat(sx1, "sin(x)*pow(x,2)/4");
    setcolor(DARKGRAY);
    outtextxy(5, 40, sx1);
}

}  // namespace

void draw_krivon() {
    cleardevice();
    draw_osy();
    draw_curve();
    draw_panel();
}
