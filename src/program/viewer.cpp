#include "viewer.h"

#include <cstdint>
#include <cstdio>

#include "console.h"
#include "credits.h"
#include "display.h"
#include "fit.h"
#include "frame.h"
#include "graphics.h"
#include "standard_streams.h"
#include "view_commands.h"
#include "view_readout.h"
#include "view_state.h"

namespace {

// Reads one key (two codes for a key without a character) and runs its command. Returns 0 for ESC,
// which ends the frame loop, and 1 for every other key. Home goes back to the view the run
// started at.
int16_t read_key_command(XRange start) {
    signed char ch = static_cast<signed char>(getch());
    switch (ch) {
        case esc_key: return 0;
        case plus_key: zoom_in(); break;
        case minus_key: zoom_out(); break;
        case no_character_key:
            ch = static_cast<signed char>(getch());
            if (ch == left_scan_code) pan_left();
            if (ch == right_scan_code) pan_right();
            if (ch == home_scan_code) x_start = start.start, x_end = start.end;
            break;
        default: break;
    }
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
    do {
        if (x_end < x_start) std::printf("ERROR - x_start < x_end\n\n");
        fit_view();
        display_show_view(view_readout().c_str());
        draw_krivon();
        konec = read_key_command(start);
    } while (konec == 1);

    closegraph();
    clrscr();
    std::fputs(closing_text().c_str(), stdout);
    standard_output_flush();  // a failure to write it is reported when the program ends
    return 0;
}
