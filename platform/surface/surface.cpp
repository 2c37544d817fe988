#include <algorithm>
#include <bit>
#include <array>
#include <cstdlib>
#include <cstring>

#include "display.h"
#include "drawing_surface.h"
#include "font8x8.h"
#include "graphics.h"

namespace {

constexpr int max_x = SURFACE_WIDTH - 1;
constexpr int max_y = SURFACE_HEIGHT - 1;

constexpr std::array<uint16_t, 4> style_patterns = {
    0xFFFF,  // SOLID_LINE
    DOTTED_PATTERN,
    0xFC78,  // CENTER_LINE
    0xF8F8,  // DASHED_LINE
};

// The pixels live apart from the settings, whose defaults are not zero: so they stay in .bss instead
// of 300 kB of zeros in the binary.
alignas(64) std::array<uint8_t, SURFACE_WIDTH * SURFACE_HEIGHT> screen_pixels;

SurfaceSettings screen_settings_now;
static_assert(SurfaceSettings{}.line_pattern == style_patterns[SOLID_LINE]);

// What the drawing calls draw on: the screen, or a DrawingSurface while a DrawingOn lives.
uint8_t* pixels_on = screen_pixels.data();
SurfaceSettings* settings_on = &screen_settings_now;

struct Device {
    int16_t result = grOk;
    bool open = false;
};

Device device;

bool on_screen(int64_t x, int64_t y) { return x >= 0 && x <= max_x && y >= 0 && y <= max_y; }

void put(int64_t x, int64_t y, uint8_t color) {
    if (on_screen(x, y)) pixels_on[static_cast<size_t>(y * SURFACE_WIDTH + x)] = color;
}

void fill_rows(int64_t left, int64_t top, int64_t right, int64_t bottom, uint8_t color) {
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, max_x);
    bottom = std::min<int64_t>(bottom, max_y);
    if (left > right || top > bottom) return;
    for (int64_t y = top; y <= bottom; ++y) {
        std::memset(&pixels_on[static_cast<size_t>(y * SURFACE_WIDTH + left)], color,
                    static_cast<size_t>(right - left + 1));
    }
}

// For each byte of a bit row, the eight pixel bytes it selects: its top bit the first.
constexpr std::array<uint64_t, 256> byte_masks = [] {
    std::array<uint64_t, 256> masks{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (int i = 0; i < 8; ++i) {
            if ((byte >> (7 - i)) & 1u) masks[byte] |= UINT64_C(0xFF) << (8 * i);
        }
    }
    return masks;
}();

// The pixels of one line, stepping along its major axis; the minor coordinate at step k is
// k * minor_extent / steps rounded half up, kept exactly in 64 bits.
struct Stroke {
    int64_t major0, minor0;   // the first end point, in (major, minor) terms
    int64_t major_step, minor_step;  // +1 or -1
    int64_t steps, minor_extent;     // |major delta|, |minor delta|
    bool x_major;
};

void plot_stroke_pixel(const Stroke& s, int64_t major, int64_t minor) {
    const int64_t x = s.x_major ? major : minor;
    const int64_t y = s.x_major ? minor : major;
    if (settings_on->thickness == NORM_WIDTH) {
        put(x, y, settings_on->color);
        return;
    }
    // The thick line grows below an x-major line and to the right of a y-major one.
    const int64_t nx = s.x_major ? 0 : 1;
    const int64_t ny = s.x_major ? 1 : 0;
    put(x, y, settings_on->color);
    if (settings_on->thickness >= 2) put(x + nx, y + ny, settings_on->color);
    if (settings_on->thickness >= 3) put(x - nx, y - ny, settings_on->color);
}

