#include "sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "around_picture.h"
#include "graphics.h"
#include "krivon_version.h"
#include "message_text.h"
#include "palette.h"
#include "picture_pixels.h"
#include "quit_deadline.h"
#include "rendered_pixels.h"
#include "standard_streams.h"
#include "startup_guard.h"
#include "screen_layout.h"
#include "view_band.h"
#include "view_title.h"
#include "window_size_limit.h"
#include "x11_errors.h"
#include "x11_window_title.h"

namespace {

// What the window's pixels hold, so that a new frame redraws only what changed: the picture's
// rectangle and the band's text. Anything else of the window stays black.
struct Painted {
    SDL_Surface* surface = nullptr;  // the pixels painted last, null when nothing is known of them
    int w = 0, h = 0;
    PicturePlace place{};
    SDL_Rect band{};                 // the band's text last drawn, empty for none
    bool rulers = false;             // the rulers and the band's lines are drawn (paint_around)
};

struct Window {
    SDL_Window* window = nullptr;
    std::vector<uint8_t> shown;      // the last surface presented, for a refresh
    Painted painted;
    uint32_t palette_format = 0;     // the pixel format `palette` was made for
    PixelPalette palette{};
    SDL_Surface* staging = nullptr;  // 32-bit pixels for a window surface of another depth
    AroundPicture around_shown;      // what the rulers and the band's lines show, once painted.rulers
};

Window win;

// What the band around the picture says: the view, and for a while the result of a save.
struct Band {
    std::string readout, message;
    std::vector<std::string> help;  // the keys shown beside the picture, none when hidden
    bool title_due = false;  // the window's title is still to say the readout
};

Band band;

// What the rulers and the band's lines show besides the readout and the message.
struct Pointer {
    FrameRulers rulers;
    std::string (*text)(int column) = nullptr;
    bool inside = false;   // the pointer is over the window
    double x = 0, y = 0;   // where, in the window's pixels
    int column = -1, row = -1;  // its picture pixel, -1 off the picture
    std::string reading;   // text(column)
    int marked_from = -1, marked_to = -1;
};

Pointer pointer;

// Fills in the window's pixels, the palette's colours mapped to them.
class SurfaceCanvas : public PaletteCanvas {
public:
    explicit SurfaceCanvas(SDL_Surface* surface) : surface_(surface) {}
    // Straight into the 32-bit pixels paint_target gives: most fills are a glyph's few pixels,
    // for which SDL_FillRect's checks would cost more than the pixels.
    void fill(int x, int y, int w, int h, uint8_t colour) override {
        const uint32_t value = win.palette.colour[colour & 15];
        for (int r = y; r < y + h; ++r) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(r) * surface_->pitch);
            std::fill_n(row + x, w, value);
        }
    }

private:
    SDL_Surface* surface_;
};

AroundPicture around_now() {
    AroundPicture a;
    a.rulers = pointer.rulers;
    a.readout = band.readout;
    a.message = band.message;
    a.pointer = pointer.reading;
    a.pointer_column = pointer.column;
    a.pointer_row = pointer.row;
    a.marked_from = pointer.marked_from;
    a.marked_to = pointer.marked_to;
    return a;
}

// The picture pixel under the pointer in the layout `layout`, and its reading.
void locate_pointer(const ScreenLayout& layout) {
    pointer.column = pointer.row = -1;
    if (pointer.inside && layout.rulers) {
        const double c = std::floor(picture_column_at(layout.picture, pointer.x));
        const double r = std::floor(picture_row_at(layout.picture, pointer.y));
        if (c >= 0 && c < SURFACE_WIDTH && r >= 0 && r < SURFACE_HEIGHT) {
            pointer.column = static_cast<int>(c);
            pointer.row = static_cast<int>(r);
        }
    }
    pointer.reading = pointer.column >= 0 && pointer.text ? pointer.text(pointer.column) : "";
}

uint32_t* pixel_row(SDL_Surface* surface, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
}

