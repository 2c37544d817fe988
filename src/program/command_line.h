// The command line: the view to start at, where to show it, or --help and --version.
#pragma once

#include "back_end.h"
#include "view_argument.h"

// What the arguments ask for: the viewer from a start view, or an answer printed without opening
// any window.
struct CommandLine {
    bool run_viewer = true;
    int status = 0;  // the exit status when the viewer is not run
    XRange start = initial_view;
    bool terminal = false;  // --terminal: the picture in the terminal even where a display opens
    TerminalPictures pictures = TerminalPictures::best;  // --terminal=cells|sixel|kitty|iterm
};

// Reads the arguments. --help or -h alone prints the usage on standard output (status 0), --version
// or -V alone "krivon <version>" (status 0). --view=A:B (or --view A:B) starts at x from A to B;
// a view read_view_argument refuses prints "krivon: --view: <reason>" on standard error (status 2).
// --terminal asks for the terminal's pictures, --terminal=cells|sixel|kitty|iterm for that way of
// drawing them.
// Any other argument prints "krivon: unexpected argument 'X'" and the usage line on standard error
// (status 2). Control characters of the arguments are escaped in every message.
CommandLine read_command_line(int argc, const char* const* argv);
