// platform/ itself holds only the interface between the program and its back ends: display.h
// (what the surface and the console ask of whatever shows the picture) and back_end.h (the back
// ends one desktop program chooses between). Both use only the console's key codes.
//
// What the surface and the console need from whatever shows the surface to the user. The page
// (the browser's canvas) and the headless back end of the tests define these; the desktop program
// links display_chooser.cpp, which passes them to the SDL window or the terminal (back_end.h),
// whichever opens. CMake links exactly one.
#pragma once

#include <cstdint>

#include "key_codes.h"

// Opens the display for a SURFACE_WIDTH x SURFACE_HEIGHT surface; false when there is no usable
// graphics, with nothing left open.
bool display_open();

// Closes what display_open opened. The surface keeps its pixels.
void display_close();

// Shows `pixels` (palette indices, row by row) until the next present. The pixels are read again
// while waiting for a key (a redraw after a resize, a screenshot), so they must stay valid until then.
void display_present(const uint8_t* pixels);

// Tells the back end which view the next frame shows, in the words of view_readout(), so that it
// can say so around the picture (a title, a line of text) and in a saved picture. Called after
// each fit, before the frame is presented; the text is copied.
void display_show_view(const char* readout);

// Waits for the next key code and returns it, as console.h describes getch: a key without a
// character gives 0 and, at the next call, its scan code. A close request arrives as ESC.
int display_wait_key();