// Draws `text` into the black around the picture; returns the rectangle drawn.
SDL_Rect draw_text(SDL_Surface* surface, const BandText& text) {
    if (text.lines.empty()) return {};
    const BandBitmap bitmap = band_bitmap(text);
    SDL_Rect drawn{text.x, text.y, bitmap.width * text.scale, bitmap.height * text.scale};
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&drawn, &whole, &drawn)) return {};
    std::vector<uint32_t> row(static_cast<size_t>(bitmap.width));
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        const int source_y = (y - text.y) / text.scale;
        expand_indices(&bitmap.pixels[static_cast<size_t>(source_y) * size_t(bitmap.width)], bitmap.width, win.palette,
                       row.data());
        uint32_t* out = pixel_row(surface, y);
        for (int x = drawn.x; x < drawn.x + drawn.w; ++x) out[x] = row[static_cast<size_t>((x - text.x) / text.scale)];
    }
    return drawn;
}

// Draws the band's text, and the help where it is shown, into the black around the picture
// `picture`; returns the rectangle that holds what was drawn.
SDL_Rect draw_band(SDL_Surface* surface, const PicturePlace& picture) {
    const SDL_Rect readout = draw_text(surface, band_text(surface->w, surface->h, picture, band.readout, band.message));
    const SDL_Rect help = draw_text(surface, help_text(surface->w, surface->h, picture, band.help));
    if (SDL_RectEmpty(&help)) return readout;
    if (SDL_RectEmpty(&readout)) return help;
    SDL_Rect both{};
    SDL_UnionRect(&readout, &help, &both);
    return both;
}

// Whether 32-bit pixels of this format hold each colour channel in a byte of its own, as the
// scaling's blend takes them.
bool has_byte_channels(const SDL_PixelFormat* format) {
    const auto byte_mask = [](uint32_t mask) { return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u; };
    return format->BytesPerPixel == 4 && byte_mask(format->Rmask) && byte_mask(format->Gmask) && byte_mask(format->Bmask);
}

// The surface the picture is painted into: the window's own, or where its pixels are not of
// that kind, 32-bit pixels of its size blitted into it afterwards.
SDL_Surface* paint_target(SDL_Surface* window_surface) {
    if (has_byte_channels(window_surface->format)) return window_surface;
    if (!win.staging || win.staging->w != window_surface->w || win.staging->h != window_surface->h) {
        SDL_FreeSurface(win.staging);
        win.staging = SDL_CreateRGBSurfaceWithFormat(0, window_surface->w, window_surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    }
    return win.staging;
}

void use_palette_of(const SDL_PixelFormat* format) {
    if (win.palette_format == format->format) return;
    for (size_t i = 0; i < vga_palette.size(); ++i) {
        win.palette.colour[i] = SDL_MapRGB(format, vga_palette[i].r, vga_palette[i].g, vga_palette[i].b);
    }
    win.palette_format = format->format;
}

// The largest width and height the window's pixels can have: beyond it SDL would count their
// bytes (or those of the texture it keeps them in) past what an int holds.
int largest_side(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    SDL_RendererInfo info{};
    const bool textured = renderer && SDL_GetRendererInfo(renderer, &info) == 0;
    return largest_window_side(textured ? std::min(info.max_texture_width, info.max_texture_height) : 0);
}

// Asks a window larger than largest_side to shrink to it; true when it was that large (and so
// has no pixels until it has shrunk).
bool shrink_to_largest_side(SDL_Window* window) {
    if (!window) return false;
    const int side = largest_side(window);
    int pixels_w = 0, pixels_h = 0, w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &pixels_w, &pixels_h);
    if (pixels_w <= side && pixels_h <= side) return false;
    // In the window's own units, which on a high-density display are larger than its pixels.
    SDL_GetWindowSize(window, &w, &h);
    const auto shrunk = [side](int units, int pixels) {
        return pixels > side ? static_cast<int>(int64_t{units} * side / pixels) : units;
    };
    SDL_SetWindowSize(window, shrunk(w, pixels_w), shrunk(h, pixels_h));
    return true;
}

bool within_largest_side(SDL_Window* window) {
    const int side = largest_side(window);
    int pixels_w = 0, pixels_h = 0;
    SDL_GetWindowSizeInPixels(window, &pixels_w, &pixels_h);
    return pixels_w <= side && pixels_h <= side;
}

