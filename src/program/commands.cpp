/*
 * Holds the table of commands and everything derived from it: lookup by key code or name, the key
 * list of --help and the short help lines. A key press goes through command_for_key to a row,
 * whose kind and move tell the caller what to do. help_columns does the two-column layout for the
 * key list here and for the options of the command line. Nothing changes the table at run time, so
 * pointers into it stay valid.
 */
#include "commands.h"

#include "float_text.h"
#include "key_codes.h"

namespace {

// A character key has -1 as its second code and a scan key has no_character_key as its first.
// command_for_key compares both halves, so a caller must pass pairs built the same way.
constexpr KeyCodes character(int c) { return {c, -1}; }
constexpr KeyCodes scan(int code) { return {no_character_key, code}; }
constexpr KeyCodes none{};

// Order matters twice: the help texts list the rows as they stand, and if two rows held the same
// code the first would win. Rows with none for both codes, such as drag or fullscreen, give
// command_for_key no key of their own and are here for their names and texts. The second code of
// copy counts on from ctrl_a_key: 'c' - 'a' is 2, which gives Ctrl+C.
const Command table[] = {
    {"plus", CommandKind::view, zoom_in, CommandMove::zoom_in, {character(plus_key), none}, {"plus", ""},
     "+ (main keys or keypad), the wheel away from you", "zoom in: the x range keeps its centre and 3/5 of its width (the wheel keeps the x under the pointer)",
     "+        zoom in", "+", "+",
     ".B +", "Zoom in: the x range keeps its centre and 3/5 of its width (main keys or keypad)."},
    {"minus", CommandKind::view, zoom_out, CommandMove::zoom_out, {character(minus_key), none}, {"minus", ""},
     "- (main keys or keypad), the wheel towards you", "zoom out: 7/5 of the width (a flick of the wheel is one step)",
     "-        zoom out", "-", "\u2212",
     ".B \\-", "Zoom out: the x range becomes 7/5 as wide (main keys or keypad)."},
    {"left", CommandKind::view, pan_left, CommandMove::pan, {scan(left_scan_code), none}, {"Left", ""},
     "Left, the sideways wheel to the left", "move the x range left by a fifth of its width",
     "Left     move left", "ArrowLeft", "\u2190",
     ".B Left", "Move the x range left by a fifth of its width."},
    {"right", CommandKind::view, pan_right, CommandMove::pan, {scan(right_scan_code), none}, {"Right", ""},
     "Right, the sideways wheel to the right", "move the x range right by a fifth of its width",
     "Right    move right", "ArrowRight", "\u2192",
     ".B Right", "Move the x range right by a fifth of its width."},
    {"drag", CommandKind::pointer, nullptr, CommandMove::none, {none, none}, {"", ""},
     "a drag across the picture (left button, a finger)",
     "moves the graph with the hand: the x under the pointer stays under it",
     "drag     move", "", "",
     ".B drag", "A drag across the picture with the left mouse button (or a finger) moves the graph with the hand:"},
    {"interval", CommandKind::pointer, nullptr, CommandMove::none, {none, none}, {"", ""},
     "a drag with the right button (Shift+drag)", "shows the x interval it marks",
     "right-drag zoom to", "", "",
     ".B right-drag", "A drag across the picture with the right mouse button (or with Shift held) marks an x interval,"},
    {"equals", CommandKind::view, zoom_in, CommandMove::zoom_in, {character(equals_key), none}, {"equal", ""},
     "=", "zoom in as + does (the unshifted + of many keyboards)",
     "=        zoom in", "", "",
     ".B =", "Zoom in as + does: on many keyboards the key of + without Shift."},
    {"back", CommandKind::back, nullptr, CommandMove::none, {character(backspace_key), none}, {"BackSpace", ""},
     "Backspace", "back to the view before the last change (up to 100 views)",
     "Backspace back", "Backspace", "Back",
     ".B Backspace", "Back to the view before the last change, through up to 100 views."},
    {"home", CommandKind::start, nullptr, CommandMove::none, {scan(home_scan_code), none}, {"Home", ""},
     "Home", "back to the view Krivon started with",
     "Home     start view", "Home", "Start view",
     ".B Home", "Back to the view Krivon started with (\\-5 to 5, or the view of"},
    {"copy", CommandKind::copy, nullptr, CommandMove::none, {character('c'), character(ctrl_a_key + ('c' - 'a'))}, {"c", "ctrl+c"},
     "c, Ctrl+C in the window", "copy the view as krivon --view=A:B",
     "c Ctrl+C copy view", "", "Copy link",
     ".BR c \", \" Ctrl+C", "Copy the view shown as a command that shows it again,"},
    {"help", CommandKind::help, nullptr, CommandMove::none, {character('?'), scan(f1_scan_code)}, {"question", "F1"},
     "?, F1 in the window", "these keys beside the picture, until the next key",
     "? F1     keys", "", "",
     ".BR ? \", \" F1", "Show the keys beside the picture until the next key."},
    {"fullscreen", CommandKind::display, nullptr, CommandMove::none, {none, none}, {"alt+Return", ""},
     "Alt+Enter", "switch between full screen and a resizable window",
     "Alt+Enter window", "", "",
     ".B Alt+Enter", "Switch between full screen and a window, once for each press however long it is held."},
    {"save", CommandKind::display, nullptr, CommandMove::none, {none, none}, {"Print", "F12"},
     "Print Screen or F12",
     "save the frame as krivon-YYYYMMDD-HHMMSS.png in your pictures folder (F12 for desktops that keep Print Screen)",
     "F12      save frame", "", "Save picture",
     ".BR \"Print Screen\" \", \" F12", "Save the frame as a PNG file named krivon-YYYYMMDD-HHMMSS.png in the pictures"},
    {"report", CommandKind::display, nullptr, CommandMove::none, {none, none}, {"shift+F12", ""},
     "Shift+F12", "save the report picture: the frame with its rulers and readout, twice its size",
     "Shift+F12 report", "", "Save with rulers",
     ".B Shift+F12", "Save the frame with its rulers and readout around it, at twice its size, as"},
    {"esc", CommandKind::quit, nullptr, CommandMove::none, {character(esc_key), none}, {"Escape", ""},
     "Esc", "quit (so do the window's close button, Ctrl-C in the terminal and SIGTERM)",
     "Esc      quit", "Escape", "Esc",
     ".B Esc", "Quit. Closing the window, SIGINT and SIGTERM quit the same way. After SIGINT or"},
};

}  // namespace

