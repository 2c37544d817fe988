// Every command of the program, listed once: its keys, what it does in a few words, its button on
// the page and its line in the manual. The frame loop runs the view commands from this table;
// --help and the help shown by ? are made from it; the README's key table, the manual's KEYS,
// the page's buttons (web/index.html, data-key) and the key translation tests are checked
// against it by tests/commands_test.cpp, which fails when any of them differs. A new key is a new
// row here, then the texts the test names.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "view_commands.h"

// The codes one key gives (console.h): one character code, or no_character_key and a scan code.
struct KeyCodes {
    int first = -1;   // -1: no code (a command the back end itself carries out)
    int second = -1;  // the scan code after no_character_key; -1 for a character key
};

// What the frame loop does with a command's key.
enum class CommandKind {
    view,     // runs `view` on the x range shown: a new range, a new frame
    start,    // back to the view the run started at
    back,     // back to the view before the last change
    copy,     // puts "krivon --view=A:B" of the view shown on the clipboard (display_copy_text)
    help,     // shows the keys beside the picture until the next key (display_show_help)
    quit,     // ends the frame loop
    display,  // carried out by the back end before any code reaches the loop (a save, full screen)
    pointer,  // a pointer's gesture, which the back end turns into other keys' codes
};

// Which limit a view command can meet, for the notice the band shows when it changes nothing.
enum class CommandMove { none, zoom_in, zoom_out, pan };

struct Command {
    const char* name;        // a short name tests type keys by: "plus", "left", "home", ...
    CommandKind kind;
    ViewCommand view;        // for CommandKind::view, else nullptr
    CommandMove move;        // for CommandKind::view: the kind of move it makes
    KeyCodes codes[2];       // the codes that run it, in the window and the terminal alike
    const char* x_keys[2];   // X's names of its keys (those of the codes), as xdotool types them
    const char* keys;        // its keys as --help and the README's key table name them
    const char* does;        // what it does, for --help and the README: lower case, no full stop
    const char* short_help;  // its line in the help beside the picture (at most 19 characters)
    const char* web_key;     // the page's KeyboardEvent.key of its button (data-key), "" none
    const char* button;      // that button's label on the page, "" none
    const char* manual_tag;  // the manual's .TP tag line (troff): ".B +", ".BR Left"
    const char* manual;      // the first line of the manual's paragraph for it
};

// The table, in the order --help, the README and the manual list it.
std::span<const Command> commands();

// The row whose codes are `codes` (first, then second; second -1 for a character key), nullptr
// when the key has no command.
const Command* command_for_key(int first, int second);

// The row named `name`, nullptr when there is none.
const Command* command_named(const std::string& name);

// Two columns of --help: two spaces, `left` padded to 30 columns (a longer one on a line of its
// own), then `right` broken at its newlines and at spaces into lines of at most 66 characters,
// each after the same 33 columns.
std::string help_columns(const std::string& left, const std::string& right);

// The "Keys:" lines of --help: each command's keys and what it does, in help_columns.
std::string help_keys_text();

// The lines of the help shown beside the picture: one per command, its short help.
std::vector<std::string> help_lines();

// What c puts on the clipboard for the x range shown: "krivon --view=A:B", each end the shortest
// decimal that reads back as the same float.
std::string copy_text(XRange view);
