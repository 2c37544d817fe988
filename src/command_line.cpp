#include "command_line.h"

#include <cstdio>
#include <string_view>

#include "krivon_version.h"
#include "message_text.h"

namespace {

constexpr const char* usage_line = "Usage: krivon [--help | --version]";

constexpr const char* description =
    "Krivon shows the graph of f(x) = sin(x) * x^2 / 4 full screen, the vertical scale fitted\n"
    "to the curve in every frame.\n"
    "\n"
    "Keys:\n"
    "  + and -, or the mouse wheel    zoom in and out\n"
    "  Left, Right                    move the view by a fifth of its width\n"
    "  Alt+Enter                      full screen or a window\n"
    "  Print Screen or F12            save the frame as a PNG in the pictures folder\n"
    "  Esc                            quit\n"
    "\n"
    "Environment:\n"
    "  DISPLAY, WAYLAND_DISPLAY       the display to open\n"
    "  SDL_VIDEODRIVER                x11, wayland or kmsdrm\n"
    "  XDG_PICTURES_DIR               where screenshots go (else the XDG user dirs, else ~/Pictures)\n";

}  // namespace

CommandLine read_command_line(int argc, const char* const* argv) {
    if (argc <= 1) return {};
    const std::string_view argument = argv[1];
    const bool help = argument == "--help" || argument == "-h";
    const bool version = argument == "--version" || argument == "-V";
    if (argc == 2 && help) {
        std::printf("%s\n\n%s", usage_line, description);
        return {false, 0};
    }
    if (argc == 2 && version) {
        std::printf("krivon %s\n", krivon_version);
        return {false, 0};
    }
    const std::string_view unexpected = help || version ? std::string_view(argv[2]) : argument;
    std::fprintf(stderr, "krivon: unexpected argument '%s'\n%s\n", printable(unexpected).c_str(), usage_line);
    return {false, 2};
}
