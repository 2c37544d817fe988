// Loaded before SDL (LD_PRELOAD), this makes SDL_CreateRenderer fail as a driver does: no renderer,
// and the reason in SDL_GetError.
#include <SDL.h>

extern "C" SDL_Renderer* SDL_CreateRenderer(SDL_Window*, int, Uint32) {
    SDL_SetError("no renderer for this test");
    return nullptr;
}