// The window's pixels (its own, or the renderer's where it has none); null when it has none, or
// while it is larger than largest_side.
SDL_Surface* window_pixels(SDL_Window* window) {
    if (!window || !within_largest_side(window)) return nullptr;
    if (rendered_pixels_active()) return rendered_pixels(window);
    return SDL_GetWindowSurface(window);
}

// Puts `count` rectangles of the window's pixels on the screen, all of them when `count` is 0.
void show_window_pixels(const SDL_Rect* rects, int count) {
    if (rendered_pixels_active()) {
        rendered_pixels_show(rects, count);
    } else if (count == 0) {
        SDL_UpdateWindowSurface(win.window);
    } else {
        SDL_UpdateWindowSurfaceRects(win.window, rects, count);
    }
}

// Paints the last presented surface into the window and shows it: all of the window when its
// size, its pixels or the picture's place changed (or `everything`), else the picture and what
// lies around it.
void paint(bool everything) {
    if (!win.window || win.shown.empty()) return;
    if (shrink_to_largest_side(win.window)) return;  // painted once it has shrunk
    SDL_Surface* window_surface = window_pixels(win.window);
    if (!window_surface) return;
    SDL_Surface* target = paint_target(window_surface);
    if (!target) return;
    use_palette_of(target->format);
    const ScreenLayout layout = place_screen(target->w, target->h);
    const PicturePlace& place = layout.picture;
    Painted& painted = win.painted;
    const bool same_place = painted.place.x == place.x && painted.place.y == place.y && painted.place.w == place.w &&
                            painted.place.h == place.h;
    everything = everything || target != window_surface || painted.surface != window_surface ||
                 painted.w != target->w || painted.h != target->h || !same_place;
    if (everything) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    } else if (painted.band.w > 0) {
        SDL_FillRect(target, &painted.band, SDL_MapRGB(target->format, 0, 0, 0));
    }
    scale_picture(win.shown.data(), win.palette, place, pixel_row(target, 0), target->pitch);
    const SDL_Rect band_before = painted.band;
    std::vector<SDL_Rect> rects = {{place.x, place.y, place.w, place.h}};
    SDL_Rect band_now{};
    if (layout.rulers) {
        locate_pointer(layout);
        SurfaceCanvas canvas(target);
        const AroundPicture now = around_now();
        const AroundPicture* shown = everything || !painted.rulers ? nullptr : &win.around_shown;
        for (const Box& b : paint_around(layout, target->w, target->h, now, around_everything, canvas, shown)) {
            rects.push_back({b.x, b.y, b.w, b.h});
        }
        win.around_shown = now;
        band_now = draw_text(target, help_text(target->w, target->h, place, band.help));
    } else {
        band_now = draw_band(target, place);
    }
    painted = {window_surface, target->w, target->h, place, band_now, layout.rulers};
    if (target != window_surface) SDL_BlitSurface(target, nullptr, window_surface, nullptr);
    if (everything) {
        show_window_pixels(nullptr, 0);
        return;
    }
    SDL_Rect band_rect{};
    SDL_UnionRect(&band_before, &band_now, &band_rect);
    if (band_rect.w > 0 && band_rect.h > 0) rects.push_back(band_rect);
    show_window_pixels(rects.data(), static_cast<int>(rects.size()));
}

// Paints only `parts` around the picture (AroundPart), when the window is as it was last painted.
void paint_around_only(unsigned parts) {
    Painted& painted = win.painted;
    if (!win.window || win.shown.empty() || !painted.rulers) return;
    SDL_Surface* window_surface = window_pixels(win.window);
    if (!window_surface || window_surface != painted.surface) return;
    SDL_Surface* target = paint_target(window_surface);
    if (!target || target->w != painted.w || target->h != painted.h) return;
    use_palette_of(target->format);
    const ScreenLayout layout = place_screen(target->w, target->h);
    locate_pointer(layout);
    SurfaceCanvas canvas(target);
    std::vector<SDL_Rect> rects;
    const AroundPicture now = around_now();
    for (const Box& b : paint_around(layout, target->w, target->h, now, parts, canvas, &win.around_shown)) {
        rects.push_back({b.x, b.y, b.w, b.h});
    }
    // What the parts painted now show; the rest is as it was.
    AroundPicture& shown = win.around_shown;
    if (parts & around_marks) {
        shown.pointer_column = now.pointer_column, shown.pointer_row = now.pointer_row;
        shown.marked_from = now.marked_from, shown.marked_to = now.marked_to;
    }
    if (parts & around_pointer) shown.pointer = now.pointer;
    if (target != window_surface) SDL_BlitSurface(target, nullptr, window_surface, nullptr);
    if (!rects.empty()) show_window_pixels(rects.data(), static_cast<int>(rects.size()));
}

