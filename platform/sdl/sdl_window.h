// Room platform/sdl: the desktop window through SDL (and Xlib for its title and errors), a back end
// of back_end.h. It uses present/, files/, console/ key codes, the surface and process/; never
// another back end.
//
// The desktop window that shows the surface: full screen on start, crisp whole-number scaling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display.h"
#include "picture_place.h"
#include "status.h"

struct SDL_Window;

// The icon the window is to show: draw(size) gives it as palette indices, size x size. It is drawn
// and set once the window's first frame is on the screen.
void sdl_window_use_icon(std::vector<uint8_t> (*draw)(int size), int size);

// The text the program ends with, written as it is when the display does not let the program go
// after SIGINT or SIGTERM (quit_deadline.h); kept until the window closes.
void sdl_window_use_closing_text(std::string text);

// Opens SDL's video and a full-screen window. When there is no visible display or no window can
// be made on it: why (in SDL's words where SDL gave a reason), with SDL shut down again.
Status sdl_window_open();

// Shows the surface in a window made elsewhere (the benchmark's), from now on owned here; when it
// has no pixels of its own to paint, why, with the window destroyed.
Status sdl_window_adopt(SDL_Window* window);

// Destroys the window and shuts SDL down.
void sdl_window_close();

// Titles the window "Krivon v1.2 — " and the readout of the view it shows, once the next frame is
// on the screen; the readout is also drawn in the black band around the picture where there is
// room (view_band.h).
void sdl_window_show_view(const char* readout);

// A line shown in the band after the readout ("" for none), from the next refresh on.
void sdl_window_show_message(const std::string& message);

// The keys shown in the band right of the picture (none: hidden), from the next refresh on.
void sdl_window_show_help(const std::vector<std::string>& lines);

// Draws the surface into the window's own pixels where place_picture puts it, centred on black, on
// the CPU, with the band's text, and puts on the screen the picture's rectangle and the band's
// text as it was and is now; all of the window when its size, its pixels or the picture's place
// changed. A window larger than its pixels can be is asked to shrink instead, and painted once it
// has.
void sdl_window_present(const uint8_t* pixels);

// Where the picture is in the window, in the window's coordinates (those of mouse events, which on
// a high-density display are not its pixels).
PicturePlace sdl_window_picture_place();

// The rulers' ticks and the pointer's reading of the next frame (display.h's notes).
void sdl_window_show_notes(const FrameNotes& notes);

// The pointer is at (x, y) in the window's coordinates, over the window or not (`inside`): the
// rulers mark its picture pixel and the band's second line gives the reading there. Repaints only
// the marks and that line, and only when the picture pixel under the pointer changed.
void sdl_window_point_at(bool inside, double x, double y);

// Shades the x interval from picture column `from_column` to `to_column` along the x ruler, both
// -1 for none; repaints only the rulers' tick strips.
void sdl_window_mark_interval(int from_column, int to_column);

// Shows the last presented surface again, for example after a resize.
void sdl_window_refresh();

// Full screen becomes a resizable window of the surface's own size, centred; a window becomes full
// screen on its desktop.
void sdl_window_toggle_fullscreen();
