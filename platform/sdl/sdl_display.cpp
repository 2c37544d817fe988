// The SDL back end (back_end.h): the window, and the keys, the wheel and the drags from its event
// queue.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>

#include "back_end.h"
#include "display.h"
#include "graphics.h"
#include "key_translate.h"
#include "pointer_pan.h"
#include "save_message.h"
#include "report_picture.h"
#include "screen_layout.h"
#include "screenshot.h"
#include "sdl_window.h"
#include "standard_streams.h"

namespace {

struct Keyboard {
    std::deque<int> codes;  // codes translated but not yet returned, in order
    std::deque<PointerCommand> commands;  // one for each pointer_command_key still in `codes`
    bool quitting = false;
    const uint8_t* shown = nullptr;  // the frame on the screen, for the screenshot key
    WheelFlick zoom_flick, pan_flick;  // the wheel's up-and-down and sideways flicks
    LineBesideReadout band_line;     // what the last save or copy did, for a while
    std::string view;                // the readout of the frame on the screen, for a saved picture
    FrameRulers rulers;              // its rulers, for the report picture
    bool (*idle_work)() = nullptr;   // display_set_idle_work's, until it is done
};

Keyboard keyboard;

// A drag that began on the picture: with the primary button it moves the graph, with the secondary
// (or the primary with Shift) it marks an x interval.
struct Drag {
    bool active = false;
    bool marks = false;          // marks an interval instead of moving the graph
    double start_x = 0;          // where it began, in the window's coordinates
    double start_column = 0;     // the picture column it began at
    PicturePlace place{};        // the picture's place in the window's coordinates when it began
    bool begun = false;          // a command of this drag has been queued
};

Drag drag;

bool quit_requested() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

// Shows `message` in the band beside the readout, for as long as LineBesideReadout says.
void show_band_message(const std::string& message) {
    keyboard.band_line.show(message, keyboard.view, static_cast<int64_t>(SDL_GetTicks64()));
    sdl_window_show_message(keyboard.band_line.text());
    sdl_window_refresh();
}

void save_frame(const uint8_t* pixels) {
    if (!pixels) return;  // no frame has been shown yet
    const ScreenshotResult result = save_screenshot(pixels, pictures_folder(std::getenv), std::time(nullptr), keyboard.view);
    message_line(result.report());
    show_band_message(save_message(result));
}

// Shift+F12: the frame with its rulers and readout around it, at twice its size.
void save_report(const uint8_t* pixels) {
    if (!pixels) return;
    AroundPicture around;
    around.rulers = keyboard.rulers;
    around.readout = keyboard.view;
    const ReportPicture report = report_picture(pixels, around, report_scale);
    const ScreenshotResult result =
        save_screenshot(PngPicture{.pixels = report.pixels.data(), .width = report.width, .height = report.height},
                        pictures_folder(std::getenv), std::time(nullptr), keyboard.view);
    message_line(result.report());
    show_band_message(save_message(result));
}

// Waits for the next event; while the band shows a message, only until it is to go, and then
// takes it away.
bool wait_event(SDL_Event& event) {
    while (keyboard.band_line.due_ms() >= 0) {
        const int64_t left = keyboard.band_line.due_ms() - static_cast<int64_t>(SDL_GetTicks64());
        if (left > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(left))) return true;
        if (!keyboard.band_line.expire(static_cast<int64_t>(SDL_GetTicks64()))) continue;
        sdl_window_show_message("");
        sdl_window_refresh();
    }
    return SDL_WaitEvent(&event) != 0;
}

// The next event; while there is idle work, it is done a step at a time for as long as none comes.
bool next_event(SDL_Event& event) {
    while (keyboard.idle_work) {
        if (SDL_PollEvent(&event)) return true;
        if (!keyboard.idle_work()) keyboard.idle_work = nullptr;
    }
    return wait_event(event);
}

void push_command(const PointerCommand& c) {
    keyboard.codes.push_back(pointer_command_key);
    keyboard.commands.push_back(c);
}

// The picture column under window x of the picture placed at `place` (the window's coordinates).
double column_at(const PicturePlace& place, double x) { return picture_column_at(place, x); }

bool on_picture(const PicturePlace& place, double x, double y) {
    return x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h;
}

// Whether Shift is held, in the order of the events: SDL's own modifier state is that of the last
// event it took in, which may be a Shift released after the button was pressed.
bool shift_held = false;

void begin_drag(const SDL_MouseButtonEvent& button) {
    const bool shifted = shift_held;
    const bool primary = button.button == SDL_BUTTON_LEFT, secondary = button.button == SDL_BUTTON_RIGHT;
    if (!primary && !secondary) return;
    const PicturePlace place = sdl_window_picture_place();
    if (!on_picture(place, button.x, button.y)) return;
    drag = {true, secondary || shifted, button.x + 0.5, column_at(place, button.x + 0.5), place, false};
}

