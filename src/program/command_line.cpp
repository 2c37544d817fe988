/*
 * Turns the program's arguments into a CommandLine, or prints an answer or a refusal and returns a
 * CommandLine that says so. One table of options feeds the usage line and the option part of
 * --help, while read_command_line matches the arguments with its own chain of tests. Each option
 * is checked alone as it is met, and combinations are checked after the loop, so the order of
 * options does not matter there. runs_without_a_screen is a separate, cheaper look at the same
 * arguments that parses no values.
 */
#include "command_line.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "commands.h"
#include "krivon_version.h"
#include "message_text.h"
#include "standard_streams.h"

namespace {

// The ways --terminal= names of drawing the picture.
struct PicturesName {
    std::string_view name;
    TerminalPictures pictures;
};
constexpr PicturesName pictures_names[] = {{"cells", TerminalPictures::cells},
                                           {"sixel", TerminalPictures::sixel},
                                           {"kitty", TerminalPictures::kitty},
                                           {"iterm", TerminalPictures::iterm}};

// The rows' order is the order in the usage line and in --help. A row with an empty usage part is
// already covered by another row's: --scale and --with-rulers stand inside the brackets of --save.
// A new option needs a row here and a branch in read_command_line.
const Option table[] = {
    {"[--view=A:B]", "--view=A:B",
     "start with x from A to B (the numbers the title shows),\n"
     "for example --view=-1.8:1.8; Home comes back to it",
     ".BI \\-\\-view= A : B", "Start with x from"},
    {"[--terminal[=WAY]]", "--terminal[=WAY]",
     "show the picture in the terminal even where a display opens,\n"
     "the best way it offers, or WAY: cells, sixel, kitty or iterm",
     ".BR \\-\\-terminal [ =\\fIWAY\\fP ]", "Show the picture in the terminal even where a display opens (a slow X forwarding),"},
    {"[--save=FILE.png [--scale=N] [--with-rulers]]", "--save=FILE.png",
     "write the frame of the view as a PNG and end, without any\n"
     "window or terminal; - for standard output",
     ".BI \\-\\-save= FILE.png", "Write the frame of the view (the start view, or that of"},
    {"", "--scale=N", "with --save: N times as large (1 to 8), nearest neighbour",
     ".BI \\-\\-scale= N", "With"},
    {"", "--with-rulers", "with --save: the picture with its rulers and readout\n"
                          "around it, for a report (at --scale, 2 unless given)",
     ".B \\-\\-with\\-rulers", "With"},
    {"[--table[=FILE.csv]]", "--table[=FILE.csv]",
     "write the numbers behind the picture of the view: column,\n"
     "x and f(x) for every column the curve is drawn at",
     ".BR \\-\\-table [ =\\fIFILE.csv\\fP ]", "Write the numbers behind the picture of the view, to"},
    {"| -h | --help", "-h, --help", "print this usage and end", ".BR \\-\\-help \", \" \\-h", "Print a short usage (what krivon is, its keys, its environment) and exit."},
    {"| -V | --version", "-V, --version", "print the version and end", ".BR \\-\\-version \", \" \\-V",
     "Print \"krivon @PROJECT_VERSION@\" and exit."},
};

// The options and keys come from their tables, so a new row shows up here by itself; the rest is
// fixed text to be kept up by hand.
std::string description() {
    return "Krivon shows the graph of f(x) = sin(x) * x^2 / 4 full screen, the vertical scale fitted\n"
           "to the curve in every frame.\n"
           "\n"
           "Options:\n" +
           help_options_text() +
           "\n"
           "Keys:\n" +
           help_keys_text() +
           "\n"
           "Environment:\n"
           "  DISPLAY, WAYLAND_DISPLAY       the display to open\n"
           "  SDL_VIDEODRIVER                x11, wayland or kmsdrm\n"
           "  XDG_PICTURES_DIR               where screenshots go (else the XDG user dirs, else ~/Pictures);\n"
           "                                 a relative path is ignored\n"
           "  SOURCE_DATE_EPOCH              the time --save writes into the picture, in seconds\n"
           "\n"
           "Where it shows the picture:\n"
           "  In a window where a display opens; else, started from a terminal, in the terminal, over\n"
           "  SSH too: as a picture where the terminal shows them (kitty graphics: kitty, konsole;\n"
           "  inline images: iTerm2, WezTerm; sixel: xterm -ti vt340, mlterm, foot), else approximately\n"
           "  in text cells. There F12 saves the frame on the machine krivon runs on, Ctrl-C quits as\n"
           "  Esc does and Ctrl-Z stops it. Without a display and a terminal it prints \"gr. error\",\n"
           "  with the reasons on standard error, and ends with status 1.\n";
}

// Prints at once and returns the result to hand on, so that a caller can refuse in a single return
// statement. Options read before the refusal are discarded with the caller's own CommandLine.
CommandLine refused(const std::string& line) {
    message_line(line);
    CommandLine answer;
    answer.run_viewer = false;
    answer.status = 2;
    answer.kind = RunKind::answered;
    return answer;
}

// The status keeps its default of 0, which is what sets an answer apart from a refusal.
CommandLine answered() {
    CommandLine answer;
    answer.run_viewer = false;
    answer.kind = RunKind::answered;
    return answer;
}

// The value of `--name=value` or `--name value` at argv[i] (moving i past a separate value);
// false when argv[i] is neither form of `name`.
bool option_value(std::string_view name, int argc, const char* const* argv, int& i, std::string_view& value) {
    const std::string_view argument = argv[i];
    // The character after the name must be '=', so "--viewer=1" is not taken for --view. The value
    // may be empty, as in "--save=", and the caller has to check for that.
    if (argument.size() > name.size() && argument.substr(0, name.size()) == name && argument[name.size()] == '=') {
        value = argument.substr(name.size() + 1);
        return true;
    }
    // A bare name as the last argument has no value and gives false, so read_command_line ends up
    // refusing it as unexpected. The next argument is taken even if it begins with a dash, which
    // "--view -1.8:1.8" needs.
    if (argument == name && i + 1 < argc) {
        value = argv[++i];
        return true;
    }
    return false;
}

}  // namespace

