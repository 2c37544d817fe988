// Room platform/surface: the 640 x 480 surface the program draws on, its 8 x 8 font and its 16
// colours. It knows nothing of windows or terminals: it uses only display.h, to show the surface
// and to open and close whatever shows it.
//
// The pixel surface the viewer draws on: 640 x 480, one byte (a palette index 0..15) per pixel.
// Every call below draws on the screen's surface, or on another while drawing_surface.h's
// DrawingOn says so.
//
// Coordinates are 16-bit signed, (0, 0) top-left, x to the right, y down. Every drawing call clips
// to the screen; end points may lie anywhere in the 16-bit range, and the cost of a call depends
// only on the part that is on the screen.
#pragma once

#include <cstdint>

enum graphics_drivers { DETECT = 0, VGA = 9 };
enum graphics_modes { VGAHI = 2 };
enum graphics_errors { grOk = 0, grNotDetected = -2, grError = -11 };

enum COLORS {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

enum line_styles { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum fill_patterns { EMPTY_FILL = 0, SOLID_FILL = 1 };

constexpr uint16_t DOTTED_PATTERN = 0xCCCC;  // the pixels DOTTED_LINE draws, as described at line()

constexpr int SURFACE_WIDTH = 640;
constexpr int SURFACE_HEIGHT = 480;
constexpr int FONT_CELL = 8;  // the default font's cell is 8 x 8 pixels, text advances 8 per character

// Opens the display (no file is read: the path is ignored). On success: driver VGA, mode VGAHI
// written back, the screen cleared to BLACK, SOLID_LINE, NORM_WIDTH, colour WHITE, SOLID_FILL in
// WHITE, and graphresult() == grOk. Without usable graphics graphresult() == grNotDetected.
void initgraph(int16_t* graphdriver, int16_t* graphmode, const char* pathtodriver);

// The result of the last operation that reports one; reading it resets it to grOk.
int16_t graphresult();

int16_t getmaxx();  // 639
int16_t getmaxy();  // 479

// Colour of later lines and text; only the low four bits are used.
void setcolor(int16_t color);

// Style 0..4, thickness 1..3. Anything else sets graphresult() to grError (-11) and keeps the
// current settings. USERBIT_LINE draws `pattern`; the other styles ignore it.
void setlinestyle(int16_t linestyle, uint16_t pattern, int16_t thickness);

// Both end points included. Pixel k along the major axis (k = 0 at (x1, y1)) is drawn when bit
// (k mod 16) of the style's pattern is set, counting from the pattern's top bit; DOTTED_LINE is
// 0xCCCC: two pixels on, two off, starting with two on at (x1, y1). Clipping keeps that phase.
// Thickness 2 adds the pixel below each pixel of an x-major line (|dx| >= |dy|) and the pixel to
// its right for a y-major one; thickness 3 adds both neighbours on that axis.
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// The polyline through (x, rows[x]) for x = 0 .. count - 1 (count at most 640): the same pixels
// as line(x - 1, rows[x - 1], x, rows[x]) for x = 1 .. count - 1, in their order, drawn a row at a
// time when the line style is SOLID_LINE, NORM_WIDTH.
void column_polyline(const int16_t rows[], int count);

// The four sides as line(): top, right, bottom, left.
void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom);

// Pattern EMPTY_FILL fills with the background (BLACK); any other pattern fills with `color`.
void setfillstyle(int16_t pattern, int16_t color);

// Fills the rectangle, edges included, no outline; corners in either order.
void bar(int16_t left, int16_t top, int16_t right, int16_t bottom);

// Draws the set pixels of each character's 8 x 8 glyph in the drawing colour, the top-left of the
// first cell at (x, y), the next cell 8 pixels to the right. Characters outside 32..126 draw as
// blank cells. Unset glyph pixels leave the screen as it is.
void outtextxy(int16_t x, int16_t y, const char* textstring);

// Whole screen to BLACK.
void cleardevice();

// Closes the display. Drawing calls still work on the surface afterwards.
void closegraph();

// The palette index at (x, y); 0 outside the screen.
int16_t getpixel(int16_t x, int16_t y);

// Draws an 8 x 8 mask in the drawing colour, clipped, as outtextxy draws one glyph: byte r is
// row y + r, its top bit column x, its low bit column x + 7.
void putmask8x8(int16_t x, int16_t y, const uint8_t rows[8]);

// Draws pixel (x, y) in the drawing colour wherever bit 63 - x % 64 of words[x / 64] is set: one
// row of a one-bit layer, such as text gathered from many labels.
void putbits(int16_t y, const uint64_t words[SURFACE_WIDTH / 64]);

// The same bit row drawn as putbits draws it in every row y whose bit 63 - y % 64 of rows[y / 64] is
// set: a layer that repeats down the screen, such as a dotted grid's rows or columns.
constexpr int SURFACE_ROW_WORDS = (SURFACE_HEIGHT + 63) / 64;
void putbits_in_rows(const uint64_t rows[SURFACE_ROW_WORDS], const uint64_t words[SURFACE_WIDTH / 64]);

// The screen surface's pixels, row by row, SURFACE_WIDTH bytes a row.
const uint8_t* surface_pixels();
