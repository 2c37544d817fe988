#include "sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics.h"
#include "krivon_version.h"
#include "message_text.h"
#include "palette.h"
#include "startup_guard.h"
#include "view_band.h"
#include "x11_window_title.h"

namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;   // the surface in the palette's colours, 640 x 480
    SDL_Texture* enlarged = nullptr;  // the surface enlarged by a whole factor, for a fractional scale
    int enlarged_by = 0;
};

Window win;

// What the band around the picture says: the view, and for a while the result of a save.
struct Band {
    std::string readout, message;
};

Band band;

// Draws the band's text into the black around the picture `picture` of a w x h drawable.
void draw_band(int w, int h, const PicturePlace& picture) {
    const BandText text = band_text(w, h, picture, band.readout, band.message);
    if (text.lines.empty()) return;
    const BandBitmap bitmap = band_bitmap(text);
    std::vector<uint32_t> argb;
    argb.reserve(bitmap.pixels.size());
    for (const uint8_t index : bitmap.pixels) argb.push_back(palette_argb(index));
    SDL_Texture* texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             bitmap.width, bitmap.height);
    if (!texture) return;  // the picture is shown all the same; the title still names the view
    SDL_UpdateTexture(texture, nullptr, argb.data(), bitmap.width * 4);
    const SDL_Rect dst{text.x, text.y, bitmap.width * text.scale, bitmap.height * text.scale};
    SDL_RenderCopy(win.renderer, texture, nullptr, &dst);
    SDL_DestroyTexture(texture);
}

struct Icon {
    std::vector<uint8_t> pixels;
    int size = 0;
};

Icon window_icon;

void set_window_icon(SDL_Window* window) {
    if (window_icon.size == 0) return;
    std::vector<uint32_t> argb;
    argb.reserve(window_icon.pixels.size());
    for (const uint8_t index : window_icon.pixels) argb.push_back(palette_argb(index));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), window_icon.size, window_icon.size, 32,
                                                              window_icon.size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;  // the window keeps the desktop's own icon
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// The drivers that show a window or a screen someone can see, on this system and others. Any
// other (offscreen, dummy, or one this list has not met) would leave the program waiting for keys
// nobody can give it.
bool is_visible_driver(const char* name) {
    static constexpr std::string_view visible[] = {
        "x11",   "wayland", "kmsdrm", "windows", "winrt",  "cocoa", "uikit", "android", "emscripten", "haiku",
        "rpi",   "vivante", "directfb", "DIVE",  "VMAN",   "riscos", "n3ds", "vita",    "psp",        "ps2",
    };
    const std::string_view n = name ? name : "";
    for (const std::string_view v : visible) {
        if (v.size() == n.size() &&
            std::equal(v.begin(), v.end(), n.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            return true;
        }
    }
    return false;
}

bool has_value(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Why no display opened, in plain words: what was missing or which display failed.
std::string no_display_reason(const char* driver_asked) {
    if (driver_asked) return "SDL_VIDEODRIVER=" + printable(driver_asked) + " found no display: " + printable(SDL_GetError());
    if (!has_value("DISPLAY") && !has_value("WAYLAND_DISPLAY")) return "no display: DISPLAY and WAYLAND_DISPLAY are unset";
    if (has_value("DISPLAY")) return "cannot open display " + display_in_use();
    return "cannot open Wayland display " + display_in_use();
}

// The surface scaled up by `factor`, nearest neighbour, in a render target that is itself scaled
// smoothly: drawn at a fractional size it keeps every pixel sharp inside and every column as wide
// as the next. Null where the renderer has no render targets.
SDL_Texture* enlarged_surface(int factor) {
    if (win.enlarged_by != factor) {
        if (win.enlarged) SDL_DestroyTexture(win.enlarged);
        win.enlarged = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         SURFACE_WIDTH * factor, SURFACE_HEIGHT * factor);
        win.enlarged_by = factor;
        if (win.enlarged) SDL_SetTextureScaleMode(win.enlarged, SDL_ScaleModeLinear);
    }
    if (!win.enlarged || SDL_SetRenderTarget(win.renderer, win.enlarged) != 0) return nullptr;
    SDL_RenderCopy(win.renderer, win.texture, nullptr, nullptr);
    return win.enlarged;
}

// Below the picture's own size rows of the grid would vanish; a smaller screen still gets a window
// that fits on it. SDL passes the minimum on only to a window that is not full screen.
void keep_minimum_size(SDL_Window* window) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) != 0) return;
    if (desktop.w >= SURFACE_WIDTH && desktop.h >= SURFACE_HEIGHT) {
        SDL_SetWindowMinimumSize(window, SURFACE_WIDTH, SURFACE_HEIGHT);
    }
}

}  // namespace

void sdl_window_use_icon(std::vector<uint8_t> pixels, int size) { window_icon = {std::move(pixels), size}; }

