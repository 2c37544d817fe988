// Room platform/desktop: display.h for the desktop programs: here for the viewer, by whichever
// back end of back_end.h opens, the one place a back end's reason for not opening is printed;
// no_display.cpp for the program that draws without any screen. It uses back_end.h and process/.
//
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

// Opens `back_end`; why not, when it does not open.
Status open_back_end(const DisplayBackEnd& back_end) {
    Status opened = back_end.open();
    if (opened.ok()) active = &back_end;
    return opened;
}

}  // namespace

void choose_display(DisplayChoice c, TerminalPictures p) {
    choice = c;
    pictures = p;
}

TerminalPictures terminal_pictures_asked() { return pictures; }

// The reasons, one line each, only when neither the window nor the terminal opened: a terminal
// that shows the picture is all that was wanted.
bool display_open() {
    active = nullptr;
    Status window;
    if (choice == DisplayChoice::window_else_terminal) {
        window = open_back_end(sdl_back_end);
        if (window.ok()) return true;
    }
    const bool has_terminal = isatty(STDIN_FILENO);
    const Status terminal = has_terminal ? open_back_end(terminal_back_end) : Status::failure("--terminal: standard input is not a terminal");
    if (terminal.ok()) return true;
    if (!window.ok()) message_line("krivon: " + window.reason);
    if (has_terminal || choice == DisplayChoice::terminal) message_line("krivon: " + terminal.reason);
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

void display_set_idle_work(bool (*work)()) {
    if (active) active->set_idle_work(work);
}

PointerCommand display_take_pointer_command() { return active ? active->take_pointer_command() : PointerCommand{}; }
