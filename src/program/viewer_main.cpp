/*
 * Reads the command line, ends early where no screen is needed, otherwise sets up the display and
 * runs the viewer.
 */
#include "back_end.h"
#include "command_line.h"
#include "credits.h"
#include "icon.h"
#include "sdl_window.h"
#include "standard_streams.h"
#include "view_files.h"
#include "viewer.h"

int main(int argc, char** argv) {
    standard_streams_open();
    const CommandLine command_line = read_command_line(argc, argv);
    // Tests whether a status is present, not its value: a successful --save holds 0 and still
    // returns here.
    if (const std::optional<int> status = finish_without_a_screen(command_line)) return *status;
    if (command_line.terminal) choose_display(DisplayChoice::terminal, command_line.pictures);
    constexpr int window_icon_size = 256;  // the largest size the build draws for the icon theme
    sdl_window_use_icon(draw_icon, window_icon_size);
    sdl_window_use_closing_text(closing_text());
    return standard_output_finish(krivon_main(command_line.start));
}