// An axis-aligned line: the minor coordinate is fixed, so each of its one to three rows (or
// columns) is clipped once and walked without per-pixel checks.
void draw_straight_stroke(const Stroke& s, int64_t k_first, int64_t k_last) {
    const uint16_t pattern = settings_on->line_pattern;
    const uint8_t color = settings_on->color;
    uint8_t* pixels = pixels_on;
    const int64_t minor_max = s.x_major ? max_y : max_x;
    const int64_t step = s.major_step * (s.x_major ? 1 : SURFACE_WIDTH);
    auto on = [pattern](int64_t k) { return ((pattern >> (15 - (k & 15))) & 1u) != 0; };
    for (int64_t side : {int64_t{0}, int64_t{1}, int64_t{-1}}) {
        if ((side == 1 && settings_on->thickness < 2) || (side == -1 && settings_on->thickness < 3)) continue;
        const int64_t minor = s.minor0 + side;
        if (minor < 0 || minor > minor_max) continue;
        const int64_t major_first = s.major0 + s.major_step * k_first;
        const int64_t first = s.x_major ? minor * SURFACE_WIDTH + major_first : major_first * SURFACE_WIDTH + minor;
        auto index = [&](int64_t k) { return static_cast<size_t>(first + (k - k_first) * step); };
        if (pattern == 0xFFFF && s.x_major) {
            std::memset(pixels + index(s.major_step > 0 ? k_first : k_last), color,
                        static_cast<size_t>(k_last - k_first + 1));
        } else if (s.x_major) {
            // Along a row, eight pixels at a time from the leftmost: the pattern repeats every 16
            // pixels, so two byte masks, used in turn, hold it.
            const int64_t k_left = s.major_step > 0 ? k_first : k_last;
            uint8_t* const left = pixels + index(k_left);
            auto k_at = [&](int64_t offset) { return k_left + s.major_step * offset; };
            // Bit 15 - j of `first16` says whether pixel j from the leftmost is drawn: the pattern
            // turned to the leftmost pixel's step, read backwards for a line drawn leftwards.
            const auto turn = [](uint32_t bits, int by) { return (bits << by | bits >> (16 - by)) & 0xFFFFu; };
            uint32_t first16;
            if (s.major_step > 0) {
                first16 = turn(pattern, static_cast<int>(k_left & 15));
            } else {
                uint32_t backwards = 0;
                for (int i = 0; i < 16; ++i) backwards |= ((pattern >> i) & 1u) << (15 - i);
                first16 = turn(backwards, static_cast<int>((16 - ((k_left + 1) & 15)) & 15));
            }
            const uint64_t masks[2] = {byte_masks[first16 >> 8], byte_masks[first16 & 0xFF]};
            const uint64_t fill = color * UINT64_C(0x0101010101010101);
            auto put_eight = [fill](uint8_t* at, uint64_t mask) {
                uint64_t eight;
                std::memcpy(&eight, at, 8);
                eight = (eight & ~mask) | (fill & mask);
                std::memcpy(at, &eight, 8);
            };
            const int64_t count = k_last - k_first + 1;
            int64_t j = 0;
            for (; j + 16 <= count; j += 16) {
                put_eight(left + j, masks[0]);
                put_eight(left + j + 8, masks[1]);
            }
            if (j + 8 <= count) {
                put_eight(left + j, masks[0]);
                j += 8;
            }
            for (; j < count; ++j) {
                if (on(k_at(j))) left[j] = color;
            }
        } else {
            // Down a column the rows are walked in order, which the cache prefers, 16 at a time.
            int64_t offsets[16], count = 0;
            for (int64_t bit = 0; bit < 16; ++bit) {
                if (on(bit)) offsets[count++] = bit * step;
            }
            int64_t k = k_first;
            for (; k <= k_last && (k & 15) != 0; ++k) {
                if (on(k)) pixels[index(k)] = color;
            }
            for (; k + 15 <= k_last; k += 16) {
                const auto block = static_cast<int64_t>(index(k));
                for (int64_t i = 0; i < count; ++i) pixels[block + offsets[i]] = color;
            }
            for (; k <= k_last; ++k) {
                if (on(k)) pixels[index(k)] = color;
            }
        }
    }
}

