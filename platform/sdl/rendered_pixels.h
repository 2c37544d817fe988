// Window pixels for a video driver that gives a window none of its own (SDL 2's Wayland driver
// while framebuffer acceleration is off): a surface of the window's size, painted on the CPU as
// the window's own pixels are, and put on the screen through a streaming texture of an SDL
// renderer.
#pragma once

#include "status.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

// Makes a renderer for `window`; why not (never in empty words) when none can be made.
Status rendered_pixels_start(SDL_Window* window);

// Whether the window's pixels are these (rendered_pixels_start succeeded and no stop since).
bool rendered_pixels_active();

// The surface to paint, 32-bit XRGB8888, of the window's size in pixels (made anew when that
// changes, so that a new size gives a new surface); null when it cannot be made.
SDL_Surface* rendered_pixels(SDL_Window* window);

// Puts `count` rectangles of the surface on the screen (all of it when `count` is 0).
void rendered_pixels_show(const SDL_Rect* rects, int count);

// Frees the surface, the texture and the renderer; before the window is destroyed.
void rendered_pixels_stop();
