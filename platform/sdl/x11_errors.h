// X protocol errors that the window outlives.
#pragma once

// From now on an X error about a window, drawable or pixmap that no longer exists (a window
// manager's frame gone in a race, a wake-up sent by SDL to a window X has already dropped) is
// ignored instead of ending the program as Xlib's default handler does (exit status 1, nothing
// written). Every other error goes to the handler that was there before. Call it before SDL_Init:
// SDL's X11 driver puts its own handler over this one while it runs, calls this one beneath it, and
// at SDL_Quit puts this one back before it closes its connections, whose last errors (a wake-up
// SDL sent to the window it has just destroyed) only arrive then.
void x11_outlive_stale_windows();
