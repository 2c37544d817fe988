// The command line: the view to start at, where to show it, a picture or the numbers of a view
// written without any screen, or --help and --version.
#pragma once

#include <span>
#include <string>

#include "back_end.h"
#include "view_argument.h"

// Every option, listed once: the usage line, --help's "Options:" and the manual's OPTIONS are
// made from or checked against this table (tests/commands_test.cpp), and so is the README's
// table of options.
struct Option {
    const char* usage;       // its part of the usage line: "[--view=A:B]"
    const char* names;       // as --help, the README and the manual list it: "--view=A:B"
    const char* help;        // --help's lines for it, each after the 32 columns of the names
    const char* manual_tag;  // the manual's .TP tag line (troff)
    const char* manual;      // the first line of the manual's paragraph for it
};
std::span<const Option> options();

// "Usage: krivon " and the options' usage parts.
std::string usage_line();

// The "Options:" lines of --help.
std::string help_options_text();

// What the run is to do.
enum class RunKind {
    viewer,    // the viewer, from `start`
    save,      // write the picture of `start` to `path` ("-": standard output) and end
    table,     // write the numbers behind the picture of `start` to `path` ("": standard output)
    answered,  // --help, --version or a refused argument: written already; end with `status`
};

struct CommandLine {
    bool run_viewer = true;  // kind == RunKind::viewer
    int status = 0;          // the exit status when kind is answered
    XRange start = initial_view;
    bool terminal = false;   // --terminal: the picture in the terminal even where a display opens
    RunKind kind = RunKind::viewer;
    std::string path;        // --save's or --table's file
    int scale = 1;           // --scale=N; 2 with --with-rulers unless given
    bool with_rulers = false;
    TerminalPictures pictures = TerminalPictures::best;  // --terminal=cells|sixel|kitty|iterm
};

// Reads the arguments. --help or -h alone prints the usage on standard output (status 0), --version
// or -V alone "krivon <version>" (status 0). --view=A:B (or --view A:B) starts at x from A to B;
// a view read_view_argument refuses prints "krivon: --view: <reason>" on standard error (status 2).
// --terminal asks for the terminal's pictures, --terminal=cells|sixel|kitty|iterm for that way of
// drawing them. --save=FILE (or --save FILE) with --scale=N (a
// whole number 1 to 8) and --with-rulers, or --table[=FILE], ask for a file instead of the
// viewer; --scale or --with-rulers without --save, --save with --table, or either with
// --terminal, are refused as "krivon: <option>: <reason>" (status 2).
// Any other argument prints "krivon: unexpected argument 'X'" and the usage line on standard error
// (status 2). Control characters of the arguments are escaped in every message.
CommandLine read_command_line(int argc, const char* const* argv);

// Whether the arguments ask only for an answer or a file (an argument -h, --help, -V, --version,
// or one that begins with --save or --table): then read_command_line never asks for the viewer,
// and the program gives them without loading its display. Reads nothing else and prints nothing.
bool runs_without_a_screen(int argc, const char* const* argv);
