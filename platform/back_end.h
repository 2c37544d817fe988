// The back ends of display.h that one program can choose between when it starts: each is a table
// of its calls, and display_chooser.cpp implements display.h by the one that opened.
#pragma once

#include <cstdint>
#include <string>

struct DisplayBackEnd {
    bool (*open)(std::string& reason);  // as display_open; `reason` says why when it fails
    void (*close)();
    void (*present)(const uint8_t* pixels);
    void (*show_view)(const char* readout);
    int (*wait_key)();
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
