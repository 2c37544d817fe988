#include "viewer.h"

#include <cstdint>
#include <cstdio>

#include "commands.h"
#include "console.h"
#include "credits.h"
#include "display.h"
#include "frame.h"
#include "graphics.h"
#include "standard_streams.h"
#include "view_readout.h"
#include "view_state.h"

namespace {

// Reads one key (two codes for a key without a character) and returns its command, nullptr for a
// key that has none.
const Command* read_key() {
    const int ch = getch();
    return command_for_key(ch, ch == no_character_key ? getch() : -1);
}

// Runs the command of one key on the view shown. Returns 0 for ESC, which ends the frame loop, and
// 1 for every other key. The help beside the picture stays until the next key.
int16_t run_key_command(XRange start, bool& help_shown) {
    const Command* command = read_key();
    if (help_shown) {
        display_show_help({});
        help_shown = false;
        if (command && command->kind == CommandKind::help) return 1;  // ? again hides it
    }
    if (!command) return 1;
    const XRange shown{x_start, x_end};
    XRange next = shown;
    switch (command->kind) {
        case CommandKind::quit: return 0;
        case CommandKind::view: next = command->view(shown); break;
        case CommandKind::start: next = start; break;
        case CommandKind::copy: display_copy_text(copy_text(shown).c_str()); break;
        case CommandKind::help:
            display_show_help(help_lines());
            help_shown = true;
            break;
        case CommandKind::display:
        case CommandKind::pointer: break;
    }
    x_start = next.start;
    x_end = next.end;
    return 1;
}

}  // namespace

int krivon_main(XRange start) {
    int16_t gd = DETECT, gm = 0;
    initgraph(&gd, &gm, "");
    const int16_t errcode = graphresult();
    if (errcode != grOk) {
        std::printf("gr. error\n");
        return 1;
    }
    x_start = start.start;
    x_end = start.end;

    int16_t konec = 1;
    bool help_shown = false;
    do {
        if (x_end < x_start) std::printf("ERROR - x_start < x_end\n\n");
        draw_view_frame({x_start, x_end});
        display_show_view(view_readout().c_str());
        konec = run_key_command(start, help_shown);
    } while (konec == 1);

    closegraph();
    clrscr();
    std::fputs(closing_text().c_str(), stdout);
    standard_output_flush();  // a failure to write it is reported when the program ends
    return 0;
}
