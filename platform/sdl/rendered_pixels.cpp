/*
 * Keeps one renderer, one CPU surface and one streaming texture in file-wide state, so it serves
 * one window at a time. After a start, the caller fetches the surface, paints it and shows it,
 * which copies the painted parts to the texture and presents that.
 */
#include "rendered_pixels.h"

#include <SDL.h>

namespace {

// Between calls, texture and pixels are either both set, with the same size and format, or both
// null.
struct Rendered {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;
};

Rendered rendered;

void free_pixels() {
    if (rendered.texture) SDL_DestroyTexture(rendered.texture);
    SDL_FreeSurface(rendered.pixels);
    rendered.texture = nullptr;
    rendered.pixels = nullptr;
}

}  // namespace

Status rendered_pixels_start(SDL_Window* window) {
    rendered_pixels_stop();
    // The texture is drawn one to one: no filtering, and no vertical sync to wait for.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    rendered.renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!rendered.renderer) {
        const char* error = SDL_GetError();
        return Status::failure(error && *error ? error : "the video driver makes no renderer for the window");
    }
    return {};
}

bool rendered_pixels_active() { return rendered.renderer != nullptr; }

SDL_Surface* rendered_pixels(SDL_Window* window) {
    if (!rendered.renderer) return nullptr;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(rendered.renderer, &w, &h) != 0) SDL_GetWindowSizeInPixels(window, &w, &h);
    if (w <= 0 || h <= 0) return nullptr;
    // An unchanged size keeps the surface and what is painted on it; any other size frees it, so a
    // pointer from an earlier call must not be kept.
    if (rendered.pixels && rendered.pixels->w == w && rendered.pixels->h == h) return rendered.pixels;
    free_pixels();
    rendered.pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    rendered.texture =
        SDL_CreateTexture(rendered.renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    // If either half could not be made, the other goes too and null is returned; the next call
    // tries again.
    if (!rendered.pixels || !rendered.texture) free_pixels();
    return rendered.pixels;
}

void rendered_pixels_show(const SDL_Rect* rects, int count) {
    if (!rendered.renderer || !rendered.pixels) return;
    SDL_Surface* s = rendered.pixels;
    if (count == 0) {
        SDL_UpdateTexture(rendered.texture, nullptr, s->pixels, s->pitch);
    }
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        // The first byte of the rectangle, at 4 bytes a pixel: with a pitch of 3200, x 10 and y 2
        // give 6400 + 40 = 6440.
        const uint8_t* at = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(r.y) * s->pitch +
                            static_cast<ptrdiff_t>(r.x) * 4;
        SDL_UpdateTexture(rendered.texture, &r, at, s->pitch);
    }
    // The texture holds the whole window: each present draws all of it.
    SDL_RenderCopy(rendered.renderer, rendered.texture, nullptr, nullptr);
    SDL_RenderPresent(rendered.renderer);
}

void rendered_pixels_stop() {
    // The texture goes before its renderer, because SDL_DestroyRenderer also frees the renderer's
    // textures.
    free_pixels();
    if (rendered.renderer) SDL_DestroyRenderer(rendered.renderer);
    rendered.renderer = nullptr;
}