void draw_stroke(const Stroke& s) {
    // Only the steps whose major coordinate lies on the screen are walked (a thick line's extra
    // pixels lie beside them on the minor axis): a line's cost does not grow with its off-screen part.
    const int64_t lo = 0, hi = s.x_major ? max_x : max_y;
    int64_t k_first, k_last;
    if (s.major_step > 0) {
        k_first = lo - s.major0;
        k_last = hi - s.major0;
    } else {
        k_first = s.major0 - hi;
        k_last = s.major0 - lo;
    }
    k_first = std::max<int64_t>(k_first, 0);
    k_last = std::min<int64_t>(k_last, s.steps);
    if (k_first > k_last) return;
    if (s.minor_extent == 0) {
        draw_straight_stroke(s, k_first, k_last);
        return;
    }

    const int64_t two_n = 2 * s.steps;
    // The minor offset at the first step walked: at the first end point it is 0 with half a step's
    // remainder; further along it takes one division.
    int64_t minor_offset = 0, remainder = s.steps;
    if (k_first > 0) {
        const int64_t numerator = 2 * k_first * s.minor_extent + s.steps;
        minor_offset = numerator / two_n;
        remainder = numerator % two_n;
    }
    const uint16_t pattern = settings_on->line_pattern;
    const int64_t minor_end = s.minor0 + s.minor_step * s.minor_extent;
    const int64_t minor_max = s.x_major ? max_y : max_x;
    const bool minor_on_screen = s.minor0 >= 0 && s.minor0 <= minor_max && minor_end >= 0 && minor_end <= minor_max;
    if (pattern == 0xFFFF && settings_on->thickness == NORM_WIDTH && minor_on_screen) {
        // Every pixel walked is on the screen: no test per pixel (the curve's strokes).
        const int64_t major_stride = s.x_major ? 1 : SURFACE_WIDTH, minor_stride = s.x_major ? SURFACE_WIDTH : 1;
        const int64_t x = s.x_major ? s.major0 + s.major_step * k_first : s.minor0 + s.minor_step * minor_offset;
        const int64_t y = s.x_major ? s.minor0 + s.minor_step * minor_offset : s.major0 + s.major_step * k_first;
        int64_t at = y * SURFACE_WIDTH + x;
        const int64_t major_move = s.major_step * major_stride, minor_move = s.minor_step * minor_stride;
        if (4 * s.minor_extent <= s.steps) {
            // Steep against its major axis (a zoomed-out curve's strokes): walked in runs of equal
            // minor offset m, each ending before the first step k with steps + 2 k e >= 2 (m + 1) steps.
            const uint8_t color = settings_on->color;
            int64_t k = k_first;
            for (int64_t m = minor_offset; k <= k_last; ++m, at += minor_move) {
                const int64_t e2 = 2 * s.minor_extent;
                const int64_t end = std::min(((2 * m + 1) * s.steps + e2 - 1) / e2, k_last + 1);
                for (; k < end; ++k, at += major_move) pixels_on[static_cast<size_t>(at)] = color;
            }
            return;
        }
        const uint8_t color = settings_on->color;
        for (int64_t k = k_first; k <= k_last; ++k, at += major_move) {
            pixels_on[static_cast<size_t>(at)] = color;
            remainder += 2 * s.minor_extent;
            if (remainder >= two_n) {
                remainder -= two_n;
                at += minor_move;
            }
        }
        return;
    }
    for (int64_t k = k_first; k <= k_last; ++k) {
        if ((pattern >> (15 - (k & 15))) & 1u) {
            plot_stroke_pixel(s, s.major0 + s.major_step * k, s.minor0 + s.minor_step * minor_offset);
        }
        remainder += 2 * s.minor_extent;
        if (remainder >= two_n) {
            remainder -= two_n;
            ++minor_offset;
        }
    }
}

}  // namespace

void initgraph(int16_t* graphdriver, int16_t* graphmode, const char* /*pathtodriver*/) {
    if (!device.open && !display_open()) {
        device.result = grNotDetected;
        return;
    }
    device.open = true;
    if (graphdriver) *graphdriver = VGA;
    if (graphmode) *graphmode = VGAHI;
    screen_settings_now = SurfaceSettings{};
    screen_pixels.fill(BLACK);
    device.result = grOk;
}

int16_t graphresult() {
    const int16_t result = device.result;
    device.result = grOk;
    return result;
}

int16_t getmaxx() { return max_x; }
int16_t getmaxy() { return max_y; }

void setcolor(int16_t color) { settings_on->color = static_cast<uint8_t>(color & 0x0F); }

void setlinestyle(int16_t linestyle, uint16_t pattern, int16_t thickness) {
    if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE || thickness < NORM_WIDTH ||
        thickness > THICK_WIDTH) {
        device.result = grError;
        return;
    }
    settings_on->line_pattern = linestyle == USERBIT_LINE ? pattern : style_patterns[static_cast<size_t>(linestyle)];
    settings_on->thickness = thickness;
}

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    if ((dx == 1 || dx == -1) && settings_on->line_pattern == 0xFFFF && settings_on->thickness == NORM_WIDTH &&
        on_screen(x1, y1) && on_screen(x2, y2)) {
        // A stroke between neighbouring columns, as the curve is made of: its first half stays in
        // the first column (step k with 2k < |dy|), the rest lies in the second.
        const int64_t n = std::abs(dy), sy = dy < 0 ? -1 : 1;
        uint8_t* pixels = pixels_on;
        const uint8_t color = settings_on->color;
        for (int64_t k = 0; k <= std::max<int64_t>(n, 1); ++k) {
            const int64_t y = n <= 1 ? (k == 0 ? y1 : y2) : y1 + sy * k;
            const int64_t x = (n <= 1 ? k == 1 : 2 * k >= n) ? x2 : x1;
            pixels[static_cast<size_t>(y * SURFACE_WIDTH + x)] = color;
        }
        return;
    }
    const bool x_major = std::abs(dx) >= std::abs(dy);
    Stroke s{};
    s.x_major = x_major;
    s.major0 = x_major ? x1 : y1;
    s.minor0 = x_major ? y1 : x1;
    const int64_t major_delta = x_major ? dx : dy;
    const int64_t minor_delta = x_major ? dy : dx;
    s.major_step = major_delta < 0 ? -1 : 1;
    s.minor_step = minor_delta < 0 ? -1 : 1;
    s.steps = std::abs(major_delta);
    s.minor_extent = std::abs(minor_delta);
    draw_stroke(s);
}