std::span<const Option> options() { return table; }

std::string usage_line() {
    std::string line = "Usage: krivon";
    for (const Option& o : table) {
        if (*o.usage) line.append(" ").append(o.usage);
    }
    return line;
}

std::string help_options_text() {
    std::string text;
    for (const Option& o : table) text += help_columns(o.names, o.help);
    return text;
}

// Values are stored as they are read, so when an option is repeated the later one wins. The first
// refusal ends the reading, and only one message is printed.
CommandLine read_command_line(int argc, const char* const* argv) {
    if (argc <= 1) return {};
    const std::string_view first = argv[1];
    const bool help = first == "--help" || first == "-h";
    const bool version = first == "--version" || first == "-V";
    // Help and version are answered only when they stand alone; with more arguments the loop below
    // starts at the second one.
    if (argc == 2 && help) {
        std::printf("%s\n\n%s", usage_line().c_str(), description().c_str());
        return answered();
    }
    if (argc == 2 && version) {
        std::printf("krivon %s\n", krivon_version);
        return answered();
    }
    CommandLine command_line;
    bool save = false, table_asked = false, scale_given = false;
    for (int i = help || version ? 2 : 1; i < argc; ++i) {  // --help and --version take nothing after them
        const std::string_view argument = argv[i];
        std::string_view value;
        // On a match this may also move i past a separate value, so the loop's own ++i then goes
        // on to the next option.
        if (option_value("--view", argc, argv, i, value)) {
            const ViewArgument view = read_view_argument(value);
            if (!view.ok()) return refused("krivon: --view: " + printable(view.status.reason));
            command_line.start = view.range;
        } else if (argument == "--terminal") {
            command_line.terminal = true;
        } else if (argument.substr(0, 11) == "--terminal=") {
            const std::string_view way = argument.substr(11);
            const auto named = std::find_if(std::begin(pictures_names), std::end(pictures_names),
                                            [&](const PicturesName& n) { return n.name == way; });
            // An empty way, from "--terminal=", matches no name and is refused here as well.
            if (named == std::end(pictures_names)) {
                return refused("krivon: --terminal: '" + printable(way) + "' is none of cells, sixel, kitty, iterm\n" +
                               usage_line());
            }
            command_line.terminal = true;
            command_line.pictures = named->pictures;
        } else if (option_value("--save", argc, argv, i, value)) {
            if (value.empty()) return refused("krivon: --save: a file name is missing");
            save = true;
            command_line.path = value;
        } else if (option_value("--scale", argc, argv, i, value)) {
            // Exactly one character is accepted, so "08", "10" and "2x" are refused, and the
            // subtraction below yields 1 to 8: '3' - '0' is 3.
            const bool one_digit = value.size() == 1 && value[0] >= '1' && value[0] <= '8';
            if (!one_digit) return refused("krivon: --scale: '" + printable(value) + "' is not a whole number from 1 to 8");
            command_line.scale = value[0] - '0';
            scale_given = true;
        } else if (argument == "--with-rulers") {
            command_line.with_rulers = true;
        } else if (argument == "--table" || argument.substr(0, 8) == "--table=") {
            table_asked = true;
            // "--table=" is 8 characters long, so anything longer carries a file name. The bare
            // option leaves the path empty, which means standard output. A separate value is not
            // taken: in "--table x.csv" the second argument is refused as unexpected.
            command_line.path = argument.size() > 8 ? argument.substr(8) : "";
            // Without this refusal an empty name after '=' would look the same as the bare option
            // and go to standard output.
            if (argument.size() == 8) return refused("krivon: --table: a file name is missing after '='");
        } else {
            return refused("krivon: unexpected argument '" + printable(argument) + "'\n" + usage_line());
        }
    }
    // --save and --table share the one path field, so the later would overwrite the earlier's file
    // name.
    if (save && table_asked) return refused("krivon: --table: not with --save (one file at a time)");
    if (!save && scale_given) return refused("krivon: --scale: only with --save");
    if (!save && command_line.with_rulers) return refused("krivon: --with-rulers: only with --save");
    // scale_given is needed because a scale of 1 is also the default: an explicit "--scale=1
    // --with-rulers" stays at 1, while --with-rulers alone gets 2.
    if (command_line.with_rulers && !scale_given) command_line.scale = 2;
    if ((save || table_asked) && command_line.terminal) {
        return refused(std::string("krivon: --terminal: not with ") + (save ? "--save" : "--table") + ", which opens no terminal");
    }
    if (save || table_asked) {
        // run_viewer and kind describe the same choice and must change together.
        command_line.run_viewer = false;
        command_line.kind = save ? RunKind::save : RunKind::table;
    }
    return command_line;
}

bool runs_without_a_screen(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "-h" || a == "--help" || a == "-V" || a == "--version") return true;
        // Comparing only the beginning covers "--save=x.png" and "--save x.png" alike. It also
        // matches a misspelling such as "--saved", which read_command_line refuses without needing
        // a screen.
        if (a.substr(0, 6) == "--save" || a.substr(0, 7) == "--table") return true;
    }
    return false;
}