bool sdl_window_open() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool driver_asked = asked && *asked;
    if (!driver_asked) {
        // Left to itself SDL goes on from the drivers that find no display to those that show
        // nothing, and its Wayland probe complains on standard error where there is no Wayland.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, has_value("WAYLAND_DISPLAY") ? "x11,wayland,kmsdrm" : "x11,kmsdrm");
    }
    // Until the window is made, a display that never answers, SIGINT and SIGTERM end the program.
    const StartupGuard guard(display_in_use());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "krivon: %s\n", no_display_reason(driver_asked ? asked : nullptr).c_str());
        return false;
    }
    if (!is_visible_driver(SDL_GetCurrentVideoDriver())) {
        const char* driver = SDL_GetCurrentVideoDriver();
        std::fprintf(stderr, "krivon: SDL_VIDEODRIVER=%s draws nothing you can see\n",
                     printable(driver_asked ? asked : driver ? driver : "").c_str());
        SDL_Quit();
        return false;
    }
    // The window starts as large as the desktop, at its corner: where no window manager grants full
    // screen (a bare X server), it covers the screen all the same.
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = SURFACE_WIDTH, desktop.h = SURFACE_HEIGHT;
    SDL_Window* window = SDL_CreateWindow(krivon_title, 0, 0, desktop.w, desktop.h,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE);
    if (window) set_window_icon(window);
    if (window) keep_minimum_size(window);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!sdl_window_adopt(window, renderer)) {
        std::fprintf(stderr, "krivon: no window: %s\n", SDL_GetError());
        return false;
    }
    SDL_StartTextInput();
    return true;
}

bool sdl_window_adopt(SDL_Window* window, SDL_Renderer* renderer) {
    win.window = window;
    win.renderer = renderer;
    if (renderer) {
        win.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SURFACE_WIDTH,
                                        SURFACE_HEIGHT);
    }
    if (!win.texture) {
        sdl_window_close();
        return false;
    }
    return true;
}

void sdl_window_close() {
    if (win.enlarged) SDL_DestroyTexture(win.enlarged);
    if (win.texture) SDL_DestroyTexture(win.texture);
    if (win.renderer) SDL_DestroyRenderer(win.renderer);
    if (win.window) SDL_DestroyWindow(win.window);
    win = {};
    band = {};
    SDL_Quit();
}

void sdl_window_refresh() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(win.renderer, &w, &h) != 0) return;
    const PicturePlace place = place_picture(w, h);
    const SDL_Rect dst{place.x, place.y, place.w, place.h};
    SDL_Texture* shown = place.whole == 0 ? enlarged_surface(place.enlarge) : nullptr;
    if (!shown) shown = win.texture;  // whole, or no render target to be had: nearest neighbour straight to the size
    SDL_SetRenderTarget(win.renderer, nullptr);
    SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
    SDL_RenderClear(win.renderer);
    SDL_RenderCopy(win.renderer, shown, nullptr, &dst);
    draw_band(w, h, place);
    SDL_RenderPresent(win.renderer);
}

void sdl_window_show_message(const std::string& message) { band.message = message; }

PicturePlace sdl_window_picture_place() {
    int pixels_w = 0, pixels_h = 0, w = 0, h = 0;
    if (SDL_GetRendererOutputSize(win.renderer, &pixels_w, &pixels_h) != 0) return {};
    SDL_GetWindowSize(win.window, &w, &h);
    PicturePlace place = place_picture(pixels_w, pixels_h);
    if (pixels_w > 0 && pixels_h > 0 && (w != pixels_w || h != pixels_h)) {
        const auto to_window = [](int v, int window, int pixels) { return static_cast<int>(int64_t(v) * window / pixels); };
        place.x = to_window(place.x, w, pixels_w);
        place.w = to_window(place.w, w, pixels_w);
        place.y = to_window(place.y, h, pixels_h);
        place.h = to_window(place.h, h, pixels_h);
    }
    return place;
}

void sdl_window_show_view(const char* readout) {
    band.readout = readout;
    if (!win.window) return;
    const std::string title = std::string(krivon_title) + " \u2014 " + readout;
    SDL_SetWindowTitle(win.window, title.c_str());
    x11_window_title(win.window, title, std::string(krivon_title) + " - " + readout);
}

void sdl_window_present(const uint8_t* pixels) {
    void* locked = nullptr;
    int pitch = 0;
    static constexpr auto argb = [] {
        std::array<uint32_t, 256> table{};
        for (size_t i = 0; i < table.size(); ++i) table[i] = palette_argb(static_cast<uint8_t>(i));
        return table;
    }();
    if (SDL_LockTexture(win.texture, nullptr, &locked, &pitch) == 0) {
        for (int y = 0; y < SURFACE_HEIGHT; ++y) {
            uint32_t row[SURFACE_WIDTH];
            const uint8_t* src = pixels + y * SURFACE_WIDTH;
            for (int x = 0; x < SURFACE_WIDTH; ++x) row[x] = argb[src[x]];
            std::memcpy(static_cast<uint8_t*>(locked) + y * pitch, row, sizeof row);
        }
        SDL_UnlockTexture(win.texture);
    }
    sdl_window_refresh();
}

void sdl_window_toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(win.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (full) {
        keep_minimum_size(win.window);
        // The window comes back at the picture's own size, centred.
        SDL_SetWindowSize(win.window, SURFACE_WIDTH, SURFACE_HEIGHT);
        SDL_SetWindowPosition(win.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    sdl_window_refresh();
}
