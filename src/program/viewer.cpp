#include "viewer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "commands.h"
#include "console.h"
#include "credits.h"
#include "display.h"
#include "frame.h"
#include "frame_rulers.h"
#include "graphics.h"
#include "next_frames.h"
#include "pointer_reading.h"
#include "standard_streams.h"
#include "view_commands.h"
#include "view_history.h"
#include "view_readout.h"
#include "view_state.h"
#include "working_precision.h"

namespace {

// What a command did to the view, for the notice of a limit and for Backspace.
enum class Effect { none, zoom_in, zoom_out, pan, back, home };

// The state the frame loop keeps between commands: where Home and Backspace go, the drag under
// way, and what the band is to say.
struct Steering {
    XRange start;
    ViewHistory history;
    XRange drag_start{};
    float drag_step = 0;
    bool drag_noted = false;  // the drag's first view is in the history
    std::string notice;
    bool help_shown = false;  // the keys are shown beside the picture until the next key
    bool gesture = false;     // the command being run is a drag's or a pinch's
    const Command* last_key = nullptr;  // the command of the last key, whose next view is drawn ahead first
};

void set_range(XRange r) { x_start = r.start, x_end = r.end; }

// Whether a move of an end by a fifth of the width would take it past the bounded view: else a pan
// or a zoom out that changed nothing was too small a move for single precision.
bool at_the_edge() {
    const real d = working::fabs(static_cast<real>(x_vzd)) / 5;
    return working::fabs(x_start - d) > view_limit || working::fabs(x_end + d) > view_limit;
}

// A pointer's command on the frame on the screen.
Effect run_pointer_command(Steering& s) {
    const PointerCommand c = display_take_pointer_command();
    const XRange shown{x_start, x_end};
    switch (c.kind) {
        case PointerCommand::Kind::zoom_in:
        case PointerCommand::Kind::zoom_out: {
            const bool in = c.kind == PointerCommand::Kind::zoom_in;
            set_range(zoom_about(shown, x_vzd, c.at, getmaxx(), in));
            return in ? Effect::zoom_in : Effect::zoom_out;
        }
        case PointerCommand::Kind::drag:
            if (c.begins) {
                s.drag_start = shown;
                s.drag_step = krok_x;
                s.drag_noted = false;
            }
            set_range(dragged(s.drag_start, s.drag_step, c.at));
            s.gesture = true;
            return Effect::pan;
        case PointerCommand::Kind::pinch:
            if (c.begins) {
                s.drag_start = shown;
                s.drag_step = krok_x;
                s.drag_noted = false;
            }
            set_range(pinched(s.drag_start, s.drag_step, c.to, c.at, c.spread, shown));
            s.gesture = true;
            return c.spread > 1 ? Effect::zoom_in : c.spread < 1 ? Effect::zoom_out : Effect::pan;
        case PointerCommand::Kind::show_interval: {
            const XRange r = interval_of(shown, krok_x, c.at, c.to);
            if (std::fabs(c.to - c.at) < 2) return Effect::none;  // a click
            set_range(r);
            return Effect::zoom_in;
        }
    }
    return Effect::none;
}

// What a key's command did to the view, by the kind of move the table gives it.
Effect effect_of(CommandMove move) {
    switch (move) {
        case CommandMove::zoom_in: return Effect::zoom_in;
        case CommandMove::zoom_out: return Effect::zoom_out;
        case CommandMove::pan: return Effect::pan;
        case CommandMove::none: break;
    }
    return Effect::none;
}

// Reads one key (two codes for a key without a character) or a pointer's command and runs it, the
// key's by the command table. Returns 0 for ESC, which ends the frame loop, and 1 for everything
// else. Home goes back to the view the run started at, Backspace to the view before the last
// change; the help beside the picture stays until the next key.
int16_t read_key_command(Steering& s) {
    const XRange before{x_start, x_end};
    const int code = getch();
    const bool was_helping = s.help_shown;
    if (s.help_shown) {
        display_show_help({});
        s.help_shown = false;
    }
    Effect effect = Effect::none;
    bool continues_drag = false;
    if (code == pointer_command_key) {
        s.gesture = false;
        effect = run_pointer_command(s);
        continues_drag = s.gesture && s.drag_noted;
    } else {
        const Command* command = command_for_key(code, code == no_character_key ? getch() : -1);
        s.last_key = command;
        const CommandKind kind = command ? command->kind : CommandKind::display;
        switch (kind) {
            case CommandKind::quit: return 0;
            case CommandKind::view:
                set_range(command->view(before));
                effect = effect_of(command->move);
                break;
            case CommandKind::start:
                set_range(s.start);
                effect = Effect::home;
                break;
            case CommandKind::back: {
                XRange back{};
                if (s.history.take(back)) set_range(back);
                s.notice = x_start == before.start && x_end == before.end ? no_earlier_view_notice : "";
                return 1;
            }
            case CommandKind::copy: display_copy_text(copy_text(before).c_str()); break;
            case CommandKind::help:
                if (!was_helping) {  // ? again hides it
                    display_show_help(help_lines());
                    s.help_shown = true;
                }
                break;
            case CommandKind::display:
            case CommandKind::pointer: break;
        }
    }
    const bool changed = x_start != before.start || x_end != before.end;
    if (changed && !continues_drag) s.history.note(before);
    if (changed && s.gesture && code == pointer_command_key) s.drag_noted = true;
    s.notice.clear();
    if (!changed && effect == Effect::zoom_in) s.notice = zoom_in_limit_notice;
    if (!changed && effect == Effect::zoom_out) s.notice = at_the_edge() ? zoom_out_limit_notice : pan_precision_notice;
    if (!changed && effect == Effect::pan) s.notice = at_the_edge() ? pan_limit_notice : pan_precision_notice;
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

    Steering steering{start, {}, {}, 0, false, {}, false, false, nullptr};
    int16_t konec = 1;
    do {
        if (x_end < x_start) std::printf("ERROR - x_start < x_end\n\n");
        FrameRulers rulers;
        if (!show_next_frame({x_start, x_end}, rulers)) {
            draw_view_frame({x_start, x_end});
            rulers = frame_rulers();
        }
        display_show_view(view_readout().c_str());
        // While the key is awaited, the frames of the keys that move the view are drawn ahead.
        plan_next_frames(rulers, next_key_views({x_start, x_end}, steering.last_key));
        display_show_notes({std::move(rulers), pointer_text_at, steering.notice});
        display_set_idle_work(draw_next_frame_step);
        konec = read_key_command(steering);
    } while (konec == 1);
    display_set_idle_work(nullptr);

    closegraph();
    clrscr();
    std::fputs(closing_text().c_str(), stdout);
    standard_output_flush();  // a failure to write it is reported when the program ends
    return 0;
}
