// The SDL back end of display.h: the window, and the keys from its event queue.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>

#include "display.h"
#include "key_translate.h"
#include "screenshot.h"
#include "sdl_window.h"

namespace {

struct Keyboard {
    std::deque<int> codes;  // codes translated but not yet returned, in order
    bool quitting = false;
    const uint8_t* shown = nullptr;  // the frame on the screen, for the screenshot key
};

Keyboard keyboard;

bool quit_requested() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

void save_frame(const uint8_t* pixels) {
    if (!pixels) return;  // no frame has been shown yet
    const std::string report = save_screenshot(pixels, pictures_folder(std::getenv), std::time(nullptr));
    std::fprintf(stderr, "%s\n", report.c_str());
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
    for (int i = 0; i < t.count; ++i) keyboard.codes.push_back(t.codes[i]);
}

}  // namespace

bool display_open() {
    keyboard = {};
    return sdl_window_open();
}

void display_close() { sdl_window_close(); }

void display_present(const uint8_t* pixels) {
    keyboard.shown = pixels;
    sdl_window_present(pixels);
}

int display_wait_key() {
    // A close request overtakes the keys still queued: the program ends now, not after them.
    if (keyboard.quitting || quit_requested()) {
        keyboard.quitting = true;
        return esc_key;
    }
    while (keyboard.codes.empty()) {
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0) return esc_key;
        handle(event);
        if (keyboard.quitting) return esc_key;
    }
    const int c = keyboard.codes.front();
    keyboard.codes.pop_front();
    return c;
}
