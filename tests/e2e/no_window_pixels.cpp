// Loaded before SDL (LD_PRELOAD), this makes the program's SDL_GetWindowSurface fail as a driver
// does: no pixels for the window, and the reason in SDL_GetError. With KRIVON_TEST_NO_RENDERER set,
// SDL_CreateRenderer fails too: no way at all to put pixels in the window.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>

extern "C" SDL_Surface* SDL_GetWindowSurface(SDL_Window*) {
    SDL_SetError("no window pixels for this test");
    return nullptr;
}

extern "C" SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    if (std::getenv("KRIVON_TEST_NO_RENDERER")) {
        SDL_SetError("no renderer for this test");
        return nullptr;
    }
    using Create = SDL_Renderer* (*)(SDL_Window*, int, Uint32);
    const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "SDL_CreateRenderer"));
    return real ? real(window, index, flags) : nullptr;
}
