// display.h by the back end that opens: the window where a display opens, else the terminal on
// standard input. Without a terminal (a pipe, a desktop launcher) nothing is asked of one. Why no
// window opened is said only when the terminal cannot show the picture either.
#include <unistd.h>

#include "back_end.h"
#include "display.h"
#include "standard_streams.h"

namespace {

DisplayChoice choice = DisplayChoice::window_else_terminal;
TerminalPictures pictures = TerminalPictures::best;
const DisplayBackEnd* active = nullptr;

bool open_back_end(const DisplayBackEnd& back_end, std::string& reason) {
    if (!back_end.open(reason)) return false;
    active = &back_end;
    return true;
}

}  // namespace

void choose_display(DisplayChoice c, TerminalPictures p) {
    choice = c;
    pictures = p;
}

TerminalPictures terminal_pictures_asked() { return pictures; }

bool display_open() {
    active = nullptr;
    std::string window_reason;
    if (choice == DisplayChoice::window_else_terminal && open_back_end(sdl_back_end, window_reason)) return true;
    std::string terminal_reason = "--terminal: standard input is not a terminal";
    if (isatty(STDIN_FILENO) && open_back_end(terminal_back_end, terminal_reason)) return true;
    if (!window_reason.empty()) message_line("krivon: " + window_reason);
    if (choice == DisplayChoice::terminal || isatty(STDIN_FILENO)) message_line("krivon: " + terminal_reason);
    return false;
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

int display_wait_key() { return active ? active->wait_key() : esc_key; }