void column_polyline(const int16_t rows[], int count) {
    count = std::min(count, SURFACE_WIDTH);
    if (settings_on->line_pattern != 0xFFFF || settings_on->thickness != NORM_WIDTH) {
        for (int x = 1; x < count; ++x) line(static_cast<int16_t>(x - 1), rows[x - 1], static_cast<int16_t>(x), rows[x]);
        return;
    }
    // Each stroke puts its steps k with 2k < |dy| in its first column and the rest in its second (as
    // line() walks it), so each column's pixels are one span through its own point: gathered as
    // spans, they are drawn a row at a time.
    int64_t top[SURFACE_WIDTH], bottom[SURFACE_WIDTH];
    for (int x = 0; x < count; ++x) top[x] = bottom[x] = rows[x];
    auto take = [&](int x, int64_t y) {
        top[x] = std::min(top[x], y);
        bottom[x] = std::max(bottom[x], y);
    };
    for (int x = 1; x < count; ++x) {
        const int64_t y1 = rows[x - 1], y2 = rows[x], n = std::abs(y2 - y1), sy = y2 < y1 ? -1 : 1;
        if (n <= 1) continue;  // one pixel in each column: their own points
        const int64_t last_first = (n - 1) / 2;
        take(x - 1, y1 + sy * last_first);
        take(x, y1 + sy * (last_first + 1));
    }
    int64_t pixels = 0;
    for (int x = 0; x < count; ++x) {
        top[x] = std::max<int64_t>(top[x], 0);
        bottom[x] = std::min<int64_t>(bottom[x], max_y);
        pixels += std::max<int64_t>(bottom[x] - top[x] + 1, 0);
    }
    // A short curve is cheaper drawn down its columns than a row at a time.
    constexpr int64_t fewest_by_rows = 16 * SURFACE_WIDTH;
    if (pixels < fewest_by_rows) {
        const uint8_t color = settings_on->color;
        for (int x = 0; x < count && count > 1; ++x) {
            for (int64_t y = top[x]; y <= bottom[x]; ++y) pixels_on[static_cast<size_t>(y * SURFACE_WIDTH + x)] = color;
        }
        return;
    }
    static uint64_t starts[SURFACE_HEIGHT][SURFACE_WIDTH / 64], ends[SURFACE_HEIGHT][SURFACE_WIDTH / 64];
    int64_t first_row = SURFACE_HEIGHT, last_row = -1;
    for (int x = 0; x < count; ++x) {
        const int64_t from = top[x], to = bottom[x];
        if (from > to) continue;
        const uint64_t bit = uint64_t{1} << (63 - x % 64);
        starts[from][x / 64] |= bit;
        ends[to][x / 64] |= bit;
        first_row = std::min(first_row, from);
        last_row = std::max(last_row, to);
    }
    uint64_t active[SURFACE_WIDTH / 64] = {};
    for (int64_t y = first_row; y <= last_row; ++y) {
        for (int w = 0; w < SURFACE_WIDTH / 64; ++w) active[w] |= starts[y][w];
        putbits(static_cast<int16_t>(y), active);
        for (int w = 0; w < SURFACE_WIDTH / 64; ++w) {
            active[w] &= ~ends[y][w];
            starts[y][w] = ends[y][w] = 0;
        }
    }
}

void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
}

void setfillstyle(int16_t pattern, int16_t color) {
    settings_on->fill_color = pattern == EMPTY_FILL ? uint8_t{BLACK} : static_cast<uint8_t>(color & 0x0F);
}

void bar(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    fill_rows(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom),
              settings_on->fill_color);
}

