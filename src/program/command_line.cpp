#include "command_line.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "krivon_version.h"
#include "message_text.h"
#include "standard_streams.h"

namespace {

constexpr const char* usage_line = "Usage: krivon [--view=A:B] [--terminal] | -h | --help | -V | --version";

constexpr const char* description =
    "Krivon shows the graph of f(x) = sin(x) * x^2 / 4 full screen, the vertical scale fitted\n"
    "to the curve in every frame.\n"
    "\n"
    "Options:\n"
    "  --view=A:B                     start with x from A to B (the numbers the title shows),\n"
    "                                 for example --view=-1.8:1.8; Home comes back to it\n"
    "  --terminal                     show the picture in the terminal even where a display opens\n"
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
    "  In a window where a display opens; else, started from a terminal that shows pictures\n"
    "  (kitty graphics: kitty, konsole; sixel: xterm -ti vt340, mlterm, foot), in the terminal,\n"
    "  over SSH too. There F12 saves the frame on the machine krivon runs on, Ctrl-C quits as\n"
    "  Esc does and Ctrl-Z stops it. Otherwise it prints \"gr. error\", with the reasons on\n"
    "  standard error, and ends with status 1.\n";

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
