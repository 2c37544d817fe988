// The SDL back end (back_end.h): the window, and the keys, the wheel and the drags from its event
// queue.
#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>

#include "back_end.h"
#include "display.h"
#include "key_translate.h"
#include "pointer_pan.h"
#include "save_message.h"
#include "screenshot.h"
#include "sdl_window.h"
#include "standard_streams.h"

namespace {

// How long the band around the picture shows the result of a save.
constexpr Uint32 save_message_ms = 4000;

struct Keyboard {
    std::deque<int> codes;  // codes translated but not yet returned, in order
    bool quitting = false;
    const uint8_t* shown = nullptr;  // the frame on the screen, for the screenshot key
    WheelFlick zoom_flick, pan_flick;  // the wheel's up-and-down and sideways flicks
    Uint32 message_until = 0;        // when the save's message leaves the band; 0: none shown
    std::string view;                // the readout of the frame on the screen, for a saved picture
};

Keyboard keyboard;

// A drag with the primary button that began on the picture.
struct Drag {
    bool active = false;
    int start_x = 0;
    double picture_width = 0;
    int steps = 0;  // the pan steps delivered for it so far (drag_steps' sign)
};

Drag drag;

bool quit_requested() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

// Shows `message` in the band for save_message_ms.
void show_band_message(const std::string& message) {
    sdl_window_show_message(message);
    keyboard.message_until = SDL_GetTicks() + save_message_ms;
    if (keyboard.message_until == 0) keyboard.message_until = 1;
    sdl_window_refresh();
}

void save_frame(const uint8_t* pixels) {
    if (!pixels) return;  // no frame has been shown yet
    const ScreenshotResult result = save_screenshot(pixels, pictures_folder(std::getenv), std::time(nullptr), keyboard.view);
    message_line(result.report());
    show_band_message(save_message(result));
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

void push_pan(bool left, int steps) {
    for (int i = 0; i < steps; ++i) {
        keyboard.codes.push_back(no_character_key);
        keyboard.codes.push_back(left ? left_scan_code : right_scan_code);
    }
}

void begin_drag(const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_LEFT) return;
    const PicturePlace place = sdl_window_picture_place();
    const bool on_picture = button.x >= place.x && button.x < place.x + place.w && button.y >= place.y &&
                            button.y < place.y + place.h;
    drag = {on_picture, button.x, double(place.w), 0};
}

// The steps the drag is worth now that the pointer is at x, less those already delivered.
void follow_drag(int x, bool released) {
    const int steps = drag_steps(x - drag.start_x, drag.picture_width, released);
    push_pan(steps > drag.steps, std::abs(steps - drag.steps));
    drag.steps = steps;
    if (released) drag = {};
}

void handle(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        const Uint8 e = event.window.event;
        if (e == SDL_WINDOWEVENT_EXPOSED || e == SDL_WINDOWEVENT_SIZE_CHANGED || e == SDL_WINDOWEVENT_RESTORED) {
            sdl_window_refresh();
        }
        return;
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: begin_drag(event.button); return;
        case SDL_MOUSEMOTION:
            if (drag.active) follow_drag(event.motion.x, false);
            return;
        case SDL_MOUSEBUTTONUP:
            if (drag.active && event.button.button == SDL_BUTTON_LEFT) follow_drag(event.button.x, true);
            return;
        default: break;
    }
    const KeyTranslation t = translate_key_event(event);
    switch (t.command) {
        case WindowCommand::toggle_fullscreen: sdl_window_toggle_fullscreen(); break;
        case WindowCommand::quit: keyboard.quitting = true; break;
        case WindowCommand::save_screenshot: save_frame(keyboard.shown); break;
        case WindowCommand::none: break;
    }
    if (t.from_wheel) {
        WheelFlick& flick = t.codes[0] == no_character_key ? keyboard.pan_flick : keyboard.zoom_flick;
        if (!wheel_notch_steps(flick, event.wheel.timestamp)) return;
    }
    for (int i = 0; i < t.count; ++i) keyboard.codes.push_back(t.codes[i]);
}

Status sdl_open() {
    keyboard = {};
    drag = {};
    return sdl_window_open();
}

void sdl_close() { sdl_window_close(); }

void sdl_show_view(const char* readout) {
    keyboard.view = readout;
    sdl_window_show_view(readout);
}

void sdl_present(const uint8_t* pixels) {
    keyboard.shown = pixels;
    sdl_window_present(pixels);
}

int sdl_wait_key() {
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
    const int c = keyboard.codes.front();
    keyboard.codes.pop_front();
    return c;
}

void sdl_copy_text(const char* text) {
    if (SDL_SetClipboardText(text) == 0) {
        show_band_message("copied");
    } else {
        show_band_message(std::string("not copied: ") + SDL_GetError());
    }
}

void sdl_show_help(const std::vector<std::string>& lines) {
    sdl_window_show_help(lines);
    sdl_window_refresh();
}

// Not shown yet: the rulers, the pointer's value and the notices; no pointer command is announced.
void sdl_show_notes(const FrameNotes&) {}
PointerCommand sdl_take_pointer_command() { return {}; }

}  // namespace

const DisplayBackEnd sdl_back_end = {sdl_open,       sdl_close,     sdl_present,   sdl_show_view,
                                     sdl_wait_key,   sdl_show_notes, sdl_take_pointer_command,
                                     sdl_copy_text,  sdl_show_help};