// The drag now that the pointer is at window x: the graph moved by the picture pixels dragged since
// it began (one queued command, brought up to date while the frame loop has not taken it), or the
// interval marked so far; at the release the interval is shown.
void follow_drag(double x, bool released) {
    const double column = column_at(drag.place, x);
    if (drag.marks) {
        const auto clamp_column = [](double c) { return static_cast<int>(std::fmax(0, std::fmin(c, SURFACE_WIDTH - 1))); };
        if (released) {
            sdl_window_mark_interval(-1, -1);
            PointerCommand c;
            c.kind = PointerCommand::Kind::show_interval;
            c.at = drag.start_column;
            c.to = column;
            push_command(c);
            drag = {};
            return;
        }
        sdl_window_mark_interval(clamp_column(drag.start_column), clamp_column(column));
        return;
    }
    const double pixels = column - drag.start_column;
    const bool waiting = !keyboard.codes.empty() && keyboard.codes.back() == pointer_command_key &&
                         keyboard.commands.back().kind == PointerCommand::Kind::drag;
    if (waiting && drag.begun) {
        keyboard.commands.back().at = pixels;
    } else if (pixels != 0 || drag.begun) {
        PointerCommand c;
        c.kind = PointerCommand::Kind::drag;
        c.at = pixels;
        c.begins = !drag.begun;
        push_command(c);
        drag.begun = true;
    }
    if (released) drag = {};
}

// A notch of the wheel that zooms, over the picture: about the pointer. Elsewhere (the band, the
// rulers) the keys' zoom about the middle.
bool zoom_at_pointer(int code) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const PicturePlace place = sdl_window_picture_place();
    if (!on_picture(place, x, y)) return false;
    PointerCommand c;
    c.kind = code == plus_key ? PointerCommand::Kind::zoom_in : PointerCommand::Kind::zoom_out;
    c.at = column_at(place, x + 0.5);
    push_command(c);
    return true;
}

void handle(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        const Uint8 e = event.window.event;
        if (e == SDL_WINDOWEVENT_EXPOSED || e == SDL_WINDOWEVENT_SIZE_CHANGED || e == SDL_WINDOWEVENT_RESTORED) {
            sdl_window_refresh();
        }
        if (e == SDL_WINDOWEVENT_LEAVE) sdl_window_point_at(false, 0, 0);
        return;
    }
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
        (event.key.keysym.sym == SDLK_LSHIFT || event.key.keysym.sym == SDLK_RSHIFT)) {
        shift_held = event.type == SDL_KEYDOWN;
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: begin_drag(event.button); return;
        case SDL_MOUSEMOTION:
            sdl_window_point_at(true, event.motion.x + 0.5, event.motion.y + 0.5);
            if (drag.active) follow_drag(event.motion.x + 0.5, false);
            return;
        case SDL_MOUSEBUTTONUP:
            if (drag.active) follow_drag(event.button.x + 0.5, true);
            return;
        default: break;
    }
    const KeyTranslation t = translate_key_event(event);
    switch (t.command) {
        case WindowCommand::toggle_fullscreen: sdl_window_toggle_fullscreen(); break;
        case WindowCommand::quit: keyboard.quitting = true; break;
        case WindowCommand::save_screenshot: save_frame(keyboard.shown); break;
        case WindowCommand::save_report: save_report(keyboard.shown); break;
        case WindowCommand::none: break;
    }
    if (t.from_wheel) {
        WheelFlick& flick = t.codes[0] == no_character_key ? keyboard.pan_flick : keyboard.zoom_flick;
        if (!wheel_notch_steps(flick, event.wheel.timestamp)) return;
        if (t.codes[0] != no_character_key && zoom_at_pointer(t.codes[0])) return;
    }
    for (int i = 0; i < t.count; ++i) keyboard.codes.push_back(t.codes[i]);
}

Status sdl_open() {
    keyboard = {};
    drag = {};
    shift_held = false;
    return sdl_window_open();
}

void sdl_close() { sdl_window_close(); }

void sdl_show_view(const char* readout) {
    keyboard.view = readout;
    if (keyboard.band_line.view_shown(keyboard.view)) sdl_window_show_message("");
    sdl_window_show_view(readout);
}

// A notice follows the rule of every line beside the readout; the frame that gives it shows it.
void sdl_show_notes(const FrameNotes& notes) {
    keyboard.rulers = notes.rulers;  // for the report picture
    sdl_window_show_notes(notes);
    if (notes.notice.empty()) return;
    keyboard.band_line.show(notes.notice, keyboard.view, static_cast<int64_t>(SDL_GetTicks64()));
    sdl_window_show_message(keyboard.band_line.text());
}

PointerCommand sdl_take_pointer_command() {
    if (keyboard.commands.empty()) return {};
    const PointerCommand c = keyboard.commands.front();
    keyboard.commands.pop_front();
    return c;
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
        if (!next_event(event)) return esc_key;
        handle(event);
        if (keyboard.quitting) return esc_key;
    }
    // What else has come while the frame was drawn, so that a drag's moves make one frame.
    while (SDL_PollEvent(&event)) {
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

void sdl_set_idle_work(bool (*work)()) { keyboard.idle_work = work; }

void sdl_show_help(const std::vector<std::string>& lines) {
    sdl_window_show_help(lines);
    sdl_window_refresh();
}

}  // namespace

const DisplayBackEnd sdl_back_end = {sdl_open,       sdl_close,     sdl_present,   sdl_show_view,
                                     sdl_wait_key,   sdl_show_notes, sdl_take_pointer_command,
                                     sdl_copy_text,  sdl_show_help,  sdl_set_idle_work};
