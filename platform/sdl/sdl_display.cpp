// The SDL back end of display.h: the window, and the keys from its event queue.
#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>

#include "display.h"
#include "key_translate.h"
#include "message_text.h"
#include "screenshot.h"
#include "sdl_window.h"
#include "standard_streams.h"

namespace {

// The wheel's notches that follow one another within this gap are one flick; a flick is taken in
// for at most the limit before its first notch is answered.
constexpr int wheel_burst_gap_ms = 25;
constexpr Uint32 wheel_burst_limit_ms = 120;

// How long the band around the picture shows the result of a save.
constexpr Uint32 save_message_ms = 4000;

struct Keyboard {
    struct Code {
        int code;
        bool from_wheel;
    };
    std::deque<Code> codes;  // codes translated but not yet returned, in order
    bool quitting = false;
    const uint8_t* shown = nullptr;  // the frame on the screen, for the screenshot key
    bool wheel_waiting = false;      // a wheel command is queued, or read and not yet drawn
    bool wheel_read = false;         // the wheel command has been read: the next present draws it
    Uint32 message_until = 0;        // when the save's message leaves the band; 0: none shown
};

Keyboard keyboard;

bool quit_requested() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

void save_frame(const uint8_t* pixels) {
    if (!pixels) return;  // no frame has been shown yet
    const ScreenshotResult result = save_screenshot(pixels, pictures_folder(std::getenv), std::time(nullptr));
    message_line(result.report());
    const std::string folder = result.folder.empty() ? "the current directory" : printable(result.folder);
    sdl_window_show_message(result.saved() ? "saved as " + printable(result.path)
                                           : "not saved in " + folder + ": " + printable(result.status.reason));
    keyboard.message_until = SDL_GetTicks() + save_message_ms;
    if (keyboard.message_until == 0) keyboard.message_until = 1;
    sdl_window_refresh();
}

// Waits for the next event; while the band shows a save's message, only until it is to leave,
// and then takes it away.
bool wait_event(SDL_Event& event) {
    while (keyboard.message_until != 0) {
        const Sint32 left = static_cast<Sint32>(keyboard.message_until - SDL_GetTicks());
        if (left > 0 && SDL_WaitEventTimeout(&event, left)) return true;
        if (static_cast<Sint32>(keyboard.message_until - SDL_GetTicks()) > 0) continue;
        keyboard.message_until = 0;
        sdl_window_show_message("");
        sdl_window_refresh();
    }
    return SDL_WaitEvent(&event) != 0;
}

void handle(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        const Uint8 e = event.window.event;
        if (e == SDL_WINDOWEVENT_EXPOSED || e == SDL_WINDOWEVENT_SIZE_CHANGED || e == SDL_WINDOWEVENT_RESTORED) {
            sdl_window_refresh();
        }
        return;
    }
    const KeyTranslation t = translate_key_event(event);
    switch (t.command) {
        case WindowCommand::toggle_fullscreen: sdl_window_toggle_fullscreen(); break;
        case WindowCommand::quit: keyboard.quitting = true; break;
        case WindowCommand::save_screenshot: save_frame(keyboard.shown); break;
        case WindowCommand::none: break;
    }
    // A flick of the wheel sends many notches at once: while one is still waiting to be drawn, the
    // others are dropped, so that the view follows the wheel instead of running on after it.
    if (t.from_wheel && keyboard.wheel_waiting) return;
    if (t.from_wheel) keyboard.wheel_waiting = true;
    for (int i = 0; i < t.count; ++i) keyboard.codes.push_back({t.codes[i], t.from_wheel});
}

}  // namespace

bool display_open() {
    keyboard = {};
    return sdl_window_open();
}

void display_close() { sdl_window_close(); }

void display_show_view(const char* readout) { sdl_window_show_view(readout); }

void display_present(const uint8_t* pixels) {
    keyboard.shown = pixels;
    if (keyboard.wheel_read) keyboard.wheel_waiting = keyboard.wheel_read = false;
    sdl_window_present(pixels);
}

int display_wait_key() {
    // A close request overtakes the keys still queued: the program ends now, not after them.
    if (keyboard.quitting || quit_requested()) {
        keyboard.quitting = true;
        return esc_key;
    }
    SDL_Event event;
    while (keyboard.codes.empty()) {
        if (!wait_event(event)) return esc_key;
        handle(event);
        if (keyboard.quitting) return esc_key;
    }
    // A notch is mostly the first of a flick of the wheel, whose other notches come within
    // milliseconds: they are taken in (and dropped) before the notch is answered.
    if (keyboard.codes.front().from_wheel) {
        const Uint32 start = SDL_GetTicks();
        while (SDL_GetTicks() - start < wheel_burst_limit_ms && SDL_WaitEventTimeout(&event, wheel_burst_gap_ms)) {
            handle(event);
            if (keyboard.quitting) return esc_key;
        }
    }
    const auto [c, from_wheel] = keyboard.codes.front();
    keyboard.codes.pop_front();
    if (from_wheel) keyboard.wheel_read = true;
    return c;
}