void putmask8x8(int16_t x, int16_t y, const uint8_t rows[8]) {
    if (x > max_x || y > max_y || x < -(FONT_CELL - 1) || y < -(FONT_CELL - 1)) return;
    if (x >= 0 && y >= 0 && x <= max_x - (FONT_CELL - 1) && y <= max_y - (FONT_CELL - 1)) {
        uint8_t* row = &pixels_on[static_cast<size_t>(y * SURFACE_WIDTH + x)];
        const uint8_t color = settings_on->color;
        for (int r = 0; r < FONT_CELL; ++r, row += SURFACE_WIDTH) {
            for (unsigned bits = rows[r]; bits != 0; bits &= bits - 1) row[7 - std::countr_zero(bits)] = color;
        }
        return;
    }
    for (int r = 0; r < FONT_CELL; ++r) {
        const unsigned bits = rows[r];
        if (bits == 0) continue;
        for (int c = 0; c < FONT_CELL; ++c) {
            if (bits & (0x80u >> c)) put(int64_t{x} + c, int64_t{y} + r, settings_on->color);
        }
    }
}

void putbits(int16_t y, const uint64_t words[SURFACE_WIDTH / 64]) {
    if (y < 0 || y > max_y) return;
    uint8_t* row = &pixels_on[static_cast<size_t>(y * SURFACE_WIDTH)];
    const uint64_t color = settings_on->color * UINT64_C(0x0101010101010101);
    for (int w = 0; w < SURFACE_WIDTH / 64; ++w) {
        const uint64_t bits = words[w];
        if (bits == 0) continue;
        // Eight pixels at a time: each bit of a byte selects one byte of the colour. An empty byte
        // is blended too (it changes nothing): cheaper than a branch the CPU cannot foresee.
        for (int b = 0; b < 8; ++b) {
            const uint64_t mask = byte_masks[static_cast<uint8_t>(bits >> (56 - 8 * b))];
            uint64_t pixels8;
            uint8_t* at = row + w * 64 + b * 8;
            std::memcpy(&pixels8, at, 8);
            pixels8 = (pixels8 & ~mask) | (color & mask);
            std::memcpy(at, &pixels8, 8);
        }
    }
}

void putbits_in_rows(const uint64_t rows[SURFACE_ROW_WORDS], const uint64_t words[SURFACE_WIDTH / 64]) {
    // The row's byte masks are made once; each row is then one blend over the span they cover,
    // eight pixels at a time with no test per byte.
    uint64_t masks[SURFACE_WIDTH / 8];
    int first = SURFACE_WIDTH / 8, last = -1;
    for (int i = 0; i < SURFACE_WIDTH / 8; ++i) {
        masks[i] = byte_masks[static_cast<uint8_t>(words[i / 8] >> (56 - 8 * (i % 8)))];
        if (masks[i] != 0) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (last < 0) return;
    const uint64_t color = settings_on->color * UINT64_C(0x0101010101010101);
    for (int w = 0; w < SURFACE_ROW_WORDS; ++w) {
        for (uint64_t chosen = rows[w]; chosen != 0;) {
            const int bit = std::countl_zero(chosen);
            chosen &= ~(uint64_t{1} << (63 - bit));
            const int y = 64 * w + bit;
            if (y > max_y) break;
            uint8_t* row = &pixels_on[static_cast<size_t>(y * SURFACE_WIDTH)];
            for (int i = first; i <= last; ++i) {
                uint64_t pixels8;
                std::memcpy(&pixels8, row + 8 * i, 8);
                pixels8 = (pixels8 & ~masks[i]) | (color & masks[i]);
                std::memcpy(row + 8 * i, &pixels8, 8);
            }
        }
    }
}

void outtextxy(int16_t x, int16_t y, const char* textstring) {
    int64_t cell_x = x;
    for (const char* p = textstring; *p != '\0' && cell_x <= max_x; ++p, cell_x += FONT_CELL) {
        if (cell_x > -FONT_CELL) putmask8x8(static_cast<int16_t>(cell_x), y, font8x8_glyph(*p));
    }
}

void cleardevice() {
    std::memset(pixels_on, BLACK, SURFACE_WIDTH * SURFACE_HEIGHT);
}

void closegraph() {
    if (device.open) display_close();
    device.open = false;
}

int16_t getpixel(int16_t x, int16_t y) {
    if (!on_screen(x, y)) return BLACK;
    return pixels_on[static_cast<size_t>(y * SURFACE_WIDTH + x)];
}

const uint8_t* surface_pixels() { return screen_pixels.data(); }

DrawingOn::DrawingOn(DrawingSurface& surface) : previous_pixels_(pixels_on), previous_settings_(settings_on) {
    pixels_on = surface.pixels.data();
    settings_on = &surface.settings;
}

DrawingOn::~DrawingOn() {
    pixels_on = previous_pixels_;
    settings_on = previous_settings_;
}

SurfaceSettings screen_settings() { return screen_settings_now; }

void copy_to_screen(const DrawingSurface& surface) {
    std::memcpy(screen_pixels.data(), surface.pixels.data(), screen_pixels.size());
    screen_settings_now = surface.settings;
}
