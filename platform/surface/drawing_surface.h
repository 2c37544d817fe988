// Surfaces of their own beside the screen: the same drawing calls (graphics.h), drawn on pixels
// and settings that are not the screen's, so that a frame can be drawn while the screen shows
// another and be shown later by one copy.
#pragma once

#include <array>
#include <cstdint>

#include "graphics.h"

// What setcolor, setlinestyle and setfillstyle set, as initgraph leaves them.
struct SurfaceSettings {
    uint8_t color = WHITE;
    uint16_t line_pattern = 0xFFFF;  // SOLID_LINE
    int thickness = NORM_WIDTH;
    uint8_t fill_color = WHITE;
    bool operator==(const SurfaceSettings&) const = default;
};

// A surface's pixels, row by row as surface_pixels() gives the screen's, and its settings.
struct DrawingSurface {
    std::array<uint8_t, SURFACE_WIDTH * SURFACE_HEIGHT> pixels{};
    SurfaceSettings settings;
};

// While one lives, every drawing call, setting and getpixel works on `surface` instead of the
// screen; the screen's pixels and settings stay as they are. The one made last decides; each
// gives back what was drawn on before it. graphresult() and the display are the screen's alone.
class DrawingOn {
public:
    explicit DrawingOn(DrawingSurface& surface);
    ~DrawingOn();
    DrawingOn(const DrawingOn&) = delete;
    DrawingOn& operator=(const DrawingOn&) = delete;

private:
    uint8_t* previous_pixels_;
    SurfaceSettings* previous_settings_;
};

// The screen's settings now.
SurfaceSettings screen_settings();

// Puts `surface`'s pixels and settings on the screen, as if its drawing had been done there.
void copy_to_screen(const DrawingSurface& surface);
