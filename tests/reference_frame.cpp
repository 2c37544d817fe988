/*
 * Draws grid lines, number labels, axes, the curve and the information panel straight onto the
 * shared graphics surface, then returns a copy of its pixels. The view's limits and steps are read
 * from state set elsewhere, so they must be in place before either function is called. The drawing
 * narrows its results to 16 bits without checking them; reference_frame_is_exact bounds the same
 * quotients beforehand, so ask it first.
 */
#include "reference_frame.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fit.h"
#include "frame.h"
#include "graphics.h"
#include "krivon1.h"
#include "view_state.h"

namespace {

using real = long double;

// Cuts toward zero and keeps the low 16 bits: -3.7 gives -3, and 40000 wraps to -25536.
int16_t trunc16(real v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(std::trunc(v)))); }

// The bound is the same on both sides, so -32768 is refused and a value that passes can be
// negated. NaN fails the comparison.
bool fits16(real v) { return std::fabs(std::trunc(v)) <= 32767; }

int16_t offset_b() { return static_cast<int16_t>(-trunc16(x_start / static_cast<real>(krok_x))); }
int16_t offset_a() { return static_cast<int16_t>(-trunc16(y_start / static_cast<real>(krok_y))); }

}  // namespace

bool reference_frame_is_exact() {
    if (!std::isnormal(krok_x) || !std::isnormal(krok_y)) return false;
    const real a = y_start / static_cast<real>(krok_y), b = x_start / static_cast<real>(krok_x);
    if (!fits16(a) || !fits16(b) || !fits16(y_start) || !fits16(y_end) || !fits16(x_start) || !fits16(x_end)) {
        return false;
    }
    // An end of 32767 would keep the 16-bit loop counters below from ever passing it.
    if (std::trunc(y_end) >= 32767 || std::trunc(x_end) >= 32767) return false;
    const real rows = std::fabs(a) + std::fabs(y_end / static_cast<real>(krok_y)) + 1000;
    const real columns = std::fabs(b) + std::fabs(x_end / static_cast<real>(krok_x)) + 1000;
    return rows <= 32767 && columns <= 32767;
}

std::vector<uint8_t> reference_frame() {
    const int16_t maxx = getmaxx(), maxy = getmaxy();
    const int16_t A = offset_a(), B = offset_b();
    char sx1[10];
    cleardevice();

    setcolor(LIGHTGRAY);
    setlinestyle(SOLID_LINE, 1, 2);
    if (x_start < 0 && x_end > 0) line(B, 1, B, maxy);
    setcolor(DARKGRAY);
    setlinestyle(DOTTED_LINE, 1, NORM_WIDTH);
    // Cutting toward zero can start below the view: with y_start 2.5 and a step of 0.5, A is -5
    // and the line for 2 lands on row maxy + 1.
    for (int16_t ix1 = trunc16(y_start); ix1 <= trunc16(y_end); ++ix1) {
        const auto r = static_cast<int16_t>(maxy - static_cast<int16_t>(A + trunc16(ix1 / static_cast<real>(krok_y))));
        if (ix1 != 0) line(1, r, maxx, r);
        std::snprintf(sx1, sizeof sx1, "%d", ix1);
        outtextxy(static_cast<int16_t>(B + 2), static_cast<int16_t>(r + 2), sx1);
    }
    setcolor(LIGHTGRAY);
    setlinestyle(SOLID_LINE, 1, 2);
    if (y_start < 0 && y_end > 0) line(1, static_cast<int16_t>(maxy - A), maxx, static_cast<int16_t>(maxy - A));
    setcolor(DARKGRAY);
    setlinestyle(DOTTED_LINE, 1, NORM_WIDTH);
    for (int16_t ix1 = trunc16(x_start); ix1 <= trunc16(x_end); ++ix1) {
        const auto c = static_cast<int16_t>(B + trunc16(ix1 / static_cast<real>(krok_x)));
        if (ix1 != 0) line(c, 1, c, maxy);
        std::snprintf(sx1, sizeof sx1, "%d", ix1);
        outtextxy(static_cast<int16_t>(c + 2), static_cast<int16_t>(maxy - A + 2), sx1);
    }
    setlinestyle(SOLID_LINE, 1, NORM_WIDTH);

    setcolor(YELLOW);
    // A is added before the cut, unlike in the grid's rows: for a quotient of -2.5 and A = 10 this
    // gives 7, where the grid's order gives 8.
    auto height = [&](int column) { return trunc16(krivon1(sample_x(column)) / static_cast<real>(krok_y) + A); };
    int16_t ix3 = height(0);
    for (int16_t ix1 = 1; ix1 < maxx; ++ix1) {
        const int16_t ix2 = height(ix1);
        line(static_cast<int16_t>(ix1 - 1), static_cast<int16_t>(maxy - ix3), ix1, static_cast<int16_t>(maxy - ix2));
        ix3 = ix2;
    }

    draw_information_panel();  // the same in any arithmetic
    const uint8_t* p = surface_pixels();
    return std::vector<uint8_t>(p, p + SURFACE_WIDTH * SURFACE_HEIGHT);
}
