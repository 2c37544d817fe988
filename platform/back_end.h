// The back ends of display.h that one program can choose between when it starts: each is a table
// of its calls, and display_chooser.cpp implements display.h by the one that opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display.h"
#include "status.h"

struct DisplayBackEnd {
    Status (*open)();  // as display_open; why not when it does not open, printing nothing
    void (*close)();
    void (*present)(const uint8_t* pixels);
    void (*show_view)(const char* readout);
    int (*wait_key)();
    void (*show_notes)(const FrameNotes& notes);       // as display_show_notes
    PointerCommand (*take_pointer_command)();          // as display_take_pointer_command
    void (*copy_text)(const char* text);
    void (*show_help)(const std::vector<std::string>& lines);
    void (*set_idle_work)(bool (*work)());             // as display_set_idle_work
};

extern const DisplayBackEnd sdl_back_end;       // the desktop window
extern const DisplayBackEnd terminal_back_end;  // pictures in the controlling terminal

enum class DisplayChoice {
    window_else_terminal,  // the window where a display opens, else the terminal when there is one
    terminal,              // the terminal only
};

// How the terminal draws the picture: the best it offers, or the one asked for.
enum class TerminalPictures { best, cells, sixel, kitty, iterm };

// Which back ends display_open tries; window_else_terminal and the terminal's best unless said
// otherwise.
void choose_display(DisplayChoice choice, TerminalPictures pictures = TerminalPictures::best);

// The terminal's pictures choose_display was given.
TerminalPictures terminal_pictures_asked();