// The window's coordinates (those of mouse events) in its pixels.
void window_to_pixels(double& x, double& y) {
    int w = 0, h = 0, pixels_w = 0, pixels_h = 0;
    SDL_GetWindowSize(win.window, &w, &h);
    SDL_GetWindowSizeInPixels(win.window, &pixels_w, &pixels_h);
    if (w > 0 && h > 0) x = x * pixels_w / w, y = y * pixels_h / h;
}

// The window's icon, drawn and handed to the window manager once the first frame is on the screen:
// 256 x 256 pixels that the window manager reads and scales would hold up the first frame.
struct Icon {
    std::vector<uint8_t> (*draw)(int size) = nullptr;
    int size = 0;
    bool shown = false;
};

Icon window_icon;

std::string closing_text;  // written when the display does not let go after SIGINT or SIGTERM

void set_window_icon(SDL_Window* window) {
    if (!window_icon.draw || window_icon.shown) return;
    window_icon.shown = true;
    const std::vector<uint8_t> pixels = window_icon.draw(window_icon.size);
    std::vector<uint32_t> argb;
    argb.reserve(pixels.size());
    for (const uint8_t index : pixels) argb.push_back(palette_argb(index));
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

// Finds the window pixels to paint: its own, or where the video driver gives it none (SDL's Wayland
// driver without framebuffer acceleration), a renderer's, which it starts. Why not when there are
// none, never in empty words.
Status open_pixels(SDL_Window* window) {
    if (!window) {
        const std::string error = printable(SDL_GetError());
        return Status::failure(error.empty() ? std::string("the video driver made no window") : error);
    }
    if (window_pixels(window)) return {};
    const std::string surface_error = printable(SDL_GetError());
    if (!within_largest_side(window)) {
        return Status::failure(surface_error.empty() ? std::string("the window is larger than its pixels can be")
                                                     : surface_error);
    }
    std::string renderer_error;
    if (!rendered_pixels_active()) {
        const Status rendered = rendered_pixels_start(window);
        if (rendered.ok() && window_pixels(window)) return {};
        renderer_error = printable(rendered.reason);
    }
    if (renderer_error.empty()) renderer_error = printable(SDL_GetError());
    return Status::failure((surface_error.empty() ? std::string("the window has no pixels of its own") : surface_error) +
                           (renderer_error.empty() ? std::string() : "; no renderer either: " + renderer_error));
}

// Takes `window` (null when none could be made) as the one the surface is shown in, once it has
// pixels to paint (open_pixels); else why not, with the window destroyed and SDL shut down.
Status show_in(SDL_Window* window) {
    win.window = window;
    shrink_to_largest_side(window);
    // Read before SDL_Quit, which clears SDL's reason.
    const Status pixels = open_pixels(window);
    if (pixels.ok()) return {};
    sdl_window_close();
    return Status::failure("no window: " + pixels.reason);
}

// SDL passes the minimum on only to a window that is not full screen.
void keep_minimum_size(SDL_Window* window) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) != 0) return;
    const WindowMinimum minimum = window_minimum_size(desktop.w, desktop.h);
    if (minimum.w > 0) SDL_SetWindowMinimumSize(window, minimum.w, minimum.h);
}

}  // namespace

void sdl_window_use_icon(std::vector<uint8_t> (*draw)(int size), int size) { window_icon = {draw, size, false}; }

void sdl_window_use_closing_text(std::string text) { closing_text = std::move(text); }

