// What the surface and the console need from whatever shows the surface to the user. Each back
// end (the SDL window, or the headless one for tests) defines these; CMake links exactly one.
#pragma once

#include <cstdint>

// Opens the display for a SURFACE_WIDTH x SURFACE_HEIGHT surface; false when there is no usable
// graphics.
bool display_open();

void display_close();

// Shows `pixels` (palette indices, row by row), then waits for the next key and returns its code
// as console.h describes getch.
int display_read_key(const uint8_t* pixels);
