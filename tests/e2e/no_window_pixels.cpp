// Loaded before SDL (LD_PRELOAD), this makes the program's SDL_GetWindowSurface fail as a driver
// does: no pixels for the window, and the reason in SDL_GetError.
#include <SDL.h>

extern "C" SDL_Surface* SDL_GetWindowSurface(SDL_Window*) {
    SDL_SetError("no window pixels for this test");
    return nullptr;
}