Status sdl_window_open() {
    // The window's own pixels, put to the screen as they are (X11's shared memory) rather than
    // through a renderer, which without a GPU is software OpenGL; SDL_FRAMEBUFFER_ACCELERATION in
    // the environment chooses otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool driver_asked = asked && *asked;
    if (!driver_asked) {
        // Left to itself SDL goes on from the drivers that find no display to those that show
        // nothing, and its Wayland probe complains on standard error where there is no Wayland.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, has_value("WAYLAND_DISPLAY") ? "x11,wayland,kmsdrm" : "x11,kmsdrm");
    }
    // Before SDL's X11 driver starts, so that it keeps this handler beneath its own and puts it back
    // when it shuts down, before it closes its connections and hears their last errors.
    x11_outlive_stale_windows();
    // Until the window is made, a display that stops answering, SIGINT and SIGTERM end the program.
    StartupGuard guard(display_in_use());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Status::failure(no_display_reason(driver_asked ? asked : nullptr));
    if (!is_visible_driver(SDL_GetCurrentVideoDriver())) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const Status invisible = Status::failure("SDL_VIDEODRIVER=" + printable(driver_asked ? asked : driver ? driver : "") +
                                                 " draws nothing you can see");
        SDL_Quit();
        return invisible;
    }
    guard.answered();
    // Installed before the guard lets SIGINT and SIGTERM through, over SDL's handlers.
    quit_deadline_watch(closing_text);
    // The window starts as large as the desktop, at its corner: where no window manager grants full
    // screen (a bare X server), it covers the screen all the same.
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = SURFACE_WIDTH, desktop.h = SURFACE_HEIGHT;
    SDL_Window* window = SDL_CreateWindow(krivon_title, 0, 0, desktop.w, desktop.h,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE);
    if (window) guard.answered();
    if (window) keep_minimum_size(window);
    const Status shown = show_in(window);
    if (shown.ok()) SDL_StartTextInput();
    return shown;
}

Status sdl_window_adopt(SDL_Window* window) { return show_in(window); }

void sdl_window_close() {
    SDL_FreeSurface(win.staging);
    rendered_pixels_stop();
    if (win.window) SDL_DestroyWindow(win.window);
    win = {};
    window_icon.shown = false;
    band = {};
    pointer = {};
    SDL_Quit();
    quit_deadline_cancel();
}

void sdl_window_refresh() { paint(true); }

void sdl_window_show_message(const std::string& message) { band.message = message; }

void sdl_window_show_help(const std::vector<std::string>& lines) { band.help = lines; }

PicturePlace sdl_window_picture_place() {
    SDL_Surface* pixels = window_pixels(win.window);
    if (!pixels) return {};
    const int pixels_w = pixels->w, pixels_h = pixels->h;
    int w = 0, h = 0;
    SDL_GetWindowSize(win.window, &w, &h);
    return picture_in_window(place_screen(pixels_w, pixels_h).picture, pixels_w, pixels_h, w, h);
}

void sdl_window_show_view(const char* readout) {
    if (band.readout == readout) return;  // the same view again: its title is set already
    band.readout = readout;
    band.title_due = true;
}

void sdl_window_present(const uint8_t* pixels) {
    win.shown.assign(pixels, pixels + SURFACE_WIDTH * SURFACE_HEIGHT);
    paint(false);
    // The title follows the frame: set before it, the window manager's reading of the new title
    // would hold up the X server while the frame's pixels wait.
    if (win.window) set_window_icon(win.window);
    if (band.title_due && win.window) {
        const std::string title = view_title(band.readout);
        SDL_SetWindowTitle(win.window, title.c_str());
        x11_window_title(win.window, title, view_title(band.readout, TitleDash::ascii));
        band.title_due = false;
    }
}

void sdl_window_show_notes(const FrameNotes& notes) {
    pointer.rulers = notes.rulers;
    pointer.text = notes.pointer_text;
}

void sdl_window_point_at(bool inside, double x, double y) {
    if (!win.window) return;
    window_to_pixels(x, y);
    const int column = pointer.column, row = pointer.row;
    pointer.inside = inside, pointer.x = x, pointer.y = y;
    SDL_Surface* pixels = window_pixels(win.window);
    if (!pixels) return;
    locate_pointer(place_screen(pixels->w, pixels->h));
    if (pointer.column == column && pointer.row == row) return;
    paint_around_only(around_marks | around_pointer);
}

void sdl_window_mark_interval(int from_column, int to_column) {
    if (pointer.marked_from == from_column && pointer.marked_to == to_column) return;
    pointer.marked_from = from_column;
    pointer.marked_to = to_column;
    paint_around_only(around_marks);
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