std::span<const Command> commands() { return table; }

// Tries both codes of each row in turn, so "c" and Ctrl+C reach the same command. The result
// points into the table and must not be freed; it is null when no row has the pair.
const Command* command_for_key(int first, int second) {
    for (const Command& c : table) {
        for (const KeyCodes& k : c.codes) {
            // A negative first code marks an unused slot, and the test keeps a caller's own
            // negative value from matching it.
            if (k.first >= 0 && k.first == first && k.second == second) return &c;
        }
    }
    return nullptr;
}

// The name must match exactly, case included; null means there is no such command.
const Command* command_named(const std::string& name) {
    for (const Command& c : table) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

// Works in two passes: the right text is first cut into lines of at most 66 characters, then the
// lines are set beside or below the left text. If the right text is empty, a short left text gives
// no output at all.
std::string help_columns(const std::string& left, const std::string& right) {
    // Two spaces, the 30 columns and one space put the right text after column 33, so a full line
    // ends at column 99.
    constexpr size_t left_width = 30, right_width = 66;
    std::vector<std::string> lines;
    for (size_t at = 0; at < right.size();) {
        // A line break in the text comes first; only a stretch longer than right_width is wrapped
        // further.
        size_t end = right.find('\n', at);
        if (end == std::string::npos) end = right.size();
        if (end - at > right_width) {
            // The search starts at the character just after a full line, so 66 characters followed
            // by a space still fit on one line.
            end = right.rfind(' ', at + right_width);
            // With no space to break at, a long word is cut at the full width. This also keeps end
            // beyond at, without which the loop would not advance.
            if (end == std::string::npos || end <= at) end = at + right_width;
        }
        lines.push_back(right.substr(at, end - at));
        at = end;
        // Only one separator is swallowed. Two line breaks in a row therefore leave an empty line
        // between the paragraphs, and a single one at the very end adds nothing.
        if (at < right.size() && (right[at] == ' ' || right[at] == '\n')) ++at;
    }
    std::string text;
    const std::string indent(2 + left_width + 1, ' ');
    // A left side too long for its column takes a line of its own.
    if (left.size() > left_width) text += "  " + left + "\n";
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first line shares its row with a left text that fits. For "-V, --version", 13
        // characters long, 30 - 13 + 1 = 18 spaces follow, which brings the text to the same
        // column as indent does.
        if (i == 0 && left.size() <= left_width) {
            text += "  " + left + std::string(left_width - left.size() + 1, ' ') + lines[i] + "\n";
        } else {
            text += indent + lines[i] + "\n";
        }
    }
    return text;
}

// Lists pointer and display commands too, since it takes the rows as they are and does not look at
// their codes.
std::string help_keys_text() {
    std::string text;
    for (const Command& c : table) text += help_columns(c.keys, c.does);
    return text;
}

// Gives one string for each command, in table order and without wrapping, so short_help has to be
// short enough for wherever the lines are shown.
std::vector<std::string> help_lines() {
    std::vector<std::string> lines;
    for (const Command& c : table) lines.emplace_back(c.short_help);
    return lines;
}

// The result has the --view=A:B form that read_command_line accepts, so it can be run as it
// stands. A change to that syntax has to be made in both places.
std::string copy_text(XRange view) {
    return "krivon --view=" + shortest_decimal(view.start) + ":" + shortest_decimal(view.end);
}
