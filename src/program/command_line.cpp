#include "command_line.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "krivon_version.h"
#include "message_text.h"
#include "standard_streams.h"

namespace {

constexpr const char* usage_line =
    "Usage: krivon [--view=A:B] [--terminal[=WAY]] | -h | --help | -V | --version";

// The ways --terminal= names of drawing the picture.
struct PicturesName {
    std::string_view name;
    TerminalPictures pictures;
};
constexpr PicturesName pictures_names[] = {{"cells", TerminalPictures::cells},
                                           {"sixel", TerminalPictures::sixel},
                                           {"kitty", TerminalPictures::kitty},
                                           {"iterm", TerminalPictures::iterm}};

constexpr const char* description =
    "Krivon shows the graph of f(x) = sin(x) * x^2 / 4 full screen, the vertical scale fitted\n"
    "to the curve in every frame.\n"
    "\n"
    "Options:\n"
    "  --view=A:B                     start with x from A to B (the numbers the title shows),\n"
    "                                 for example --view=-1.8:1.8; Home comes back to it\n"
    "  --terminal                     show the picture in the terminal even where a display opens,\n"
    "                                 the best way the terminal offers\n"
    "  --terminal=WAY                 the same, drawn one way: cells (text cells of half blocks,\n"
    "                                 in any terminal), sixel, kitty or iterm (iTerm2, WezTerm)\n"
    "  -h, --help                     this text\n"
    "  -V, --version                  the version\n"
    "\n"
    "Keys:\n"
    "  + and -, or the mouse wheel    zoom in and out\n"
    "  Left, Right, sideways wheel    move the view by a fifth of its width\n"
    "  a drag across the picture      moves it with the hand, a fifth of its width a step\n"
    "  Home                           back to the view Krivon started with\n"
    "  Alt+Enter                      full screen or a window\n"
    "  Print Screen or F12            save the frame as a PNG in the pictures folder\n"
    "  Esc                            quit\n"
    "\n"
    "Environment:\n"
    "  DISPLAY, WAYLAND_DISPLAY       the display to open\n"
    "  SDL_VIDEODRIVER                x11, wayland or kmsdrm\n"
    "  XDG_PICTURES_DIR               where screenshots go (else the XDG user dirs, else ~/Pictures);\n"
    "                                 a relative path is ignored\n"
    "\n"
    "Where it shows the picture:\n"
    "  In a window where a display opens; else, started from a terminal, in the terminal, over\n"
    "  SSH too: as a picture where the terminal shows them (kitty graphics: kitty, konsole;\n"
    "  inline images: iTerm2, WezTerm; sixel: xterm -ti vt340, mlterm, foot), else approximately\n"
    "  in text cells. There F12 saves the frame on the machine krivon runs on, Ctrl-C quits as\n"
    "  Esc does and Ctrl-Z stops it. Without a display and a terminal it prints \"gr. error\",\n"
    "  with the reasons on standard error, and ends with status 1.\n";

}  // namespace

CommandLine read_command_line(int argc, const char* const* argv) {
    if (argc <= 1) return {};
    const std::string_view first = argv[1];
    const bool help = first == "--help" || first == "-h";
    const bool version = first == "--version" || first == "-V";
    if (argc == 2 && help) {
        std::printf("%s\n\n%s", usage_line, description);
        return {false, 0};
    }
    if (argc == 2 && version) {
        std::printf("krivon %s\n", krivon_version);
        return {false, 0};
    }
    CommandLine command_line;
    for (int i = help || version ? 2 : 1; i < argc; ++i) {  // --help and --version take nothing after them
        const std::string_view argument = argv[i];
        constexpr std::string_view view_option = "--view";
        std::string_view view_text;
        if (argument.substr(0, view_option.size() + 1) == "--view=") {
            view_text = argument.substr(view_option.size() + 1);
        } else if (argument == view_option && i + 1 < argc) {
            view_text = argv[++i];
        } else if (argument == "--terminal") {
            command_line.terminal = true;
            continue;
        } else if (argument.substr(0, 11) == "--terminal=") {
            const std::string_view way = argument.substr(11);
            const auto named = std::find_if(std::begin(pictures_names), std::end(pictures_names),
                                            [&](const PicturesName& n) { return n.name == way; });
            if (named == std::end(pictures_names)) {
                message_line("krivon: --terminal: '" + printable(way) + "' is none of cells, sixel, kitty, iterm\n" +
                             usage_line);
                return {false, 2};
            }
            command_line.terminal = true;
            command_line.pictures = named->pictures;
            continue;
        } else {
            message_line("krivon: unexpected argument '" + printable(argument) + "'\n" + usage_line);
            return {false, 2};
        }
        const ViewArgument view = read_view_argument(view_text);
        if (!view.ok()) {
            message_line("krivon: --view: " + printable(view.status.reason));
            return {false, 2};
        }
        command_line.start = view.range;
    }
    return command_line;
}
