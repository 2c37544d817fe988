// Room platform/desktop: display.h for the desktop program, by whichever back end of back_end.h
// opens; the one place a back end's reason for not opening is printed. It uses back_end.h and
// process/.
//
// display.h by the back end that opens: the window where a display opens, else the terminal on
// standard input. Without a terminal (a pipe, a desktop launcher) nothing is asked of one.
#include <unistd.h>

#include "back_end.h"
#include "display.h"
#include "standard_streams.h"

namespace {

DisplayChoice choice = DisplayChoice::window_else_terminal;
const DisplayBackEnd* active = nullptr;

// Opens `back_end`, or says why it did not open, on one line of standard error.
bool open_back_end(const DisplayBackEnd& back_end) {
    const Status opened = back_end.open();
    if (!opened.ok()) {
        message_line("krivon: " + opened.reason);
        return false;
    }
    active = &back_end;
    return true;
}

}  // namespace

void choose_display(DisplayChoice c) { choice = c; }

bool display_open() {
    active = nullptr;
    if (choice == DisplayChoice::window_else_terminal && open_back_end(sdl_back_end)) return true;
    if (!isatty(STDIN_FILENO)) {
        if (choice == DisplayChoice::terminal) message_line("krivon: --terminal: standard input is not a terminal");
        return false;
    }
    return open_back_end(terminal_back_end);
}

void display_close() {
    if (active) active->close();
    active = nullptr;
}

void display_present(const uint8_t* pixels) {
    if (active) active->present(pixels);
}

void display_show_view(const char* readout) {
    if (active) active->show_view(readout);
}

void display_copy_text(const char* text) {
    if (active) active->copy_text(text);
}

void display_show_help(const std::vector<std::string>& lines) {
    if (active) active->show_help(lines);
}

int display_wait_key() { return active ? active->wait_key() : esc_key; }

void display_show_notes(const FrameNotes& notes) {
    if (active) active->show_notes(notes);
}

PointerCommand display_take_pointer_command() { return active ? active->take_pointer_command() : PointerCommand{}; }
