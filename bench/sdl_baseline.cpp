// The least a full-screen SDL program does to show a 640 x 480 picture the way Krivon does: a
// window as large as the desktop, its own pixels (no renderer), the picture where the size rule
// puts it. The first frame clears the window and fills the picture; every key after that fills
// the picture anew in another colour and puts only the picture's rectangle to the screen. The
// start-up and key-to-pixels benchmarks' baseline; Esc or closing the window ends it.
#include <SDL.h>

#include "picture_place.h"

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = 640, desktop.h = 480;
    SDL_Window* window = SDL_CreateWindow("baseline", 0, 0, desktop.w, desktop.h,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE);
    SDL_Surface* pixels = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!pixels) return 1;
    SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0, 0, 0));
    const PicturePlace place = place_picture(pixels->w, pixels->h);
    const SDL_Rect picture{place.x, place.y, place.w, place.h};
    SDL_FillRect(pixels, &picture, SDL_MapRGB(pixels->format, 0x55, 0x55, 0x55));
    SDL_UpdateWindowSurface(window);
    Uint8 shade = 0;
    for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
        if (e.type != SDL_KEYDOWN) continue;
        if (e.key.keysym.sym == SDLK_ESCAPE) break;
        pixels = SDL_GetWindowSurface(window);
        if (!pixels) break;
        shade = static_cast<Uint8>(shade + 40);
        SDL_FillRect(pixels, &picture, SDL_MapRGB(pixels->format, shade, 0x55, 0x55));
        SDL_UpdateWindowSurfaceRects(window, &picture, 1);
    }
    SDL_Quit();
    return 0;
}
