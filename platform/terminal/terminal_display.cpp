// The terminal back end of display.h: the frame as a picture in the controlling terminal (kitty
// graphics, iTerm2's inline images or sixel, whichever it offers; else text cells), a line of
// text under it, keys from its raw bytes.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>

#include "back_end.h"
#include "cell_picture.h"
#include "clipboard_copy.h"
#include "graphics.h"
#include "iterm_image.h"
#include "key_codes.h"
#include "kitty_image.h"
#include "save_message.h"
#include "report_picture.h"
#include "screenshot.h"
#include "standard_streams.h"
#include "sixel_image.h"
#include "terminal_input.h"
#include "terminal_layout.h"
#include "terminal_mouse.h"
#include "terminal_offer.h"
#include "terminal_picture.h"
#include "terminal_rulers.h"
#include "terminal_session.h"
#include "tmux_passthrough.h"
#include "view_title.h"

namespace {

// How long the terminal may take to answer what it offers.
constexpr int answer_timeout_ms = 2000;
// How long its replies are still waited for after that, read and dropped, before the modes are
// given back: a reply that came later would be echoed and read by the shell as typed.
constexpr int late_answer_ms = 3000;
// The most keys kept that the program has not taken yet: a flood of them (a key held over a slow
// link, a paste) would otherwise take memory without end, and the frames could never show them
// one by one anyway. Keys beyond it are dropped and counted, all but Esc.
constexpr size_t max_queued_keys = 256;
// A frame's query that stays unanswered this long (its reply lost) no longer holds back the next.
constexpr int frame_reply_timeout_ms = 5000;
// How long the end, or Ctrl-Z, waits for the reply to the last frame's query.
constexpr int closing_reply_wait_ms = 1000;
// The picture is as large as the terminal has room for, within what its link carries in about
// link_frame_ms a frame: the first frame is at most the picture's own size, and how long it takes
// until the terminal answers the query after it says how fast the link is for the frames after it.
constexpr int link_frame_ms = 150;

// What the line under a picture in text cells adds to the readout.
constexpr const char* approximate_note = "  (an approximate picture in text cells)";

// Cells under a sixel image are cleared to black first, which the image leaves unset: ANSI black,
// then the 256-colour palette's black where the terminal has it (which themes leave alone).
constexpr const char* black_background = "\x1b[40;48;5;16m";
constexpr const char* default_colours = "\x1b[0m";

int64_t now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

struct Terminal {
    TerminalInput input;
    PictureProtocol protocol = PictureProtocol::cells;
    CellColours cell_colours = CellColours::sixteen;
    PictureGrain grain = PictureGrain::pixels;
    int limit_w = 0, limit_h = 0;   // the largest picture, in pixels; 0: no limit
    int sixel_max_w = 0, sixel_max_h = 0;
    int64_t answer_ms = 0;          // the first query's round trip
    bool link_measured = false;     // the first frame's answer has said how fast the link is
    bool relayout = false;          // the limits changed: the next frame lays the screen out anew
    std::string tmux_note;          // inside tmux without pictures: why, in the line before the readout
    int64_t frame_sent_at = 0;
    size_t frame_bytes = 0;
    int frame_pixels = 0;
    std::deque<int> codes;  // keys read, not yet returned
    bool quitting = false;
    const uint8_t* frame = nullptr;
    std::string readout;
    LineBesideReadout message;      // what F12 or c did, shown in place of the readout for a while
    std::vector<std::string> help;  // the keys shown right of the picture, none when hidden
    bool clipboard = false;         // the terminal said that OSC 52 copies
    FrameRulers rulers;             // the frame's rulers, for the report picture (Shift+F12)
    std::string title;    // the title last sent
    TerminalSize size;
    PictureLayout layout;
    int image_id = 1;
    bool screen_stale = true;  // cleared and laid out anew before the next picture
    bool picture_stale = false;
    bool line_stale = false;
    bool awaiting_reply = false;
    int64_t reply_due = 0;
    uint64_t keys_dropped = 0;
    // Inside tmux, the pictures and their queries go to the terminal around it through tmux's
    // passthrough. tmux keeps no picture: its next redraw of the pane wipes a sixel and leaves a
    // kitty image over whatever comes there, and the outer terminal answers only the active pane.
    // So the picture is drawn while the pane has the focus, again when it regains it, and a kitty
    // image is removed when it loses it.
    bool passthrough = false;
    bool focused = true;
    // The mouse, where the terminal reports it: in pixels when it offers mode 1016, else in cells.
    TerminalMouse mouse;
    bool mouse_pixels = false;
    std::string (*pointer_text)(int column) = nullptr;  // the frame loop's reading of a column
    int pointer_column = -1;                            // the column the line reads, -1 for none
    bool (*idle_work)() = nullptr;                      // display_set_idle_work's, until it is done
};

Terminal terminal;

TerminalSize read_size() {
    winsize w{};
    if (ioctl(terminal_fd(), TIOCGWINSZ, &w) != 0) return {};
    return {w.ws_col, w.ws_row, w.ws_xpixel, w.ws_ypixel};
}

// What goes to the terminal that shows the pictures: through tmux's passthrough when inside tmux.
std::string to_outer(const std::string& bytes) { return terminal.passthrough ? tmux_wrap(bytes) : bytes; }

// Focus reporting, for tmux's pane (tmux reports it where its focus-events option is on).
constexpr const char* focus_reports_on = "\x1b[?1004h";
constexpr const char* focus_reports_off = "\x1b[?1004l";

std::string cursor_to(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

void wait_for_last_reply();

// The first frame's answer: how fast the link is, and so how large the next frames may be.
void frame_answered() {
    terminal.awaiting_reply = false;
    if (terminal.link_measured || terminal.frame_bytes == 0) return;
    terminal.link_measured = true;
    const LinkSample sample{terminal.frame_bytes, terminal.frame_pixels, now_ms() - terminal.frame_sent_at, terminal.answer_ms};
    const bool sixel = terminal.protocol == PictureProtocol::sixel;
    const PictureLimit limit = link_limit(terminal.size, sample, link_frame_ms, sixel ? sixel_fractional_cost : png_fractional_cost,
                                          sixel ? terminal.sixel_max_w : 0, sixel ? terminal.sixel_max_h : 0);
    if (limit.w == terminal.limit_w && limit.h == terminal.limit_h) return;
    terminal.limit_w = limit.w;
    terminal.limit_h = limit.h;
    terminal.relayout = true;  // from the next frame on
}

// The limit the sixel terminal's largest image sets, joined to the link's.
int joined_limit(int link, int terminal_max) {
    if (terminal_max <= 0) return link;
    return link <= 0 ? terminal_max : std::min(link, terminal_max);
}

// The picture in the terminal's own terms, after the cells it covers are ready for it.
std::string picture_bytes(const PictureLayout& layout, const uint8_t* frame) {
    const TerminalPicture picture = terminal_picture(frame, layout.place);
    if (terminal.grain == PictureGrain::half_cells) {
        return cell_picture(picture, layout.row, layout.column, terminal.cell_colours);
    }
    std::string out;
    switch (terminal.protocol) {
        case PictureProtocol::kitty: {
            out += cursor_to(layout.row, layout.column);
            // The new image goes over the old one before that is removed: no blank moment.
            const int old_id = terminal.image_id;
            terminal.image_id = 3 - old_id;
            out += to_outer(kitty_image(picture_png(picture), terminal.image_id));
            out += to_outer(kitty_delete_image(old_id));
            break;
        }
        case PictureProtocol::iterm:
            out += cursor_to(layout.row, layout.column);
            out += to_outer(iterm_image(picture_png(picture), picture.width, picture.height));
            break;
        default: {
            out += black_background;
            for (int r = 0; r < layout.rows; ++r) {
                out += cursor_to(layout.row + r, layout.column) + "\x1b[" + std::to_string(layout.columns) + 'X';
            }
            out += default_colours;
            out += cursor_to(layout.row, layout.column);
            out += to_outer(sixel_image(picture));
            break;
        }
    }
    return out;
}

// Keeps a key for terminal_wait_key, or drops it when max_queued_keys wait already; Esc, which ends
// the program, is kept whatever waits.
void queue_key(const TerminalEvent& key) {
    const bool esc = key.codes.size() == 1 && key.codes[0] == esc_key;
    if (terminal.codes.size() + key.codes.size() > max_queued_keys && !esc) {
        ++terminal.keys_dropped;
        return;
    }
    terminal.codes.insert(terminal.codes.end(), key.codes.begin(), key.codes.end());
}

// Where the picture is in the space it was laid out in (the terminal's pixels, or its half cells),
// as the mouse reports are turned into.
PicturePlace picture_in_pixels() {
    if (!terminal.layout.fits) return {};
    return terminal.layout.place;
}

// An SGR mouse report (button code, x, y, 1 for a release): the wheel, a drag or the pointer's
// reading, as in the window.
void take_mouse(const std::vector<int>& v) {
    const TerminalSize& size = terminal.size;
    if (v.size() < 4 || size.columns <= 0 || size.rows <= 0) return;
    MouseReport r;
    r.button = v[0];
    r.released = v[3] != 0;
    // A cell's report stands for its middle. In text cells a cell is one unit of the picture's
    // space across and two down, and a pixel of the terminal's its share of that.
    double cell_w = terminal.mouse_pixels ? 1.0 : static_cast<double>(size.width) / size.columns;
    double cell_h = terminal.mouse_pixels ? 1.0 : static_cast<double>(size.height) / size.rows;
    if (terminal.grain == PictureGrain::half_cells) {
        const bool pixels = terminal.mouse_pixels && size.width > 0 && size.height > 0;
        cell_w = pixels ? static_cast<double>(size.columns) / size.width : 1.0;
        cell_h = pixels ? 2.0 * size.rows / size.height : 2.0;
    }
    r.x = (v[1] - 0.5) * cell_w;
    r.y = (v[2] - 0.5) * cell_h;
    const bool drag_waits = !terminal.codes.empty() && terminal.codes.back() == pointer_command_key && terminal.mouse.last_is_drag();
    const int added = terminal.mouse.take(r, picture_in_pixels(), drag_waits);
    for (int i = 0; i < added; ++i) terminal.codes.push_back(pointer_command_key);
    const int column = terminal.pointer_text ? terminal.mouse.pointer_column() : -1;
    if (column != terminal.pointer_column) {
        terminal.pointer_column = column;
        terminal.line_stale = true;  // the line alone: the picture stays as it is
    }
}

void take_events(const std::vector<TerminalEvent>& events) {
    for (const TerminalEvent& e : events) {
        switch (e.kind) {
            case TerminalEventKind::key: queue_key(e); break;
            case TerminalEventKind::device_attributes: frame_answered(); break;
            case TerminalEventKind::focus_in:
                if (!terminal.passthrough) break;
                terminal.focused = true;
                terminal.picture_stale = true;  // tmux may have drawn the pane over it meanwhile
                break;
            case TerminalEventKind::focus_out:
                if (!terminal.passthrough) break;
                terminal.focused = false;
                if (terminal.protocol == PictureProtocol::kitty && !terminal_write(to_outer(kitty_delete_all_images)).ok()) {
                    terminal.quitting = true;
                }
                break;
            case TerminalEventKind::mouse: take_mouse(e.values); break;
            case TerminalEventKind::save_screenshot:
            case TerminalEventKind::save_report:
                if (!terminal.frame) break;  // nothing shown yet
            {
                PngPicture picture{.pixels = terminal.frame, .width = SURFACE_WIDTH, .height = SURFACE_HEIGHT};
                ReportPicture report;
                if (e.kind == TerminalEventKind::save_report) {
                    AroundPicture around;
                    around.rulers = terminal.rulers;
                    around.readout = terminal.readout;
                    report = report_picture(terminal.frame, around, report_scale);
                    picture = {.pixels = report.pixels.data(), .width = report.width, .height = report.height};
                }
                const ScreenshotResult result =
                    save_screenshot(picture, pictures_folder(std::getenv), std::time(nullptr), terminal.readout);
                // Standard error is mostly this terminal: there the line says it.
                if (!isatty(STDERR_FILENO)) message_line(result.report());
                terminal.message.show(save_message(result), terminal.readout, now_ms());
                terminal.line_stale = true;
            }
                break;
            case TerminalEventKind::suspend:
                wait_for_last_reply();
                terminal_session_suspend();
                terminal.screen_stale = true;
                terminal.awaiting_reply = false;  // its reply may have gone to the shell
                terminal.title.clear();
                break;
            default: break;
        }
    }
}

enum class Read { nothing, some, gone };

// One read of what the terminal has sent, as events, without waiting: at most a few kilobytes, so
// that the caller looks at signals and at what it has kept between reads.
Read read_events(std::vector<TerminalEvent>& events) {
    pollfd p{terminal_fd(), POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) return Read::nothing;
    char buffer[4096];
    const ssize_t n = read(terminal_fd(), buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Read::some;
    if (n <= 0) return Read::gone;
    events = terminal.input.feed(std::string(buffer, static_cast<size_t>(n)), now_ms());
    return Read::some;
}

// Reads until the terminal is silent, a signal is noted or max_queued_keys wait. False when the
// terminal is gone.
bool read_available() {
    for (;;) {
        std::vector<TerminalEvent> events;
        const Read read = read_events(events);
        take_events(events);
        if (read == Read::gone) return false;
        if (read == Read::nothing || terminal_signals_noted() != 0 || terminal.codes.size() >= max_queued_keys) return true;
    }
}

// Waits up to `timeout_ms` (-1: no limit) for the terminal or a signal.
void wait_for_input(int timeout_ms) {
    pollfd p[2] = {{terminal_fd(), POLLIN, 0}, {terminal_signal_fd(), POLLIN, 0}};
    poll(p, 2, timeout_ms);
}

// The reply to the last frame's query must not come after the terminal is given back (at the end,
// or at Ctrl-Z): it would be echoed, and the shell would read it as typed. It is waited for, a
// little; keys that come meanwhile are kept.
void wait_for_last_reply() {
    const int64_t give_up = now_ms() + closing_reply_wait_ms;
    while (terminal.awaiting_reply && now_ms() < give_up) {
        wait_for_input(static_cast<int>(give_up - now_ms()));
        std::vector<TerminalEvent> events;
        const Read read = read_events(events);
        for (const TerminalEvent& e : events) {
            if (e.kind == TerminalEventKind::device_attributes) terminal.awaiting_reply = false;
            if (e.kind == TerminalEventKind::key) queue_key(e);
        }
        if (read == Read::gone) break;
    }
}

// The help's lines right of the picture, where the terminal has the columns for them; else the
// line says where the keys are listed.
std::string help_text() {
    const PictureLayout& layout = terminal.layout;
    const TerminalSize& size = terminal.size;
    size_t longest = 0;
    for (const std::string& l : terminal.help) longest = std::max(longest, l.size());
    const int first = layout.column + layout.columns + 2;
    if (first + static_cast<int>(longest) > size.columns || static_cast<int>(terminal.help.size()) > layout.line_row) {
        terminal.message.show("no room beside the picture for the keys: krivon --help lists them", terminal.readout, now_ms());
        terminal.line_stale = true;
        return "";
    }
    std::string out;
    for (size_t i = 0; i < terminal.help.size(); ++i) {
        out += cursor_to(layout.row + static_cast<int>(i), first) + terminal.help[i];
    }
    return out;
}

// The rulers' cells cleared and their labels written, for the frame's ticks.
std::string rulers_text() {
    const PictureLayout& layout = terminal.layout;
    std::string out = cursor_to(layout.x_ruler_row, 0) + "\x1b[2K";
    for (int r = 0; r < layout.rows; ++r) {
        out += cursor_to(layout.row + r, layout.y_ruler_column) + "\x1b[" + std::to_string(y_ruler_columns) + 'X';
    }
    for (const RulerText& t : ruler_texts(layout, terminal.rulers, terminal.size.columns)) {
        out += cursor_to(t.row, t.column) + t.text;
    }
    return out;
}

void send_frame() {
    std::string out;
    if (terminal.screen_stale) {
        terminal.size = read_size();
        // Without the size in pixels an image cannot be fitted: the cells then.
        terminal.grain = terminal.protocol == PictureProtocol::cells || terminal.size.width <= 0 || terminal.size.height <= 0
                             ? PictureGrain::half_cells
                             : PictureGrain::pixels;
        const bool sixel = terminal.protocol == PictureProtocol::sixel;
        terminal.layout = lay_out_picture(terminal.size, terminal.grain,
                                          joined_limit(terminal.limit_w, sixel ? terminal.sixel_max_w : 0),
                                          joined_limit(terminal.limit_h, sixel ? terminal.sixel_max_h : 0));
        out += default_colours;
        out += "\x1b[2J";
        if (terminal.protocol == PictureProtocol::kitty) out += to_outer(kitty_delete_all_images);
        terminal.picture_stale = terminal.line_stale = true;
        terminal.screen_stale = false;
    }
    const PictureLayout& layout = terminal.layout;
    // A pane without the focus gets no picture (nor would its query be answered): it is drawn when
    // the focus comes back.
    const bool picture_shown = terminal.focused;
    size_t picture_size = 0;
    if (terminal.picture_stale && layout.fits && terminal.frame && picture_shown) {
        const std::string picture = picture_bytes(layout, terminal.frame);
        picture_size = picture.size();
        out += picture;
    }
    if (terminal.picture_stale && layout.fits && layout.rulers) out += rulers_text();
    if (terminal.picture_stale && layout.fits && !terminal.help.empty()) out += help_text();
    if (terminal.line_stale) {
        std::vector<std::string> lines = layout.too_small;
        if (layout.fits) {
            std::string text = !terminal.message.text().empty()          ? terminal.message.text()
                               : terminal.grain != PictureGrain::half_cells ? terminal.readout
                               : terminal.tmux_note.empty()                 ? terminal.readout + approximate_note
                                                                            : terminal.tmux_note + "  " + terminal.readout;
            // The value under the pointer after the readout, or alone where both do not fit.
            if (terminal.pointer_column >= 0 && terminal.pointer_text) {
                const std::string reading = terminal.pointer_text(terminal.pointer_column);
                const std::string both = text + "   " + reading;
                text = static_cast<int>(both.size()) <= terminal.size.columns ? both : reading;
            }
            lines = {text};
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            out += cursor_to(layout.line_row + static_cast<int>(i), 0) + "\x1b[2K" + centred_line(lines[i], terminal.size.columns);
        }
    }
    const std::string title = view_title(terminal.readout);
    if (title != terminal.title) {
        out += "\x1b]2;" + title + "\x1b\\";
        terminal.title = title;
    }
    // The query goes where the picture went: the outer terminal answers once it has taken it in.
    out += picture_shown ? to_outer(frame_sync_query) : std::string(frame_sync_query);
    terminal.line_stale = false;
    if (picture_shown) terminal.picture_stale = false;
    terminal.awaiting_reply = true;
    terminal.reply_due = now_ms() + frame_reply_timeout_ms;
    if (picture_size > 0 && terminal.grain == PictureGrain::pixels && !terminal.link_measured && terminal.frame_bytes == 0) {
        terminal.frame_sent_at = now_ms();
        terminal.frame_bytes = picture_size;
        terminal.frame_pixels = layout.place.w * layout.place.h;
    }
    if (!terminal_write(out).ok()) terminal.quitting = true;
}

void take_signals() {
    const unsigned noted = terminal_take_signals();
    if (noted & quit_signal) terminal.quitting = true;
    if (noted & suspend_signal) take_events({{TerminalEventKind::suspend, {}, {}, {}}});
    if (noted & continued_signal) terminal_session_retake_modes();
    if (noted & (resize_signal | continued_signal)) terminal.screen_stale = true;
}

// The protocol the command line asked for, if any.
PictureProtocol asked_protocol(TerminalPictures asked, PictureProtocol offered) {
    switch (asked) {
        case TerminalPictures::cells: return PictureProtocol::cells;
        case TerminalPictures::sixel: return PictureProtocol::sixel;
        case TerminalPictures::kitty: return PictureProtocol::kitty;
        case TerminalPictures::iterm: return PictureProtocol::iterm;
        default: return offered;
    }
}


// Reads the terminal's replies into `offer` until the device attributes, its last, are in or
// `until` passes; SIGINT or SIGTERM brings `until` to closing_reply_wait_ms after it. Keys read
// meanwhile go to `keys`, up to max_queued_keys. False when the terminal is gone.
bool read_offer(TerminalOffer& offer, std::vector<TerminalEvent>& keys, int64_t& until) {
    bool quit_seen = false;
    while (!offer.answered) {
        if (!quit_seen && (terminal_signals_noted() & quit_signal)) {
            quit_seen = true;
            until = std::min(until, now_ms() + closing_reply_wait_ms);
        }
        const int64_t now = now_ms();
        if (now >= until) break;
        wait_for_input(static_cast<int>(until - now));
        std::vector<TerminalEvent> events;
        const Read read = read_events(events);
        read_replies(events, offer, keys);
        if (keys.size() > max_queued_keys) {
            terminal.keys_dropped += keys.size() - max_queued_keys;
            keys.resize(max_queued_keys);
        }
        if (read == Read::gone) return false;
    }
    return true;
}

bool inside_tmux() {
    const char* tmux = std::getenv("TMUX");
    return tmux && *tmux;
}

// The queries without their APC strings (the kitty graphics query), which tmux would take for the
// pane's title: inside tmux only those it answers, or drops, go to it unwrapped.
std::string without_apc(std::string_view queries) {
    std::string out;
    for (size_t at = 0; at < queries.size();) {
        if (queries.compare(at, 2, "\x1b_") == 0) {
            const size_t end = queries.find("\x1b\\", at + 2);
            at = end == std::string_view::npos ? queries.size() : end + 2;
            continue;
        }
        out += queries[at++];
    }
    return out;
}

// Inside tmux, which answers the device attributes itself and drops what it does not know: the
// same queries through its passthrough, to the terminal around it. Where that answers with a
// picture protocol, `offer` becomes its answer and the pictures take the same way; else `reason`
// says why there are none and what to set. False when the terminal is gone.
bool ask_through_tmux(TerminalOffer& offer, std::vector<TerminalEvent>& keys, std::string& reason) {
    const TmuxPassthrough setting = tmux_passthrough_setting();
    if (setting == TmuxPassthrough::off) {
        reason = std::string("tmux passes no pictures on: add `") + tmux_passthrough_line + "` to ~/.tmux.conf";
        return true;
    }
    if (!terminal_write(tmux_wrap(terminal_queries)).ok()) return false;
    TerminalOffer outer;
    int64_t until = now_ms() + answer_timeout_ms;
    const bool there = read_offer(outer, keys, until);
    if (outer.answered && outer.pictures != PictureProtocol::cells) {
        offer = outer;
        offer.kitty_keyboard = false;  // the keys come from tmux, which speaks no such protocol
        terminal.passthrough = true;
    } else if (outer.answered) {
        reason = "this terminal shows no pictures (the terminal around tmux offers neither sixel nor kitty graphics)";
    } else {
        reason = std::string("the terminal around tmux did not answer through its passthrough (no reply in 2 s); `") +
                 tmux_passthrough_line + "` in ~/.tmux.conf lets it";
    }
    return there;
}

Status terminal_open() {
    if (Status opened = terminal_session_open(); !opened.ok()) return opened;
    {
        // A fresh state, swapped in: GCC takes an assignment from {} for a read of what is uninitialised.
        Terminal fresh;
        std::swap(terminal, fresh);
    }
    TerminalOffer offer;
    terminal_write(pixel_reports_query + (inside_tmux() ? without_apc(terminal_queries) : std::string(terminal_queries)));
    const int64_t asked = now_ms();
    std::vector<TerminalEvent> keys;
    int64_t until = asked + answer_timeout_ms;
    bool there = read_offer(offer, keys, until);
    std::string tmux_reason;
    if (there && offer.answered && offer.pictures == PictureProtocol::cells && inside_tmux()) {
        there = ask_through_tmux(offer, keys, tmux_reason);
    }
    const bool quit = (terminal_signals_noted() & quit_signal) != 0;
    const bool answered = offer.answered;
    if (!answered || quit) {
        // Replies still on their way are read before the modes are given back.
        until = quit ? std::min(asked + answer_timeout_ms + late_answer_ms, now_ms() + closing_reply_wait_ms)
                     : asked + answer_timeout_ms + late_answer_ms;
        if (there) read_offer(offer, keys, until);
        terminal_session_close();
        if (quit) return Status::failure(std::string("start-up ended by ") + (terminal_quit_signal() == SIGINT ? "SIGINT" : "SIGTERM"));
        // What does not answer may not be a terminal that draws at all (a dumb one, an editor's
        // shell buffer): nothing is drawn there.
        return Status::failure("the terminal did not answer what it shows (no reply in 2 s)");
    }
    terminal.protocol = asked_protocol(terminal_pictures_asked(), offer.pictures);
    terminal.cell_colours = offer.direct_colour ? CellColours::direct : CellColours::sixteen;
    terminal.sixel_max_w = offer.sixel_max_w;
    terminal.sixel_max_h = offer.sixel_max_h;
    terminal.answer_ms = now_ms() - asked;
    terminal.limit_w = SURFACE_WIDTH;
    terminal.limit_h = SURFACE_HEIGHT;
    terminal.clipboard = offer.clipboard;
    // Text cells inside tmux: the line says what lets the pictures through.
    terminal.tmux_note = tmux_reason;
    const bool kitty = terminal.protocol == PictureProtocol::kitty;
    for (const TerminalEvent& e : keys) {
        // The reply to pixel_reports_query: mode 1016 known (set, reset or for good).
        if (e.kind == TerminalEventKind::mode_report && e.values.size() == 2 && e.values[0] == 1016) {
            terminal.mouse_pixels = e.values[1] >= 1 && e.values[1] <= 4;
        }
    }
    const std::string mouse_on = mouse_reports_on(terminal.mouse_pixels), mouse_off = mouse_reports_off(terminal.mouse_pixels);
    if (terminal.passthrough) {
        terminal_session_take_screen(offer.kitty_keyboard, false, focus_reports_on + mouse_on,
                                     std::string(focus_reports_off) + mouse_off + (kitty ? to_outer(kitty_delete_all_images) : ""));
    } else {
        terminal_session_take_screen(offer.kitty_keyboard, kitty, mouse_on, mouse_off);
    }
    take_events(keys);  // keys typed while the terminal was asked
    return {};
}

void terminal_close() {
    wait_for_last_reply();
    terminal_session_close();
    // What a flood left out, said once the terminal is given back.
    if (terminal.keys_dropped > 0) {
        message_line("krivon: " + std::to_string(terminal.keys_dropped) + " typed keys came faster than they could be shown and were dropped");
    }
    if (terminal.input.dropped_bytes() > 0) {
        message_line("krivon: " + std::to_string(terminal.input.dropped_bytes()) +
                     " bytes of a sequence from the terminal that did not end were dropped");
    }
}

void terminal_present(const uint8_t* pixels) {
    terminal.frame = pixels;
    if (terminal.relayout) terminal.screen_stale = true;
    terminal.relayout = false;
    terminal.picture_stale = true;
    terminal.line_stale = true;
}

void terminal_copy_text(const char* text) {
    if (!terminal_write(osc52_copy(text)).ok()) {
        terminal.quitting = true;
        return;
    }
    // The terminal does not answer OSC 52: only one that said it copies is taken at its word.
    terminal.message.show(terminal.clipboard ? "copied" : "sent to the terminal's clipboard (OSC 52); it may refuse it",
                          terminal.readout, now_ms());
    terminal.line_stale = true;
}

void terminal_show_help(const std::vector<std::string>& lines) {
    if (lines.empty() && !terminal.help.empty()) terminal.screen_stale = true;  // cleared, drawn anew
    terminal.help = lines;
    terminal.picture_stale = true;
}

void terminal_show_view(const char* readout) {
    terminal.readout = readout;
    terminal.message.view_shown(terminal.readout);
    terminal.line_stale = true;
}

int terminal_wait_key() {
    for (;;) {
        take_signals();
        if (terminal.quitting) return esc_key;
        if (!read_available()) terminal.quitting = true;
        if (terminal.quitting) return esc_key;
        if (!terminal.codes.empty()) {
            const int c = terminal.codes.front();
            terminal.codes.pop_front();
            return c;
        }
        // A key on its way (an unfinished sequence) or a frame the terminal is still taking in:
        // the next frame waits, so that a burst of keys draws once, at its end.
        const bool stale = terminal.screen_stale || (terminal.picture_stale && terminal.focused) || terminal.line_stale;
        if (stale && !terminal.awaiting_reply && !terminal.input.waiting()) {
            send_frame();
            continue;
        }
        // Between steps of the idle work the terminal is read afresh, without waiting; not while a
        // key's sequence is on its way.
        if (terminal.idle_work && !terminal.input.waiting()) {
            if (!terminal.idle_work()) terminal.idle_work = nullptr;
            continue;
        }
        const int64_t now = now_ms();
        int64_t due = terminal.input.deadline();
        if (terminal.awaiting_reply && (due < 0 || terminal.reply_due < due)) due = terminal.reply_due;
        const int64_t message_due = terminal.message.due_ms();
        if (message_due >= 0 && (due < 0 || message_due < due)) due = message_due;
        wait_for_input(due < 0 ? -1 : static_cast<int>(due > now ? due - now : 0));
        const int64_t after = now_ms();
        if (terminal.message.expire(after)) terminal.line_stale = true;
        take_events(terminal.input.expire(after));
        if (terminal.awaiting_reply && after >= terminal.reply_due) terminal.awaiting_reply = false;
    }
}

// Of the notes, the terminal keeps the rulers' ticks (for a report picture) and the reading of a
// column for its line; notices it has no room for yet.
void terminal_show_notes(const FrameNotes& notes) {
    terminal.rulers = notes.rulers;
    terminal.pointer_text = notes.pointer_text;
    if (terminal.pointer_column >= 0) terminal.line_stale = true;  // the reading of the new frame
}

PointerCommand terminal_take_pointer_command() { return terminal.mouse.next(); }

void terminal_set_idle_work(bool (*work)()) { terminal.idle_work = work; }

}  // namespace

const DisplayBackEnd terminal_back_end = {terminal_open,       terminal_close,     terminal_present,
                                          terminal_show_view,  terminal_wait_key,  terminal_show_notes,
                                          terminal_take_pointer_command, terminal_copy_text, terminal_show_help,
                                          terminal_set_idle_work};
